// The project list's plan filter: the projects of one plan.
#pragma once

#include "db/condition.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::basedata {

// The projects whose `list_proje.tarh` is the plan or, for projects whose `tarh` was never set (the project editor
// leaves it empty), that have a credit row of the plan. An empty plan gives no filter. nullopt with *error set when
// the credit rows could not be read.
std::optional<db::Condition> projectsOfPlanFilter(const QSqlDatabase &perYear, const QString &plan,
                                                  QString *error = nullptr);

} // namespace vartash::basedata
