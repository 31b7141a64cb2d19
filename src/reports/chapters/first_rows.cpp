/*
 * Looks up one row per key text, in batches, and merges the batches into one hash. On SQLite each
 * batch takes two queries, the smallest IDs first and then those rows; on the other dialect one
 * query sorted by ID is read and the later rows of a key are dropped. Both ways end in the same
 * loop, which checks the key text again, and a failure in any batch discards the whole result.
 */
#include "reports/chapters/first_rows.h"

#include "db/condition.h"
#include "db/dialect.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports::chapters {

namespace {

// SQLite compares and groups the key texts exactly: the smallest `ID` of every asked key comes from the key's index
// alone, and only those rows are read, rather than every row of the keys sorted by `ID`.
std::optional<QVariantList> firstIds(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                                     const db::Condition &asked, QString *error) {
    const QString key = db::quoteIdentifier(db::Dialect::Sqlite, keyColumn);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!db::execBound(query,
                       QStringLiteral("SELECT MIN(%1) FROM %2%3 GROUP BY %4")
                           .arg(db::quoteIdentifier(db::Dialect::Sqlite, QStringLiteral("ID")),
                                db::quoteIdentifier(db::Dialect::Sqlite, table), asked.whereClause(db::Dialect::Sqlite),
                                key),
                       asked.values(db::Dialect::Sqlite), error))
        return std::nullopt;
    QVariantList ids;
    while (query.next()) ids << query.value(0);
    // next() returns false at the end of the rows and on a failed read alike, so the error has to
    // be checked before the list counts as complete.
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    return ids;
}

} // namespace

std::optional<QHash<QString, QVariantList>> firstRowsByKey(const QSqlDatabase &db, const QString &table,
                                                           const QString &keyColumn, const QStringList &columns,
                                                           const QStringList &keys, QString *error) {
    // Duplicates go first, so a key belongs to one batch; the order of the keys is lost, which the
    // hash result does not need.
    const QStringList distinct = QSet<QString>(keys.cbegin(), keys.cend()).values();
    QHash<QString, QVariantList> rows;
    constexpr qsizetype kBatch = 400;
    // With 900 distinct keys the batches hold 400, 400 and 100; with no keys no query runs and the
    // result is an empty hash, not a failure.
    for (qsizetype from = 0; from < distinct.size(); from += kBatch) {
        const QStringList batch = distinct.mid(from, kBatch);
        const QSet<QString> asked(batch.cbegin(), batch.cend());
        QVariantList values;
        for (const QString &key : batch) values << key;
        db::Select select;
        select.table = table;
        select.columns = QStringList{keyColumn} + columns;
        select.where = db::Condition::in(keyColumn, values);
        if (db::dialectOf(db) == db::Dialect::Sqlite) {
            const auto ids = firstIds(db, table, keyColumn, select.where, error);
            if (!ids) return std::nullopt;
            // These IDs already stand for one row per key, so no sorting is asked for.
            select.where = db::Condition::in(QStringLiteral("ID"), *ids);
        } else {
            // The loop below keeps the first row it meets for a key, so this order is what makes
            // that the row with the smallest ID.
            select.orderBy = {QStringLiteral("ID")};
        }
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!select.exec(db, query, error)) return std::nullopt;
        while (query.next()) {
            const QString key = query.value(0).toString();
            // The server's IN ignores trailing blanks; only the exact text is the row's key.
            if (rows.contains(key) || !asked.contains(key)) continue;
            QVariantList row;
            for (int i = 1; i <= columns.size(); ++i) row << query.value(i);
            rows.insert(key, row);
        }
        if (query.lastError().isValid()) {
            if (error) *error = query.lastError().text();
            return std::nullopt;
        }
    }
    return rows;
}

} // namespace vartash::reports::chapters
