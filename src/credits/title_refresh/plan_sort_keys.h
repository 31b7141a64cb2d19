// Stores the plan sort key on every credit row of a table, right before a report orders its rows by it.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace vartash::credits {

enum class SortKeyTable { PlanRows, ProjectRows }; // `sabt_takhsis`, `atbar_ablagi`

// Every row's `sort` becomes the key of its `barname`, in one transaction; false with *error = the driver's
// message, nothing changed then. Rows whose stored key already holds are not written again.
bool storePlanSortKeys(const QSqlDatabase &db, SortKeyTable table, QString *error = nullptr);

} // namespace vartash::credits
