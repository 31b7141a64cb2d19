// The prepayment-by-contract window: every contract of a source (optionally of one plan) with its prior-years and
// current prepayment balance, stored in the contract rows and printed; "qwix" in the plan box creates the missing
// contract rows instead.
#pragma once

#include "expenses/expenses_context.h"
#include "expenses/petty_cash_criterion.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

namespace vartash::expenses {

inline const QString kPrepaymentBalanceWindowName = ui::windowName(ui::WindowId::PrepaymentBalance);

class PrepaymentBalanceWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    PrepaymentBalanceWindow(ui::ReportWindowContext context, ExpensesContext expenses, QWidget *parent = nullptr);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    void createMissingContracts();

    ExpensesContext m_expenses;
    CriterionBox m_source;
    CriterionBox m_plan;
};

} // namespace vartash::expenses
