// The plan sort key: plan numbers such as "12ض34" sort by the part after the letter, then the part before it.
#pragma once

#include "reports/absorption/line_figures.h"

#include <QSqlDatabase>
#include <QString>

namespace vartash::reports {

// `sort` of a plan credit row from its plan number: a number that starts with a digit and holds "ض" gives the
// characters after the first "ض" followed by those before it; any other number is its own key.
QString planSortKey(const QString &barname);

// The `sort` writes that bring every row of a credit table (plan rows of `sabt_takhsis` or project rows of
// `atbar_ablagi`) up to date (rows whose key already holds are left alone).
std::optional<QList<FigureWrite>> planSortKeyWrites(const QSqlDatabase &db, QString *error,
                                                    const QString &table = QStringLiteral("sabt_takhsis"));

} // namespace vartash::reports
