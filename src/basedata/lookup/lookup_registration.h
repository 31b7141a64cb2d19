// Registers the lookup-table editors with the window registry, and the opening the expense browser asks for.
#pragma once

#include "ui/window_context.h"
#include "ui/window_registry.h"

namespace vartash::basedata {

// Registers every editor of lookupMembers() under its window name.
void registerLookupEditors(ui::WindowRegistry &registry, const ui::WindowContext &context);

// Name of the open value with which the expense browser opens the expense-coding editor.
inline const QString kOpenedFromExpenses = QStringLiteral("openedFromExpenses");

// The expense browser's opening of the expense-coding editor: modal, its table read-only for a user whose
// `insert` right is withheld unless signed in as the administrator or with the six-digit master password.
ui::OpenOptions expenseCodingOpening();

} // namespace vartash::basedata
