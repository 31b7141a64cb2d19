// Registers the project absorption report windows with the window registry, so the main window's entries open them.
#pragma once

#include "reports/projects/treasury_absorption_window.h"
#include "ui/report_window.h"

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::reports {

void registerProjectReports(ui::WindowRegistry &registry, const ui::WindowContext &context,
                            const TreasuryEdition &edition);

} // namespace vartash::reports
