// The projects-of-one-source window: a source code typed or picked, then the run at once.
#pragma once

#include "reports/projects/source_projects_rules.h"
#include "ui/report_window.h"

namespace vartash::reports {

inline const QString kSourceProjectsWindow = QStringLiteral("TForm30");

class SourceProjectsWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit SourceProjectsWindow(ui::ReportWindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;
};

} // namespace vartash::reports
