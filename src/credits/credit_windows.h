// What the credit windows need from the running session, and their registration with the window registry.
#pragma once

#include "report/report_data.h"
#include "report/report_template.h"
#include "ui/window_context.h"
#include "ui/window_registry.h"

#include <QSqlDatabase>

#include <functional>

namespace vartash::credits {

struct CreditsContext {
    // Audit stamp (user and date of the day), rights test, confirmation code and registry.
    ui::WindowContext form;
    // The per-year database, opened on first use; asked at every showing so a window follows a re-pointing.
    std::function<QSqlDatabase()> perYear;
    // Shows a laid-out printout modally; empty: the report preview. Tests replace it to see what would print.
    std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)> preview = {};
};

// Registers the project agreement windows and the two credit searches under their window names.
void registerCreditWindows(ui::WindowRegistry &registry, const CreditsContext &context);

} // namespace vartash::credits
