// Registers the county report windows with the window registry, so the main window's entries open them.
#pragma once

#include "ui/report_window.h"

#include <functional>

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::reports {

// The installation setting that names the parent ministry over the fourth source column of the county-group print.
inline const QString kParentMinistrySetting = QStringLiteral("Reports/parent_ministry");

// `parentMinistry` reads that setting when a print is made.
void registerCountyReports(ui::WindowRegistry &registry, const ui::WindowContext &context,
                           std::function<QString()> parentMinistry);

} // namespace vartash::reports
