// The projects-of-one-source window: a source code typed or picked, then the run at once.
#pragma once

#include "reports/projects/source_projects_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

namespace vartash::reports {

inline const QString kSourceProjectsWindow = ui::windowName(ui::WindowId::SourceProjects);

class SourceProjectsWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit SourceProjectsWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;
};

} // namespace vartash::reports
