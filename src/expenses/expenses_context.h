#pragma once
// What the expense windows need from the running session, handed in so they depend on no frame code.
#include "ui/window_context.h"
#include "ui/window_registry.h"

namespace vartash::expenses {

// The setting that names the restricted user of the expense windows (empty: nobody is restricted).
inline const QString kRestrictedUserSetting = QStringLiteral("Expenses/restricted_user");

struct ExpensesContext : ui::WindowContext {
    // The configured restricted user's name; empty when none is configured.
    QString restrictedUserName() const { return setting(kRestrictedUserSetting); }
};

// Registers the expense browser, the notes window, the flagged-party warning and the petty-cash, prepayment
// balance and fund request reports under their window names.
void registerExpenseWindows(ui::WindowRegistry &registry, const ExpensesContext &context);

} // namespace vartash::expenses
