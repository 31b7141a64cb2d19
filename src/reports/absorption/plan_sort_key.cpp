/*
 * Collects the `sort` values that need storing in a credit table, without writing them; the caller
 * passes them to writeFigures.
 */
#include "reports/absorption/plan_sort_key.h"

#include "db/dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports {

std::optional<QList<FigureWrite>> planSortKeyWrites(const QSqlDatabase &db, QString *error, const QString &table) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString quoted = db::quoteIdentifier(db::dialectOf(db), table);
    if (!query.exec(QStringLiteral("SELECT ID, barname, sort FROM ") + quoted)) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    QList<FigureWrite> writes;
    // The stored key is read beside the plan number so that planSortKeyToStore can compare them;
    // when it returns nothing, the row gets no write.
    while (query.next())
        if (auto key = planSortKeyToStore(query.value(1).toString(), query.value(2)))
            writes.append({query.value(0).toLongLong(), {{QStringLiteral("sort"), std::move(*key)}}});
    return writes;
}

} // namespace vartash::reports
