// The plans-in-one-source window: a source code typed or picked, which plan rows, which layout.
#pragma once

#include "reports/absorption/plans_in_source_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QCheckBox;
class QRadioButton;

namespace vartash::reports {

inline const QString kPlansInSourceWindow = ui::windowName(ui::WindowId::PlansInSource);

class PlansInSourceWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit PlansInSourceWindow(ui::WindowContext context, QWidget *parent = nullptr);

    // The template the options choose (file name without ".json").
    PlansInSourceRules::Print chosenPrint() const;
    QString chosenTemplate() const;

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRadioButton *m_withCredit;
    QRadioButton *m_allRows;
    QRadioButton *m_ofReceived;
    QRadioButton *m_ofCredit;
    QRadioButton *m_ofAllocation;
    QCheckBox *m_treasury;
    QCheckBox *m_spreadsheet;
};

} // namespace vartash::reports
