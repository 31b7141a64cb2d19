/*
 * Sets up a `ProjectRun` for all projects and leaves the work to `computeProjectRows`. The dates
 * decide two things together: the payment variants and whether a date window is set.
 */
#include "reports/projects/all_projects_rules.h"

namespace vartash::reports {

// A and B always apply; D joins them only when no dates are in force.
PaidVariants AllProjectsRules::variants(const ReportDates &dates) {
    const PaidVariants period = PaidVariant::A | PaidVariant::B;
    return dates.inForce() ? period : period | PaidVariant::D;
}

std::optional<QVector<ProjectRowFigures>> AllProjectsRules::run(const QSqlDatabase &db, const ReportDates &dates,
                                                                const ReportProgress &progress, QString *error) {
    ProjectRun run;
    run.measure = absorption::Measure::paid(variants(dates));
    if (dates.inForce()) run.dateWindow = absorption::DateWindow{dates.from, dates.to};
    run.totalPaid = TotalPaid::ZeroWithoutPlan;
    run.refreshSortKeys = true;
    run.readCounties = true;
    run.printOrder = [](const ProjectRowFigures &r) { return QStringList{r.codManb, r.barname, r.proje}; };
    run.printRefusals = [](const QVector<ProjectRowFigures> &rows) {
        return projectTotalsPastRange(rows, RemainderOf::Received);
    };
    auto rows = computeProjectRows(db, run, progress, error);
    // Sorts by the same key the run was given; after a failure there are no rows to sort.
    if (rows) orderRows(*rows, run.printOrder);
    return rows;
}

} // namespace vartash::reports
