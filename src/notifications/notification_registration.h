// Puts the notification register, the two distribution windows and the report of absorption in notified credits
// into the window registry.
#pragma once

#include "ui/report_window.h"
#include "notifications/notifications_context.h"

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::notifications {

void registerNotificationWindows(ui::WindowRegistry &registry, const NotificationsContext &context,
                                 const ui::ReportWindowContext &reports);

} // namespace vartash::notifications
