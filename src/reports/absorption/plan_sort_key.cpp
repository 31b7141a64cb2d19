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
    while (query.next()) {
        const QString key = planSortKey(query.value(1).toString());
        if (query.value(2).isNull() || query.value(2).toString() != key)
            writes.append({query.value(0).toLongLong(), {{QStringLiteral("sort"), key}}});
    }
    return writes;
}

} // namespace vartash::reports
