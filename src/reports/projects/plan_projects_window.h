// The projects-of-one-plan window: a plan typed or picked, an optional source, the remainder basis and the layout.
#pragma once

#include "reports/projects/plan_projects_rules.h"
#include "reports/projects/source_inputs.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QRadioButton;

namespace vartash::reports {

inline const QString kPlanProjectsWindow = ui::windowName(ui::WindowId::PlanProjects);

class PlanProjectsWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit PlanProjectsWindow(ui::WindowContext context, QWidget *parent = nullptr);

    PlanProjectsRules::Layout layout() const;
    PlanProjectsRules::Basis basis() const;

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    bool acceptChoices() override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    SourceInputs m_source;
    QRadioButton *m_ofReceived;
    QRadioButton *m_ofCredit;
    QRadioButton *m_ofAllocation;
    QRadioButton *m_byProject;
    QRadioButton *m_byCounty;
    QRadioButton *m_grouped;
    QString m_sourceLine; // kept from run to run, as the print last showed it
};

} // namespace vartash::reports
