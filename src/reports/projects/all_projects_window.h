// The all-projects window: the date window (its box keeps its state between openings) and one print.
#pragma once

#include "reports/projects/all_projects_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

namespace vartash::reports {

inline const QString kAllProjectsWindow = ui::windowName(ui::WindowId::AllProjects);

class AllProjectsWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit AllProjectsWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
};

} // namespace vartash::reports
