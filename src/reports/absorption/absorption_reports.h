// Registers the absorption report windows with the window registry, so the main window's entries open them.
#pragma once

#include "ui/report_window.h"

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::reports {

void registerAbsorptionReports(ui::WindowRegistry &registry, const ui::WindowContext &context);

} // namespace vartash::reports
