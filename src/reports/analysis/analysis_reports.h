// Registers the analysis windows (yearly analysis, project checks, negative chapters, contract remainders, expense
// codes) with the window registry, so the menus and the other windows open them by name.
#pragma once

#include "reports/analysis/analysis_context.h"

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::reports {

void registerAnalysisReports(ui::WindowRegistry &registry, const ui::WindowContext &context);

} // namespace vartash::reports
