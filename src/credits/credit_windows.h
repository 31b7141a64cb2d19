// What the credit windows need from the running session, and their registration with the window registry.
#pragma once

#include "report/report_data.h"
#include "report/report_template.h"
#include "db/connections.h"
#include "ui/window_context.h"
#include "ui/window_registry.h"

#include <QSqlDatabase>

#include <functional>

namespace vartash::credits {

struct CreditsContext {
    // The session as the kit sees it: audit stamp, rights test, confirmation code, registry, databases, facts.
    ui::WindowContext form;
    // A database of the caller's own in place of the session's (tests); empty: the context's databases.
    std::function<QSqlDatabase()> perYearDatabase = {};
    // Shows a laid-out printout modally; empty: the report preview. Tests replace it to see what would print.
    std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)> preview = {};

    // The per-year database, asked at every showing so a window follows a re-pointing.
    QSqlDatabase perYear() const {
        if (perYearDatabase) return perYearDatabase();
        db::Connections *databases = form.databases();
        return databases ? databases->perYear() : QSqlDatabase();
    }
};

// Registers the project agreement windows and the two credit searches under their window names.
void registerCreditWindows(ui::WindowRegistry &registry, const CreditsContext &context);

} // namespace vartash::credits
