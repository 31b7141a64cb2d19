// What the credit windows need from the running session, and their registration with the window registry.
#pragma once

#include "ui/form_context.h"
#include "ui/window_registry.h"

#include <QSqlDatabase>

#include <functional>

namespace vartash::credits {

struct CreditsContext {
    // Audit stamp (user and date of the day), rights test, confirmation code and registry.
    ui::FormContext form;
    // The per-year database, opened on first use; asked at every showing so a window follows a re-pointing.
    std::function<QSqlDatabase()> perYear;
};

// Registers the project agreement windows and the two credit searches under their window names.
void registerCreditWindows(ui::WindowRegistry &registry, const CreditsContext &context);

} // namespace vartash::credits
