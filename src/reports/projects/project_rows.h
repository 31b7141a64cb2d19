// Project credit rows of `atbar_ablagi` as the project reports read them: classified through the absorption engine
// in one pass, written back in one transaction, and handed to the templates from the computation.
#pragma once

#include "absorption/absorption.h"
#include "common/paid_amount_rule.h"
#include "db/condition.h"
#include "report/report_data.h"
#include "common/refusal_text.h"
#include "common/report_run.h"

#include <QHash>
#include <QSqlDatabase>
#include <QVector>

#include <functional>
#include <optional>

namespace vartash::reports {

// One project credit row with its stored amounts and the figures of the run.
struct ProjectRowFigures {
    qint64 id = 0;
    QString barname;
    QString onvanBarname;
    QString proje;
    QString onvanProje;
    QString shahrstan; // the row's own county text
    QString codManb;
    QString onvanManb;
    QString sort;   // the plan sort key, as the run leaves it
    QString county; // `shahrstan` of the project's definition row (empty when the run does not read it)
    qint64 jamAtabr = 0;
    qint64 jamTajhsis = 0;
    qint64 jamDaryafti = 0;
    qint64 chapterCredit = 0; // the credit, allocation and received columns of the run's chapter
    qint64 chapterAllocation = 0;
    qint64 chapterReceived = 0;
    PaidAmounts paid;
    qint64 jamPardakht = 0;
};

// How a row's total paid is taken from its four categories.
enum class TotalPaid {
    Sum,                       // always their sum
    ZeroWithoutPlan,           // "0" when the row's `barname` is empty
    ZeroWhenFirstLineHasNoPlan // "0" when the row has no line or its first line by `ID` has an empty `barname`
};

struct ProjectRun {
    db::Condition rows; // the project credit rows computed and written
    // Line columns matched with the row's `barname`, `proje` and `cod_manb` (for `manb`), in this order.
    QStringList lineKey = {QStringLiteral("barname"), QStringLiteral("proje"), QStringLiteral("manb")};
    db::Condition lines; // which lines take part at all
    absorption::Measure measure = absorption::Measure::paid(PaidVariant::A | PaidVariant::B);
    std::optional<absorption::DateWindow> dateWindow;
    TotalPaid totalPaid = TotalPaid::Sum;
    bool refreshSortKeys = false; // rewrite `sort` of every project credit row in the same transaction
    int chapterSlot = 0;          // 1 .. 10: read `atbar<n>`, `takhsis<n>`, `daryafti<n>`
    bool readCounties = false;
    // The order the print lists the rows in (then by `ID`), which a refusal names them in; `ID` order when none.
    std::function<QStringList(const ProjectRowFigures &)> printOrder;
    // What the print could not show of the computed rows (its totals past 64 bits), checked before anything is
    // written; none when empty.
    std::function<QList<RefusedKey>(const QVector<ProjectRowFigures> &)> printRefusals;
};

// Which of its amounts a print's remainder column takes the total paid from.
enum class RemainderOf { Credit, Allocation, Received };

// The totals line of a project print over `rows` ("جمع"): the sums of its amount columns and of the remainder, named
// where one passes 64 bits; with `chapterColumns` the credit, allocation and received of the run's chapter and the
// total paid, which are all a chapter's print adds up.
QList<RefusedKey> projectTotalsPastRange(const QVector<ProjectRowFigures> &rows, RemainderOf remainder,
                                         bool chapterColumns = false);

// Reads the rows (in `ID` order), classifies their lines and writes the five payment columns of every row, all in
// one transaction; nullopt with *error = the driver's message, nothing written then. Rows whose payments pass the
// 64-bit range or their columns are refused first, every one named by project and source in print order.
std::optional<QVector<ProjectRowFigures>> computeProjectRows(const QSqlDatabase &db, const ProjectRun &run,
                                                             const ReportProgress &progress, QString *error);

// The five payment columns of a row as stored: `t_p`, `p_p`, `a_h`, `h_g` and `jam_pardakht`.
QList<QPair<QString, QVariant>> paidColumns(const PaidAmounts &paid, qint64 jamPardakht);

// `shahrstan` of the first definition row (by `ID`) of each project.
std::optional<QHash<QString, QString>> countiesOf(const QSqlDatabase &db, const QStringList &projects, QString *error);

// The columns the project templates read; with a chapter slot also `atbar<n>`, `takhsis<n>`, `daryafti<n>`.
report::ReportDataset projectRowsDataset(const QVector<ProjectRowFigures> &rows, int chapterSlot = 0);

// A stable order of the rows by the given texts, then by `ID`.
void orderRows(QVector<ProjectRowFigures> &rows, const std::function<QStringList(const ProjectRowFigures &)> &key);

} // namespace vartash::reports
