#include "credits/credit_rollup.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "db/condition.h"
#include "db/dialect.h"
#include "db/transaction.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <array>

namespace vartash::credits {

using absorption::Key;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSlots = 10;
constexpr int kSums = 3 * kSlots;

// atbar1..10, takhsis1..10, daryafti1..10: the order of the sums everywhere below.
QStringList slotColumns() {
    QStringList columns;
    for (const char *stem : {"atbar", "takhsis", "daryafti"})
        for (int slot = 1; slot <= kSlots; ++slot) columns << QString::fromLatin1(stem) + QString::number(slot);
    return columns;
}

struct PairSums {
    QVariant plan;
    QVariant source;
    qint64 firstId = 0;
    std::array<qint64, kSums> sums{};
};

// Groups exactly: SQL Server compares text under its collation and ignores trailing blanks, bytes do not.
QString exactGroup(db::Dialect dialect, const QString &quoted) {
    return dialect == db::Dialect::SqlServer ? u"CAST(%1 AS varbinary(8000))"_s.arg(quoted) : quoted;
}

bool readPairs(const QSqlDatabase &db, QHash<Key, PairSums> &pairs, QString *error) {
    const db::Dialect d = db::dialectOf(db);
    const auto q = [&](const QString &name) { return db::quoteIdentifier(d, name); };
    QStringList select{u"MIN(%1)"_s.arg(q(u"barname"_s)), u"MIN(%1)"_s.arg(q(u"cod_manb"_s)),
                       u"MIN(%1)"_s.arg(q(u"ID"_s))};
    for (const QString &column : slotColumns())
        select << u"SUM(CAST(%1 AS %2))"_s.arg(q(column), d == db::Dialect::SqlServer ? u"bigint"_s : u"integer"_s);
    const QString sql = u"SELECT %1 FROM %2 GROUP BY %3, %4"_s.arg(
        select.join(u", "_s), q(u"atbar_ablagi"_s), exactGroup(d, q(u"barname"_s)), exactGroup(d, q(u"cod_manb"_s)));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!db::execBound(query, sql, {}, error)) return false;
    while (query.next()) {
        PairSums pair;
        pair.plan = query.value(0);
        pair.source = query.value(1);
        pair.firstId = amountFromVariant(query.value(2));
        for (int i = 0; i < kSums; ++i) pair.sums[size_t(i)] = amountFromVariant(query.value(3 + i));
        pairs.insert(Key::fromValues({pair.plan, pair.source}), pair);
    }
    return true;
}

struct PlanRow {
    QVariant id;
    Key pair;
};

bool readPlanRows(const QSqlDatabase &db, QList<PlanRow> &rows, QString *error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!db::Select{u"sabt_takhsis"_s, {u"ID"_s, u"barname"_s, u"cod_manb"_s}, {}, {u"ID"_s}}.exec(db, query, error))
        return false;
    while (query.next()) rows.append({query.value(0), Key::fromValues({query.value(1), query.value(2)})});
    return true;
}

// A new plan row carries the codes and titles of the pair's first project row.
bool appendPlanRow(const QSqlDatabase &db, const PairSums &pair, QVariant *newId, QString *error) {
    QSqlQuery first(db);
    if (!db::Select{u"atbar_ablagi"_s,
                    {u"barname"_s, u"onvan_barname"_s, u"cod_manb"_s, u"onvan_manb"_s},
                    db::Condition::equals(u"ID"_s, pair.firstId),
                    {}}
             .exec(db, first, error))
        return false;
    if (!first.next()) {
        *error = u"atbar_ablagi: row %1 vanished during the roll-up"_s.arg(pair.firstId);
        return false;
    }
    const qint64 id = db::insertRow(db, u"sabt_takhsis"_s,
                                    {{u"barname"_s, first.value(0)},
                                     {u"onvan_barname"_s, first.value(1)},
                                     {u"cod_manb"_s, first.value(2)},
                                     {u"onvan_manb"_s, first.value(3)}},
                                    error);
    if (id < 0) return false;
    *newId = id;
    return true;
}

bool writeSums(QSqlQuery &update, const QVariant &id, const std::array<qint64, kSums> &sums, QString *error) {
    QVariantList values;
    std::array<qint64, 3> totals{};
    for (int i = 0; i < kSums; ++i) {
        values << plainAmount(sums[size_t(i)]);
        totals[size_t(i / kSlots)] += sums[size_t(i)];
    }
    for (qint64 total : totals) values << plainAmount(total);
    values << id;
    for (const QVariant &value : std::as_const(values)) update.addBindValue(value);
    if (!update.exec()) {
        *error = update.lastError().text();
        return false;
    }
    return true;
}

} // namespace

CreditRollUp::CreditRollUp(QSqlDatabase db) : m_db(std::move(db)) {}

RollUpOutcome CreditRollUp::run(Steps steps) {
    db::Transaction transaction(m_db);
    if (!transaction.isActive()) return RollUpOutcome{.error = transaction.error()};
    RollUpOutcome out = apply(steps);
    if (out.ok() && !transaction.commit()) return RollUpOutcome{.error = transaction.error()};
    return out;
}

RollUpOutcome CreditRollUp::runWithinTransaction() {
    return apply(RollUpOnly);
}

RollUpOutcome CreditRollUp::apply(Steps steps) {
    RollUpOutcome out;
    QString error;
    if (steps == CleanUpFirst) {
        out.projectRowsRemoved = db::deleteWhere(m_db, u"atbar_ablagi"_s, db::Condition::isNull(u"proje"_s), &error);
        if (out.projectRowsRemoved >= 0)
            out.planRowsRemoved = db::deleteWhere(m_db, u"sabt_takhsis"_s, db::Condition::isNull(u"barname"_s), &error);
        if (!error.isEmpty()) {
            out = RollUpOutcome{.error = error};
            return out;
        }
    }

    QHash<Key, PairSums> pairs;
    QList<PlanRow> planRows;
    if (!readPairs(m_db, pairs, &error) || !readPlanRows(m_db, planRows, &error)) return RollUpOutcome{.error = error};

    // Missing plan rows, in the order of their first project rows.
    QHash<Key, bool> planned;
    for (const PlanRow &row : std::as_const(planRows)) planned.insert(row.pair, true);
    QList<const PairSums *> missing;
    for (const PairSums &pair : std::as_const(pairs))
        if (!planned.contains(Key::fromValues({pair.plan, pair.source}))) missing.append(&pair);
    std::sort(missing.begin(), missing.end(),
              [](const PairSums *a, const PairSums *b) { return a->firstId < b->firstId; });
    for (const PairSums *pair : std::as_const(missing)) {
        QVariant id;
        if (!appendPlanRow(m_db, *pair, &id, &error)) return RollUpOutcome{.error = error};
        planRows.append({id, Key::fromValues({pair->plan, pair->source})});
        ++out.planRowsAppended;
    }

    const db::Dialect d = db::dialectOf(m_db);
    QStringList assignments;
    for (const QString &column : slotColumns() + QStringList{u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s})
        assignments << db::quoteIdentifier(d, column) + u" = ?"_s;
    QSqlQuery update(m_db);
    if (!update.prepare(u"UPDATE %1 SET %2 WHERE %3 = ?"_s.arg(
            db::quoteIdentifier(d, u"sabt_takhsis"_s), assignments.join(u", "_s), db::quoteIdentifier(d, u"ID"_s))))
        return RollUpOutcome{.error = update.lastError().text()};
    static const std::array<qint64, kSums> kNone{};
    for (const PlanRow &row : std::as_const(planRows)) {
        const auto found = pairs.constFind(row.pair);
        if (!writeSums(update, row.id, found == pairs.constEnd() ? kNone : found->sums, &error))
            return RollUpOutcome{.error = error};
        ++out.planRowsWritten;
    }
    return out;
}

} // namespace vartash::credits
