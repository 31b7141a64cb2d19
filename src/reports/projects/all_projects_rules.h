// All projects, provincial: every project credit row with its payments in the four categories and the total paid,
// printed by source, plan and project.
#pragma once

#include "reports/projects/project_rows.h"

namespace vartash::reports {

class AllProjectsRules {
public:
    // The code rule of a run: the whole year leaves code 166 out, a period counts it.
    static PaidVariants variants(const ReportDates &dates);
    // Refreshes every sort key, computes and writes every row in one transaction; rows come back in print order
    // (source, plan, project, as texts).
    static std::optional<QVector<ProjectRowFigures>> run(const QSqlDatabase &db, const ReportDates &dates,
                                                         const ReportProgress &progress, QString *error);
};

} // namespace vartash::reports
