// The plans of one credit source: per plan credit row of the source its payments in the four categories and the
// total paid, printed in plan sort-key order under one of five layouts.
#pragma once

#include "common/paid_amount_rule.h"
#include "common/refusal_text.h"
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

    // The five prints: the remainder of credit, of allocation or of received, the treasury's layout and its
    // spreadsheet (which adds nothing up).
    enum class Print { OfCredit, OfAllocation, OfReceived, Treasury, Spreadsheet };

    // Refreshes every plan sort key, computes the source's plan rows and writes them, all in one transaction. What
    // `print` adds up on its totals line is checked before anything is written: past 64 bits, nothing is written and
    // the refusal names the figures as the print heads them.
    static std::optional<QVector<PlanRowFigures>> run(const QSqlDatabase &db, const QString &typedCode, Rows rows,
                                                      const ReportProgress &progress, QString *error,
                                                      Print print = Print::OfReceived);

    // The figures of `print`'s totals line ("جمع") over `rows` that pass 64 bits; empty when it shows them all.
    static QList<RefusedKey> printRefusals(const QVector<PlanRowFigures> &rows, Print print);
};

} // namespace vartash::reports
