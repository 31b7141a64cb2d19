// The remaining balance of contracts: six selections, optional source, plan and payment dates; a status line tells
// that the computation runs or failed.
#pragma once

#include "reports/analysis/analysis_context.h"
#include "reports/analysis/contract_remainders_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vartash::reports::analysis {

inline const QString kContractRemaindersWindow = ui::windowName(ui::WindowId::ContractRemainders);

class ContractRemaindersWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit ContractRemaindersWindow(ui::WindowContext context, QWidget *parent = nullptr);
    QString status() const;

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;

private:
    RemainderOption option() const;

    QList<QRadioButton *> m_options;
    QCheckBox *m_sourceBox;
    QLineEdit *m_sourceTitle;
    QLineEdit *m_sourceCode;
    QCheckBox *m_planBox;
    QLineEdit *m_plan;
    QCheckBox *m_dateBox;
    QLineEdit *m_from;
    QLineEdit *m_to;
    QLabel *m_status;
};

} // namespace vartash::reports::analysis
