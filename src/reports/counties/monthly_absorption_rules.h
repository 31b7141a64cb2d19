// Monthly county absorption: per county the credit of chapters 10200 and 10300 against what was paid on them, over
// the year and in three date ranges (by default the three calendar months before the date of the day).
#pragma once

#include "reports/counties/county_rows.h"
#include "report/report_data.h"
#include "common/report_run.h"
#include "common/refusal_text.h"

#include <QVector>

#include <array>
#include <optional>

namespace vartash::reports {

// A range of payment dates as typed, both ends in, compared as text with `tarikh`.
struct DateRange {
    QString from;
    QString to;
};

struct CountyMonthly {
    CountyRow county;
    qint64 credit = 0;               // `fasl_10100`: `atbar2` + `atbar3`
    qint64 paid = 0;                 // `fasl_10200`: the year
    std::array<qint64, 3> inRange{}; // `fasl_10300`, `fasl_20100`, `fasl_30100`
};

class MonthlyAbsorptionRules {
public:
    // The whole calendar month before the month of `date` ("93/05/20" -> 93/04/01 .. 93/04/31); the year keeps two
    // digits and the twelfth month ends by the leap rule. None when `date` is no date.
    static std::optional<DateRange> previousMonth(const QString &date);
    // The three months before the date of the day, each stepped from the first day of the one before; all three
    // empty when the date of the day is no date.
    static std::array<DateRange, 3> defaultRanges(const QString &dateOfDay);

    // Computes every county and writes its five columns in one transaction. A county's rows are joined to the row
    // standing for its name (CountyRow::stands); a later row of the name is written 0, and `notice` names the rows
    // taken as one.
    static std::optional<QVector<CountyMonthly>> run(const QSqlDatabase &db, const std::array<DateRange, 3> &ranges,
                                                     const ReportProgress &progress, QString *error,
                                                     QString *notice = nullptr);
    // The counties with credit above zero, by county code.
    static report::ReportDataset printRows(const QVector<CountyMonthly> &counties);
    static QVector<CountyMonthly> printOrder(const QVector<CountyMonthly> &counties);
    // The listed counties whose remainder percentage, and the totals line whose figures, pass 64 bits as the print
    // works them out, in print order; empty when the print can show every figure.
    static QList<RefusedKey> printRefusals(const QVector<CountyMonthly> &counties);
};

} // namespace vartash::reports
