/*
 * Sets up the run over one plan's projects and picks the template name, heading and source line of
 * its print. The run itself only fills a ProjectRun with conditions, a print order and a check of
 * the totals; computeProjectRows does the work with it, and the rows are then sorted for the
 * caller. Layout and basis don't alter which rows are selected.
 */
#include "reports/projects/plan_projects_rules.h"

#include "common/name_fold.h"
#include "reports/projects/project_texts.h"

namespace vartash::reports {

QString PlanProjectsRules::templateName(Layout layout, Basis basis) {
    // ByProject and ByCounty share a prefix and differ only in row order, so three bases and two
    // prefixes give six names: Grouped with Credit is "plan_projects_grouped_credit", ByCounty
    // with Received is "plan_projects_received".
    const QString prefix =
        layout == Layout::Grouped ? QStringLiteral("plan_projects_grouped_") : QStringLiteral("plan_projects_");
    switch (basis) {
    case Basis::Received:
        return prefix + QStringLiteral("received");
    case Basis::Credit:
        return prefix + QStringLiteral("credit");
    case Basis::Allocation:
        break;
    }
    return prefix + QStringLiteral("allocation");
}

QString PlanProjectsRules::heading(bool sourceMode, const QString &sourceTitle) {
    return sourceMode ? texts::kPlanProjectsInSourceTitle + sourceTitle : texts::kPlanProjectsTitle;
}

QString PlanProjectsRules::sourceLine(const QString &previous, bool sourceMode, const QString &sourceTitle) {
    if (!sourceMode) return {};
    // With the mode on and no title, a line left from an earlier run stays; with the mode off it
    // is emptied even if a title is still in the box.
    return sourceTitle.isEmpty() ? previous : texts::kSourceLinePrefix + sourceTitle;
}

std::optional<QVector<ProjectRowFigures>> PlanProjectsRules::run(const QSqlDatabase &db, const QString &plan,
                                                                 const std::optional<QString> &source, Layout layout,
                                                                 const ReportProgress &progress, QString *error,
                                                                 Basis basis) {
    ProjectRun run;
    run.rows = db::Condition::equals(QStringLiteral("barname"), plan);
    run.lines = db::Condition::equals(QStringLiteral("barname"), plan);
    // The source has to narrow the credit rows, the payment lines and the measure alike; its
    // column is `cod_manb` in the rows but `manb` in the lines.
    if (source) {
        run.rows &= db::Condition::equals(QStringLiteral("cod_manb"), *source);
        run.lines &= db::Condition::equals(QStringLiteral("manb"), *source);
        run.measure.where(QStringLiteral("manb"), *source);
    }
    run.totalPaid = TotalPaid::ZeroWhenFirstLineHasNoPlan;
    run.readCounties = true;
    // By county: by the county's name, whatever letters each row holds, one county's projects by their numbers.
    run.printOrder = [layout](const ProjectRowFigures &r) {
        return layout == Layout::ByCounty ? QStringList{nameAsMatched(r.shahrstan), r.proje} : QStringList{r.proje};
    };
    // The remainder is checked on the basis that the print will use, so the caller must pass the
    // same basis here and to templateName.
    run.printRefusals = [basis](const QVector<ProjectRowFigures> &rows) {
        return projectTotalsPastRange(rows, basis == Basis::Credit       ? RemainderOf::Credit
                                            : basis == Basis::Allocation ? RemainderOf::Allocation
                                                                         : RemainderOf::Received);
    };
    auto rows = computeProjectRows(db, run, progress, error);
    // The returned rows are sorted by the same function that the run was given as its print order,
    // so the two can't drift apart.
    if (rows) orderRows(*rows, run.printOrder);
    return rows;
}

} // namespace vartash::reports
