// The county representative on balance: per county the chosen base (credit, allocation or received) minus the total
// paid, for the whole county and seven chapters; and the overall mode, per county group the provincial credit, the
// paid amounts of the three source groups, the absorption percentages and each group's share of the province.
#pragma once

#include "reports/counties/county_rows.h"
#include "report/report_data.h"
#include "common/report_run.h"

#include <QVector>

#include <optional>

namespace vartash::reports {

enum class BalanceBase { None, Credit, Allocation, Received };

struct CountyBalance {
    CountyRow county;
    qint64 jam = 0;           // base − paid over the whole county
    QVector<qint64> chapters; // base − paid per chapter of balanceChapters()
};

// The seven chapters of the print: code and credit-row column number.
struct BalanceChapter {
    QString code;
    int slot;
};
const QList<BalanceChapter> &balanceChapters();

struct CountyOverall {
    CountyRow county;
    qint64 provincialCredit = 0; // `fasl_10100`
    qint64 paidProvincial = 0;   // `fasl_20100`
    qint64 paidOther = 0;        // `fasl_30100`
    qint64 paidNational = 0;     // `fasl_60100`
};

struct OverallPrint {
    report::ReportDataset rows; // one line per group of the listed counties, in group order
    QVariantMap parameters;     // mojodi and the summary line
    QString error;              // a sum past 64 bits, named; the print is then empty
};

class BalanceByChapterRules {
public:
    // Chapter mode; `source` restricts credit rows and lines to one source code (none: every source). Writes `jam`
    // and the seven chapter columns of every county in one transaction. A county's rows are joined to the row
    // standing for its name (CountyRow::stands); a later row of the name is written 0 and not printed, and `notice`
    // names the rows taken as one (countiesTakenAsOne).
    static std::optional<QVector<CountyBalance>> runChapters(const QSqlDatabase &db, BalanceBase base,
                                                             const std::optional<QString> &source,
                                                             const ReportProgress &progress, QString *error,
                                                             QString *notice = nullptr);
    static report::ReportDataset chapterRows(const QVector<CountyBalance> &counties);

    // Overall mode with the provincial group in force. Writes the six columns of every county in one transaction,
    // once the print has been found to show every figure (else nothing is written and `error` tells why).
    // Counties are joined by name as in the chapter mode.
    static std::optional<QVector<CountyOverall>> runOverall(const QSqlDatabase &db, const ReportProgress &progress,
                                                            QString *error, QString *notice = nullptr);
    // The counties with provincial credit above zero, by group; `mojodi` is their credit × 100. A sum past 64 bits
    // leaves only `error`.
    static OverallPrint overallPrint(const QVector<CountyOverall> &counties);

    static const QStringList &provincialSources();
    static const QStringList &otherSources();
    static const QStringList &nationalSources();

    // "% " and the whole percentage of paid against credit (rounded half to even); empty for credit 0.
    static QString absorptionText(qint64 paid, qint64 credit);
    // The share of the province: credit × 100 / mojodi × 100 as a plain number ("37.5"); empty for mojodi 0.
    static QString shareText(qint64 credit, qint64 mojodi);
};

} // namespace vartash::reports
