// The plans of one credit source: per plan credit row of the source its payments in the four categories and the
// total paid, printed in plan sort-key order under one of five layouts.
#pragma once

#include "common/paid_amount_rule.h"
#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>
#include <QVector>

#include <optional>

namespace vartash::reports {

// One plan credit row with its stored amounts and the figures of the run.
struct PlanRowFigures {
    qint64 id = 0;
    QString barname;
    QString onvanBarname;
    QString codManb;
    QString onvanManb;
    qint64 jamAtabr = 0;
    qint64 jamTajhsis = 0;
    qint64 jamDaryafti = 0;
    qint64 jamPardakhtAsnad = 0; // as stored; the run does not compute it
    QString sort;
    PaidAmounts paid;
};

// The columns every plan template reads, one row of the dataset per plan credit row.
report::ReportDataset planRowsDataset(const QVector<PlanRowFigures> &rows);

class PlansInSourceRules {
public:
    enum class Rows { WithCredit, All };

    struct Source {
        qint64 code = 0;
        QString title;
    };
    // The source of a typed code, read as a whole number ("01" is source 1); nullopt when no source has it (a text
    // that is no whole number has none) or, with *error set, when the database failed. Callers choose the rows by
    // the found code, never by the typed text.
    static std::optional<Source> findSource(const QSqlDatabase &db, const QString &typedCode, QString *error);

    // Refreshes every plan sort key, computes the source's plan rows and writes them, all in one transaction.
    static std::optional<QVector<PlanRowFigures>> run(const QSqlDatabase &db, const QString &typedCode, Rows rows,
                                                      const ReportProgress &progress, QString *error);
};

} // namespace vartash::reports
