#pragma once
// What the contract windows take from the session: the kit's window context, the two databases, the code asked
// before a contract's number changes or a row is deleted, and the restricted user's name.
#include "ui/report_window.h"
#include "ui/window_context.h"

#include "report/report_data.h"
#include "report/report_template.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace vartash::contracts {

// Setting that names the restricted user (empty: nobody).
inline const QString kRestrictedUserSetting = QStringLiteral("Contracts/restricted_user");
// Setting that names the payments officer signing the deposit refund sheet.
inline const QString kPaymentsOfficerSetting = QStringLiteral("Contracts/payments_officer");

struct ContractsContext {
    ui::WindowContext form;
    std::function<QSqlDatabase()> contractsDatabase;               // default: the session's contracts connection
    std::function<QSqlDatabase()> perYearDatabase;                 // default: the session's per-year connection
    std::function<bool(const QString &typed)> contractCodeMatches; // missing: every answer is wrong
    std::function<QString()> restrictedUser;                       // missing: nobody
    // Shows a laid-out report modally; missing: the report preview. Tests replace it to see what would print.
    std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)> preview;
    std::function<QString(const QString &key)> setting; // an installation setting; missing: empty

    QSqlDatabase contracts() const;
    QSqlDatabase perYear() const;
};

// The report window context of a contract report window: the session's per-year database, its registry and preview;
// also makes the contract templates loadable.
ui::ReportWindowContext contractReportContext(const ContractsContext &context);

} // namespace vartash::contracts
