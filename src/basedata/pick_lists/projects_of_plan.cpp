/*
 * Turns a plan into a condition on the project list, after reading the plan's credit rows from the
 * per-year database.
 */
#include "basedata/pick_lists/projects_of_plan.h"

#include <QSqlQuery>

namespace vartash::basedata {

std::optional<db::Condition> projectsOfPlanFilter(const QSqlDatabase &perYear, const QString &plan, QString *error) {
    if (plan.isEmpty()) return db::Condition();
    db::Select credits;
    credits.table = QStringLiteral("atbar_ablagi");
    credits.columns = {QStringLiteral("proje")};
    credits.where =
        db::Condition::equals(QStringLiteral("barname"), plan) && db::Condition::isNotNull(QStringLiteral("proje"));
    QSqlQuery query(perYear);
    if (!credits.exec(perYear, query, error)) return std::nullopt;
    QVariantList projects;
    while (query.next()) {
        const QString project = query.value(0).toString();
        // A project with several credit rows is listed once.
        if (!projects.contains(project)) projects << project;
    }
    const QString tarh = QStringLiteral("tarh");
    // A project whose tarh names another plan stays out even if it has credit rows of this one.
    return db::Condition::equals(tarh, plan) ||
           (db::Condition::isNullOrEmpty(tarh) && db::Condition::in(QStringLiteral("cod_proje"), projects));
}

} // namespace vartash::basedata
