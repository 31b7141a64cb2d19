// County-group absorption: each county's group number is first stamped into its credit rows and expense lines that
// carry none; then every group's credit, total paid and absorption percentages against an allocation base are
// computed once and written into each county row of the group; the print shows one line per titled group.
#pragma once

#include "reports/counties/county_rows.h"
#include "report/report_data.h"
#include "common/report_run.h"

#include <QVector>

#include <array>
#include <optional>

namespace vartash::reports {

enum class GroupReport { PerSource, Cumulative };

// One column of the per-source report, or one source group of the cumulative report.
struct GroupColumn {
    QStringList baseSources; // whose credit (estimated) or allocation (group allocation) make the base
    QStringList paidSources; // whose payments count
    bool estimated = true;   // base from the province's allocation-to-credit percent, or the group allocation
    QString caption;         // the print's heading of the column; empty for the one headed by the parent ministry
};

struct GroupFigures {
    qint64 credit = 0;                // `fasl_10100`
    qint64 allocation = 0;            // `fasl_10200` (cumulative; 0 in the per-source report)
    qint64 paid = 0;                  // `fasl_10300`, every source
    QVector<qint64> a;                // `a_manb1` ..
    QVector<std::optional<qint64>> d; // `d_manb1` ..; empty when the base is 0
    qint64 provincialPaid = 0;        // `p_manb1` (cumulative)
};

struct CountyGroupFigures {
    CountyRow county;
    GroupFigures figures;
};

class GroupAbsorptionRules {
public:
    static const QList<GroupColumn> &columns(GroupReport report);

    // Gives every credit row and expense line of a county that carries no group number the county's group, in one
    // transaction; counties without a group stamp nothing. A name the county table holds in several rows stamps their
    // one group; when they carry different groups nothing is stamped and `error` names them.
    static bool stampGroups(const QSqlDatabase &db, QString *error);

    // Computes every group once, counting the rows not stamped yet for the group their county stamps them with, and
    // only when every figure is taken stamps them and writes every county row, in one transaction: a refused run
    // leaves every table as it was. `ministry` heads the column of source "46" in the per-source print, which the
    // refusals name it by. Names held in several county rows are refused as by stampGroups when their groups differ,
    // else taken as one, which `notice` tells (countiesTakenAsOne).
    static std::optional<QVector<CountyGroupFigures>> run(const QSqlDatabase &db, GroupReport report,
                                                          const ReportProgress &progress, QString *error,
                                                          const QString &ministry = {}, QString *notice = nullptr);
    // One line per group that has a titled county, in group order; counties without a group are not printed.
    static report::ReportDataset printRows(const QVector<CountyGroupFigures> &counties, GroupReport report);

    // The estimated base: group credit × ((province allocation × 100) div province credit) div 100.
    static qint64 estimatedBase(qint64 groupCredit, qint64 provinceAllocation, qint64 provinceCredit);
};

} // namespace vartash::reports
