/*
 * Ties the expense window names to factories, so that a window is built only when its factory
 * runs. The factories work from copies of one session context, which is first pointed at the
 * registry being filled. Windows can thus reach one another by name, and the registry has to
 * outlive them.
 */
#include "expenses/browser/expense_browser_window.h"
#include "expenses/entry/expense_entry_window.h"
#include "expenses/search/expense_search_window.h"
#include "expenses/expenses_context.h"
#include "expenses/flagged_party.h"
#include "expenses/fund_request/fund_request_window.h"
#include "expenses/browser/notes_window.h"
#include "expenses/petty_cash/petty_cash_window.h"
#include "expenses/prepayment_balance/prepayment_balance_window.h"
#include "expenses/prepayment_balance/project_prepayment_balance_window.h"

namespace vartash::expenses {

void registerExpenseWindows(ui::WindowRegistry &registry, const ExpensesContext &context) {
    ExpensesContext own = context;
    // Must come before the lambdas below, because each captures `own` by value at that moment and
    // would otherwise keep the caller's registry pointer.
    own.registry = &registry;
    registry.registerWindow(kExpenseBrowserName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new ExpenseBrowserWindow(own); });
    registry.registerWindow(kExpenseEntryName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new ExpenseEntryWindow(own); });
    registry.registerWindow(kExpenseSearchName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new ExpenseSearchWindow(own); });
    registry.registerWindow(kNotesWindowName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new NotesWindow(own); });
    registry.registerWindow(kFlaggedPartyWarningName,
                            [](ui::WindowRegistry &) -> QWidget * { return new FlaggedPartyWarning; });
    // A view of the base part of `own`. Capturing `report` by value copies the WindowContext it
    // refers to, not the reference, so the factories don't depend on this function's locals after
    // it returns.
    const ui::WindowContext &report = own;
    ui::registerReportWindow<PettyCashWindow>(registry, kPettyCashWindowName, report);
    registry.registerWindow(kPrepaymentBalanceWindowName, [own, report](ui::WindowRegistry &) -> QWidget * {
        return new PrepaymentBalanceWindow(report, own);
    });
    ui::registerReportWindow<ProjectPrepaymentBalanceWindow>(registry, kProjectPrepaymentBalanceWindowName, report);
    registry.registerWindow(kFundRequestWindowName, [own, report](ui::WindowRegistry &) -> QWidget * {
        return new FundRequestWindow(report, own);
    });
}

} // namespace vartash::expenses
