// The plan of a typed plan number, as the plan windows check it before a run.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

class QWidget;

namespace vartash::reports {

// The title `Nam` of the plan whose `tarh` is exactly the typed number; nullopt when none is (and, with *error set,
// when the database failed).
std::optional<QString> findPlanTitle(const QSqlDatabase &db, const QString &plan, QString *error);

// The same for a window's run: an unknown plan is told with the system's message, a failure with the driver's.
std::optional<QString> lookUpPlan(QWidget *window, const QSqlDatabase &db, const QString &plan);

} // namespace vartash::reports
