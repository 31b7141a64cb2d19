#include "expenses/expense_browser_window.h"
#include "expenses/expense_search_window.h"
#include "expenses/expenses_context.h"
#include "expenses/flagged_party.h"
#include "expenses/notes_window.h"

namespace vartash::expenses {

void registerExpenseWindows(ui::WindowRegistry &registry, const ExpensesContext &context) {
    ExpensesContext own = context;
    own.form.registry = &registry;
    registry.registerWindow(kExpenseBrowserName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new ExpenseBrowserWindow(own); });
    registry.registerWindow(kExpenseSearchName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new ExpenseSearchWindow(own); });
    registry.registerWindow(kNotesWindowName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new NotesWindow(own); });
    registry.registerWindow(kFlaggedPartyWarningName,
                            [](ui::WindowRegistry &) -> QWidget * { return new FlaggedPartyWarning; });
}

} // namespace vartash::expenses
