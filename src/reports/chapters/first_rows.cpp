#include "reports/chapters/first_rows.h"

#include "db/condition.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports::chapters {

std::optional<QHash<QString, QVariantList>> firstRowsByKey(const QSqlDatabase &db, const QString &table,
                                                           const QString &keyColumn, const QStringList &columns,
                                                           const QStringList &keys, QString *error) {
    const QStringList distinct = QSet<QString>(keys.cbegin(), keys.cend()).values();
    QHash<QString, QVariantList> rows;
    constexpr qsizetype kBatch = 400;
    for (qsizetype from = 0; from < distinct.size(); from += kBatch) {
        const QStringList batch = distinct.mid(from, kBatch);
        const QSet<QString> asked(batch.cbegin(), batch.cend());
        QVariantList values;
        for (const QString &key : batch) values << key;
        db::Select select;
        select.table = table;
        select.columns = QStringList{keyColumn} + columns;
        select.where = db::Condition::in(keyColumn, values);
        select.orderBy = {QStringLiteral("ID")};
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
