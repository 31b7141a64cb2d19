// Absorption sent to the treasury: every project credit row but those of one source, its payments in the four
// categories and the total paid, printed per source and plan, or in the treasury's own one-line-per-source form.
#pragma once

#include "common/money_arithmetic.h"
#include "reports/projects/project_rows.h"

namespace vartash::reports {

// The fixed texts of the treasury form, settings of the edition that prints it.
struct TreasuryFormTexts {
    QString office;       // the line naming the provincial treasury office
    QString agencyRow;    // the agency's row number at the treasury
    QString organisation; // the client organisation's name
};

class TreasuryAbsorptionRules {
public:
    // The source whose rows are never computed or printed.
    static const QString &excludedSource();
    // The edition id that prints the treasury form, compared exactly.
    static const QString &treasuryEdition();

    // The two prints: per source and plan, or the treasury's form.
    enum class Print { General, Form };

    // Refreshes every sort key and computes and writes every row but the excluded source in one transaction; the
    // rows come back in print order (source, plan sort key, plan). What `print` adds up is checked before anything
    // is written.
    static std::optional<QVector<ProjectRowFigures>> run(const QSqlDatabase &db, const ReportDates &dates,
                                                         const ReportProgress &progress, QString *error,
                                                         Print print = Print::General);
    // What `print` over `rows` could not show: the sums of each group footer (plan, then its source, as they come)
    // and of the totals line ("جمع") that pass 64 bits, as the print heads them; empty when it shows them all.
    static QList<RefusedKey> printRefusals(QVector<ProjectRowFigures> rows, Print print);
    // paid × 100 / base as printed ("##.##", "/" between the digits); empty when base is 0. Exact for sums of
    // amounts (a sum of rows past 64 bits included).
    static QString ratio(WideAmount paid, WideAmount base);
};

} // namespace vartash::reports
