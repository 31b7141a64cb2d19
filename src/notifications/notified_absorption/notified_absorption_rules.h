// Absorption in notified credits: every notification with its credit and received amounts, and the payments of its
// project, of its plan and of its source under the legacy heading numbering, written into the project, plan and
// source rows the notifications point to.
#pragma once

#include "common/paid_amount_rule.h"
#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

namespace vartash::notifications {

struct NotifiedRow {
    QString plan;
    QString project;
    QString source;
    QString planTitle;
    QString projectTitle;
    QString county; // of the project row
    qint64 credit = 0;
    qint64 received = 0;
    // The figures written for the notification's project, plan and source rows; nullopt where none was written.
    std::optional<PaidAmounts> projectPaid;
    std::optional<PaidAmounts> planPaid;
    std::optional<PaidAmounts> sourcePaid;
};

struct NotifiedRun {
    QVector<NotifiedRow> rows; // by plan, then project, as texts
    int rowsWritten = 0;
};

class NotifiedAbsorptionRules {
public:
    // Computes every notification and writes the project, plan and source rows in one transaction; nullopt with
    // *error on a database error, or when a key's payments, a written figure's column or what the print adds up
    // refuses the run, which is checked before anything is written (nothing written then).
    static std::optional<NotifiedRun> run(const QSqlDatabase &db, const ReportDates &dates,
                                          const ReportProgress &progress, QString *error);
    // The rows as the template reads them.
    static report::ReportDataset dataset(const NotifiedRun &run);
    // The source figures of the last notification printed, as the summary's parameters.
    static QVariantMap summaryParameters(const NotifiedRun &run);
};

} // namespace vartash::notifications
