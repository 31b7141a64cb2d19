// Puts the notification register, the two distribution windows and the report of absorption in notified credits
// into the window registry.
#pragma once

#include "ui/report_window.h"
#include "ui/window_context.h"

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::notifications {

void registerNotificationWindows(ui::WindowRegistry &registry, const ui::WindowContext &context);

} // namespace vartash::notifications
