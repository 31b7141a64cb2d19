#include "credits/credit_rollup.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/chapters.h"
#include "credits/credit_texts.h"
#include "db/condition.h"
#include "db/dialect.h"
#include "db/transaction.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <array>
#include <optional>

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

// The pair as a refusal names it.
QString pairText(const QVariant &plan, const QVariant &source) {
    return texts::kRollUpPair.arg(plan.toString(), source.toString());
}

// The slot sum of index i (0 .. 29) as a refusal names it: its kind and chapter.
QString slotSumText(int i) {
    return texts::kRollUpSlotSum.arg(texts::kindHead(i / kSlots), chapters().at(i % kSlots).code);
}

// Every project row's 30 amounts read one by one as stored amounts are read everywhere (a text with separators or
// another script's digits as its number, a fraction or a figure past 64 bits as 0) and added per pair, checked.
// The database's own sum would read "1,000" as 1 and "۱۲۳" as 0, and a figure stored as 1e20 stops it with its own
// overflow message.
bool readPairs(const QSqlDatabase &db, QHash<Key, PairSums> &pairs, QString *error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!db::Select{u"atbar_ablagi"_s, QStringList{u"ID"_s, u"barname"_s, u"cod_manb"_s} + slotColumns(), {}, {}}.exec(
            db, query, error))
        return false;
    while (query.next()) {
        const QVariant plan = query.value(1), source = query.value(2);
        const qint64 id = amountFromVariant(query.value(0));
        const Key key = Key::fromValues({plan, source});
        auto pair = pairs.find(key);
        if (pair == pairs.end()) pair = pairs.insert(key, PairSums{plan, source, id, {}});
        pair->firstId = qMin(pair->firstId, id);
        for (int i = 0; i < kSums; ++i) {
            if (!addToAmount(pair->sums[size_t(i)], amountFromVariant(query.value(3 + i)))) {
                *error = amountPastColumnText(slotSumText(i) + u' ' + pairText(plan, source), true);
                return false;
            }
        }
    }
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

// The three totals of a pair's sums, each the sum of its ten slots; nullopt with *error when a slot sum or a total
// passes what its column holds.
std::optional<std::array<qint64, 3>> pairTotals(const PairSums &pair, QString *error) {
    std::array<qint64, 3> totals{};
    for (int i = 0; i < kSums; ++i) {
        const qint64 sum = pair.sums[size_t(i)];
        if (!fitsAmountColumn(sum)) {
            *error = amountPastColumnText(slotSumText(i) + u' ' + pairText(pair.plan, pair.source), true);
            return std::nullopt;
        }
        qint64 &total = totals[size_t(i / kSlots)];
        if (!addToAmount(total, sum) || (i % kSlots == kSlots - 1 && !fitsAmountColumn(total))) {
            *error = amountPastColumnText(
                texts::kRollUpTotal.arg(texts::kindHead(i / kSlots)) + u' ' + pairText(pair.plan, pair.source), true);
            return std::nullopt;
        }
    }
    return totals;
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

bool writeSums(QSqlQuery &update, const QVariant &id, const std::array<qint64, kSums> &sums,
               const std::array<qint64, 3> &totals, QString *error) {
    QVariantList values;
    for (qint64 sum : sums) values << plainAmount(sum);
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
    // Every figure is checked against its column before anything is written.
    QHash<Key, std::array<qint64, 3>> totals;
    for (auto pair = pairs.cbegin(); pair != pairs.cend(); ++pair) {
        const auto pairTotal = pairTotals(*pair, &error);
        if (!pairTotal) return RollUpOutcome{.error = error};
        totals.insert(pair.key(), *pairTotal);
    }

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
        const bool projects = found != pairs.constEnd();
        if (!writeSums(update, row.id, projects ? found->sums : kNone,
                       projects ? totals.value(row.pair) : std::array<qint64, 3>{}, &error))
            return RollUpOutcome{.error = error};
        ++out.planRowsWritten;
    }
    return out;
}

} // namespace vartash::credits
