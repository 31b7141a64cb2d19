// Registers the chapter absorption report windows with the window registry, so the main window's entries open them.
#pragma once

#include "reports/chapters/two_programmes_rules.h"
#include "ui/report_window.h"

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::reports {

// `settings` reads the installation settings (the two programmes); empty gives their defaults.
void registerChapterReports(ui::WindowRegistry &registry, const ui::WindowContext &context,
                            const chapters::SettingReader &settings = {});

} // namespace vartash::reports
