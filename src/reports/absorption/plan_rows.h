// Plan credit rows of `sabt_takhsis` as the plan reports read them, classified and written back.
#pragma once

#include "db/condition.h"
#include "reports/absorption/line_figures.h"
#include "reports/absorption/plans_in_source_rules.h"

namespace vartash::reports {

// Reads the selected plan credit rows, classifies their lines (lines of the row's plan in the row's source, under
// `lines`' rule, selection and date window), and writes `t_p` .. `jam_pardakht` of those rows together with every
// row's plan sort key in one transaction. `keep` drops rows after reading (amount tests read as whole rials).
std::optional<QVector<PlanRowFigures>> computePlanRows(const QSqlDatabase &db, const db::Condition &rowSelection,
                                                       const std::function<bool(const PlanRowFigures &)> &keep,
                                                       const LineRequest &lines, const ReportProgress &progress,
                                                       QString *error);

// Stable order by plan sort key, then plan number.
void orderBySortKey(QVector<PlanRowFigures> &rows);

} // namespace vartash::reports
