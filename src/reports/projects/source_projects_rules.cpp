/*
 * Sets up the shared project-row computation for a single credit source and returns the rows
 * ordered by source code and then by project.
 */
#include "reports/projects/source_projects_rules.h"

#include "common/amount.h"

namespace vartash::reports {

std::optional<QVector<ProjectRowFigures>> SourceProjectsRules::run(const QSqlDatabase &db, const QString &typedCode,
                                                                   qint64 sourceCode, const ReportProgress &progress,
                                                                   QString *error) {
    ProjectRun run;
    // Project rows are chosen by the numeric code, but payment lines and the paid measure by
    // `typedCode`; both must name the same source, or the rows would find no payments of it.
    run.rows = db::Condition::equals(QStringLiteral("cod_manb"), plainAmount(sourceCode));
    run.lineKey = {QStringLiteral("proje"), QStringLiteral("manb")};
    run.lines = db::Condition::equals(QStringLiteral("manb"), typedCode);
    run.measure = absorption::Measure::paid(PaidVariant::A | PaidVariant::B).where(QStringLiteral("manb"), typedCode);
    run.readCounties = true;
    run.printOrder = [](const ProjectRowFigures &r) { return QStringList{r.codManb, r.proje}; };
    run.printRefusals = [](const QVector<ProjectRowFigures> &rows) {
        return projectTotalsPastRange(rows, RemainderOf::Received);
    };
    auto rows = computeProjectRows(db, run, progress, error);
    if (rows) orderRows(*rows, run.printOrder);
    return rows;
}

} // namespace vartash::reports
