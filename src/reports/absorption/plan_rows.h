// Plan credit rows of `sabt_takhsis` as the plan reports read them, classified and written back.
#pragma once

#include "db/condition.h"
#include "reports/absorption/line_figures.h"
#include "reports/absorption/plans_in_source_rules.h"

namespace vartash::reports {

// Reads the selected plan credit rows, classifies their lines (lines of the row's plan in the row's source, under
// `lines`' rule, selection and date window), and writes `t_p` .. `jam_pardakht` of those rows together with every
// row's plan sort key in one transaction. `keep` drops rows after reading (amount tests read as whole rials).
// Rows whose paid sums pass the 64-bit range or their columns are refused before anything is written, every one
// named by plan and source in the order `printOrder` puts them (the order of the print the user chose); so are the
// figures `printRefusals` finds the print could not show (its totals past 64 bits).
using PlanPrintOrder = std::function<QVector<PlanRowFigures>(const QVector<PlanRowFigures> &)>;
using PlanPrintRefusals = std::function<QList<RefusedKey>(const QVector<PlanRowFigures> &)>;
std::optional<QVector<PlanRowFigures>> computePlanRows(const QSqlDatabase &db, const db::Condition &rowSelection,
                                                       const std::function<bool(const PlanRowFigures &)> &keep,
                                                       const LineRequest &lines, const ReportProgress &progress,
                                                       QString *error, const PlanPrintOrder &printOrder,
                                                       const PlanPrintRefusals &printRefusals = {});

// A plan row as the plan reports name it: its plan number and its source as printed (the title, else the code).
RefusedKey planRowKey(const PlanRowFigures &row);

// Stable order by plan sort key, then plan number.
void orderBySortKey(QVector<PlanRowFigures> &rows);

} // namespace vartash::reports
