// The plan sort key: plan numbers such as "12ض34" sort by the part after the letter, then the part before it.
#pragma once

#include "common/plan_sort_key.h"
#include "reports/absorption/line_figures.h"

#include <QSqlDatabase>
#include <QString>

namespace vartash::reports {

using vartash::planSortKey;

// The `sort` writes that bring every row of a credit table (plan rows of `sabt_takhsis` or project rows of
// `atbar_ablagi`) up to date (rows whose key already holds are left alone).
std::optional<QList<FigureWrite>> planSortKeyWrites(const QSqlDatabase &db, QString *error,
                                                    const QString &table = QStringLiteral("sabt_takhsis"));

} // namespace vartash::reports
