// Prior-years and current payments of the projects with a PMS code: per project its payments under the prior-years
// headings (every line of the project) and its current payments in source "2", written into its definition row.
#pragma once

#include "common/code_set.h"
#include "common/paid_amount_rule.h"
#include "report/report_data.h"
#include "common/refusal_text.h"
#include "common/report_run.h"

#include <QSqlDatabase>
#include <QVector>

#include <optional>

namespace vartash::reports {

struct PmsProjectFigures {
    qint64 id = 0;
    QString codProje;
    QString onvanProje;
    QString pms;
    qint64 priorYears = 0; // written into `atbar`
    PaidAmounts paid;      // lines of source "2"
    qint64 jamPardakht = 0;
};

class PmsProjectsRules {
public:
    // The prior-years headings, all added, in category 0.
    static const CodeRule &priorYearsRule();
    // The source whose lines are the current payments.
    static const QString &currentSource();

    // Computes every project whose `pms` is not empty and writes `atbar`, the four categories and `jam_pardakht`
    // of its definition row, all in one transaction; rows in the table's order.
    static std::optional<QVector<PmsProjectFigures>> run(const QSqlDatabase &db, const ReportProgress &progress,
                                                         QString *error);

    // The figures wider than their columns, each project named as the print names it, in print order.
    static QList<RefusedKey> figuresPastColumns(const QVector<PmsProjectFigures> &rows);
    // The figures the print adds that pass 64 bits: a project's grand total, the totals line.
    static QList<RefusedKey> printRefusals(const QVector<PmsProjectFigures> &rows);

    // `barname` and `onvan_barname` of the plan's first project credit row; empty texts when it has none.
    static std::optional<QPair<QString, QString>> planHeader(const QSqlDatabase &db, const QString &plan,
                                                             QString *error);

    static report::ReportDataset dataset(const QVector<PmsProjectFigures> &rows);
};

} // namespace vartash::reports
