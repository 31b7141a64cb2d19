// The petty-cash window: one pair of heading codes, narrowed by source, plan, project and payment dates, printed
// with the given and settled sums and the remaining balance.
#pragma once

#include "expenses/petty_cash_criterion.h"
#include "expenses/petty_cash/petty_cash_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QComboBox;

namespace vartash::expenses {

inline const QString kPettyCashWindowName = ui::windowName(ui::WindowId::PettyCash);

class PettyCashWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit PettyCashWindow(ui::ReportWindowContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    bool acceptChoices() override;
    void showEvent(QShowEvent *event) override;

private:
    CriterionBox m_source;
    CriterionBox m_plan;
    CriterionBox m_project;
    CriterionBox m_dates;
    QComboBox *m_pair = nullptr;
};

} // namespace vartash::expenses
