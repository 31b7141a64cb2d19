// The PMS projects window: the plan number only picks the print's heading; every project with a PMS code is listed.
#pragma once

#include "reports/projects/pms_projects_rules.h"
#include "reports/projects/source_inputs.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

namespace vartash::reports {

inline const QString kPmsProjectsWindow = ui::windowName(ui::WindowId::PmsProjects);

class PmsProjectsWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit PmsProjectsWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;

private:
    SourceInputs m_source;
};

} // namespace vartash::reports
