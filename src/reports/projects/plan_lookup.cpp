/*
 * Finds a plan's title by its number in the table `Tarh`; the window variant adds a warning when
 * there is none to return.
 */
#include "reports/projects/plan_lookup.h"

#include "db/condition.h"
#include "reports/projects/project_texts.h"
#include "ui/message_box.h"

#include <QSqlQuery>

namespace vartash::reports {

std::optional<QString> findPlanTitle(const QSqlDatabase &db, const QString &plan, QString *error) {
    db::Select select;
    select.table = QStringLiteral("Tarh");
    select.columns = {QStringLiteral("Nam")};
    select.where = db::Condition::equals(QStringLiteral("tarh"), plan);
    // Should several rows carry the same number, the order by ID settles which one gives the
    // title.
    select.orderBy = {QStringLiteral("ID")};
    select.limit = 1;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error) || !query.next()) return std::nullopt;
    return query.value(0).toString();
}

std::optional<QString> lookUpPlan(QWidget *window, const QSqlDatabase &db, const QString &plan) {
    QString error;
    const auto title = findPlanTitle(db, plan, &error);
    // An empty error text is what tells an unknown plan from a failed query.
    if (!title) ui::showWarning(window, error.isEmpty() ? texts::kUnknownPlan : error);
    return title;
}

} // namespace vartash::reports
