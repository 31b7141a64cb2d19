// The first row (by `ID`) of a table for each of a set of key texts, read in batches of bound values.
#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace vartash::reports::chapters {

// For every distinct text of `keys`, the `columns` of the row with the smallest `ID` whose `keyColumn` holds it
// exactly; keys without a row are absent.
std::optional<QHash<QString, QVariantList>> firstRowsByKey(const QSqlDatabase &db, const QString &table,
                                                           const QString &keyColumn, const QStringList &columns,
                                                           const QStringList &keys, QString *error);

} // namespace vartash::reports::chapters
