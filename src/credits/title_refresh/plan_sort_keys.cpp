/*
 * Recomputes the plan sort key for the rows of one of two credit tables and stores the keys that
 * need it. Within one transaction it reads the whole table, collects row identities with their new
 * keys, then writes them through one prepared update. Any error returns before the commit.
 */
#include "credits/title_refresh/plan_sort_keys.h"

#include "common/plan_sort_key.h"
#include "db/condition.h"
#include "db/dialect.h"
#include "db/transaction.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>

namespace vartash::credits {

using namespace Qt::StringLiterals;

bool storePlanSortKeys(const QSqlDatabase &db, SortKeyTable table, QString *error) {
    const QString name = table == SortKeyTable::PlanRows ? u"sabt_takhsis"_s : u"atbar_ablagi"_s;
    const db::Dialect d = db::dialectOf(db);
    const auto fail = [error](const QString &message) {
        if (error) *error = message;
        return false;
    };
    db::Transaction transaction(db);
    if (!transaction.isActive()) return fail(transaction.error());
    QList<QPair<QVariant, QString>> changed;
    {
        // The block ends the read query before the updates start on the same connection.
        QSqlQuery read(db);
        read.setForwardOnly(true);
        if (!db::Select{name, {u"ID"_s, u"barname"_s, u"sort"_s}, {}, {}}.exec(db, read, error)) return false;
        // An empty result from planSortKeyToStore() leaves the row out of the writes.
        while (read.next())
            if (auto key = planSortKeyToStore(read.value(1).toString(), read.value(2)))
                changed.append({read.value(0), std::move(*key)});
    }
    QSqlQuery write(db);
    if (!write.prepare(u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(
            db::quoteIdentifier(d, name), db::quoteIdentifier(d, u"sort"_s), db::quoteIdentifier(d, u"ID"_s))))
        return fail(write.lastError().text());
    for (const auto &[id, key] : std::as_const(changed)) {
        // Placeholders bind by position: the key for SET, then the ID for WHERE.
        write.addBindValue(key);
        write.addBindValue(id);
        if (!write.exec()) return fail(write.lastError().text());
    }
    if (!transaction.commit()) return fail(transaction.error());
    return true;
}

} // namespace vartash::credits
