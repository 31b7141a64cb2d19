/*
 * Keeps paid figures in two hashes and goes to the absorption engine when a key is missing: by
 * project and source for the chapters of a row, by plan and source for the total. reset() names
 * the connection to read from and empties both, so it has to come before the first lookup. A
 * failed read is not kept, so the next call tries again.
 */
#include "credits/project_agreement/paid_column.h"

#include "absorption/balance_sums.h"
#include "common/money_arithmetic.h"

namespace vartash::credits {

using absorption::Key;

void PaidColumnFigures::reset(const QSqlDatabase &db) {
    m_db = db;
    m_byProject.clear();
    m_byPlan.clear();
}

bool PaidColumnFigures::byChapter(const QString &project, const QString &source, QMap<QString, qint64> *paid,
                                  QString *error) {
    const Key key{project, source};
    auto found = m_byProject.constFind(key);
    if (found == m_byProject.cend()) {
        // The engine's own paid column: it refuses a row whose chapters do not add up within 64 bits.
        const absorption::CreditRowPaid row = absorption::creditRowPaid(m_db, project, source);
        if (!row.ok()) {
            if (error) *error = row.error;
            return false;
        }
        // insert() returns the place of the new entry, so a fresh figure and a kept one leave by
        // the same copy below.
        found = m_byProject.insert(key, row.byChapter);
    }
    *paid = *found;
    return true;
}

bool PaidColumnFigures::planSourceTotal(const QString &plan, const QString &source, qint64 *paid, QString *error) {
    if (keptPlanSourceTotal(plan, source, paid)) return true;
    if (!planSourcePaid(m_db, plan, source, paid, error)) return false;
    keepPlanSourceTotal(plan, source, *paid);
    return true;
}

bool PaidColumnFigures::keptPlanSourceTotal(const QString &plan, const QString &source, qint64 *paid) const {
    const auto found = m_byPlan.constFind(Key{plan, source});
    // On a miss *paid is left as the caller had it.
    if (found == m_byPlan.cend()) return false;
    *paid = *found;
    return true;
}

void PaidColumnFigures::keepPlanSourceTotal(const QString &plan, const QString &source, qint64 paid) {
    m_byPlan.insert(Key{plan, source}, paid);
}

bool planSourcePaid(const QSqlDatabase &db, const QString &plan, const QString &source, qint64 *paid, QString *error) {
    const std::optional<qint64> total = absorption::planSourcePaid(db, plan, source, error);
    if (!total) return false;
    *paid = *total;
    return true;
}

std::optional<qint64> paidTotal(const QMap<QString, qint64> &byChapter) {
    AmountSum total;
    for (qint64 paid : byChapter) total.add(paid);
    return total.value();
}

} // namespace vartash::credits
