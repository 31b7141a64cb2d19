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

// A pair's slot sums are kept in 128 bits while its rows come in and checked once they are all in, so that the
// order of the rows never decides them.
struct PairSums {
    QVariant plan;
    QVariant source;
    qint64 firstId = 0;
    std::array<AmountSum, kSums> sums{};
};

// What a plan row is written with: its 30 slot sums and their three totals.
struct PlanFigures {
    std::array<qint64, kSums> sums{};
    std::array<qint64, 3> totals{};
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
// another script's digits as its number, a fraction or a figure past 64 bits as 0) and added per pair, exactly.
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
        for (int i = 0; i < kSums; ++i) pair->sums[size_t(i)].add(amountFromVariant(query.value(3 + i)));
    }
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

// A pair's slot sums and the three totals of them, each the sum of its ten slots; nullopt with *error when a slot
// sum or a total passes what its column holds.
std::optional<PlanFigures> pairFigures(const PairSums &pair, QString *error) {
    PlanFigures figures;
    std::array<AmountSum, 3> totals;
    for (int i = 0; i < kSums; ++i) {
        const AmountSum &sum = pair.sums[size_t(i)];
        if (!sum.fitsColumn()) {
            *error = amountPastColumnText(slotSumText(i) + u' ' + pairText(pair.plan, pair.source), true);
            return std::nullopt;
        }
        figures.sums[size_t(i)] = qint64(sum.wide());
        totals[size_t(i / kSlots)].add(sum.wide());
    }
    for (int kind = 0; kind < 3; ++kind) {
        if (!totals[size_t(kind)].fitsColumn()) {
            *error = amountPastColumnText(
                texts::kRollUpTotal.arg(texts::kindHead(kind)) + u' ' + pairText(pair.plan, pair.source), true);
            return std::nullopt;
        }
        figures.totals[size_t(kind)] = qint64(totals[size_t(kind)].wide());
    }
    return figures;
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

// A new plan row carries the codes and titles of the pair's first project row, as that row stores them: the roll-up
// finds its plan rows again by them.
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
                                    error, db::WriteValues::AsStored);
    if (id < 0) return false;
    *newId = id;
    return true;
}

bool writeSums(QSqlQuery &update, const QVariant &id, const PlanFigures &figures, QString *error) {
    QVariantList values;
    for (qint64 sum : figures.sums) values << plainAmount(sum);
    for (qint64 total : figures.totals) values << plainAmount(total);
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
    // The pairs in the order of their first project rows: a refusal names the same pair at every run, and missing
    // plan rows are appended in that order.
    QList<const PairSums *> ordered;
    for (const PairSums &pair : std::as_const(pairs)) ordered.append(&pair);
    std::sort(ordered.begin(), ordered.end(),
              [](const PairSums *a, const PairSums *b) { return a->firstId < b->firstId; });
    // Every figure is checked against its column before anything is written.
    QHash<Key, PlanFigures> figures;
    for (const PairSums *pair : std::as_const(ordered)) {
        const auto pairFigure = pairFigures(*pair, &error);
        if (!pairFigure) return RollUpOutcome{.error = error};
        figures.insert(Key::fromValues({pair->plan, pair->source}), *pairFigure);
    }

    QHash<Key, bool> planned;
    for (const PlanRow &row : std::as_const(planRows)) planned.insert(row.pair, true);
    for (const PairSums *pair : std::as_const(ordered)) {
        if (planned.contains(Key::fromValues({pair->plan, pair->source}))) continue;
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
    for (const PlanRow &row : std::as_const(planRows)) {
        // A plan row whose pair has no project rows is set to 0.
        if (!writeSums(update, row.id, figures.value(row.pair), &error)) return RollUpOutcome{.error = error};
        ++out.planRowsWritten;
    }
    return out;
}

} // namespace vartash::credits
