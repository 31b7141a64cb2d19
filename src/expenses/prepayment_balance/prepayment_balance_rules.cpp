/*
 * Computes prepayment balances from expense lines and, separately, inserts the contract rows that
 * the lines call for. The balance run reads the contract rows, then line figures keyed by number,
 * source and plan, folds these into the groups the selection asks for, and looks each contract up
 * by the same kind of key. It stores nothing itself: the caller receives the updates and the print
 * rows together, after the range checks have passed. The creation path compares lines with
 * contract rows as text and inserts the difference. Neither path keeps state between calls.
 */
#include "expenses/prepayment_balance/prepayment_balance_rules.h"

#include "common/money_arithmetic.h"
#include "db/condition.h"
#include "db/transaction.h"
#include "expenses/prepayment_balance/prepayment_balance_texts.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>

namespace vartash::expenses {

namespace {

using absorption::Key;

// Lines that carry a contract number: every text above the empty one, which is the same as "not empty" but lets
// the database walk the contract-number index instead of every line (a null bound would select nothing).
db::Condition withContractNumber() {
    return db::Condition::compare(QStringLiteral("gharardad"), db::Condition::Op::Greater, QStringLiteral(""));
}

// This order serves three places that must agree: the columns selected, the values put into a
// contract's `printed`, and the headings of the print's dataset. The contract table spells its
// number `garardad`, the expense lines `gharardad`.
const QStringList kPrintedColumns = {QStringLiteral("barname"),       QStringLiteral("proje"),
                                     QStringLiteral("onvan_proje"),   QStringLiteral("garardad"),
                                     QStringLiteral("onvan_sharkat"), QStringLiteral("onvan_manb")};

// The group a contract's balance is summed over: its number, then its source and plan when the run asks for them.
struct Grouping {
    bool bySource = false;
    bool byPlan = false;

    // Line figures and contract rows must both build their keys here, or the lookup finds nothing.
    // Number 12, source 1 and plan 3 give ("12", "1", "3") with both flags set, ("12", "3") with
    // the plan alone and ("12") with neither.
    Key key(const QVariant &number, const QVariant &source, const QVariant &plan) const {
        QStringList parts{number.toString()};
        if (bySource) parts << source.toString();
        if (byPlan) parts << plan.toString();
        return Key(parts);
    }
    // A group as a message names it: "قرارداد 12، منبع 1، طرح 3".
    QString describe(const Key &key) const {
        QString text = QStringLiteral("قرارداد %1").arg(key.text(0));
        // Part 0 is the number. The plan stands at part 2 behind a source but at part 1 without
        // one, so the index advances only when a source was written.
        int part = 1;
        if (bySource) text += QStringLiteral("، منبع %1").arg(key.text(part++));
        if (byPlan) text += QStringLiteral("، طرح %1").arg(key.text(part));
        return text;
    }
};

// With both criteria empty the condition stays as constructed and adds no restriction. The same
// selection narrows the contracts and the lines.
db::Condition selectionOf(const PrepaymentSelection &s, const QString &sourceColumn) {
    db::Condition where;
    if (!s.source.isEmpty()) where &= db::Condition::equals(sourceColumn, s.source);
    if (!s.plan.isEmpty()) where &= db::Condition::equals(QStringLiteral("barname"), s.plan);
    return where;
}

// Turns null into an empty text, so that null and empty values compare and hash alike in the keys
// built from it.
QString textOf(const QVariant &value) {
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// Contract rows that share a group key all receive the whole balance of that group; it is not
// divided among them. With no criterion, two rows of contract 12 whose lines sum to 150 both carry
// 150.
std::optional<PrepaymentRun> PrepaymentBalanceRules::run(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                                         const PrepaymentSelection &selection,
                                                         const ReportProgress &progress, QString *error) {
    // `ID` addresses the row when balances are written back and `manb` feeds the group key;
    // neither is printed.
    QStringList columns = {QStringLiteral("ID"), QStringLiteral("manb")};
    columns << kPrintedColumns;
    const db::Select select{.table = QStringLiteral("gharardadha"),
                            .columns = columns,
                            .where = selectionOf(selection, QStringLiteral("manb")),
                            .orderBy = {QStringLiteral("ID")}};
    const std::optional<QList<QSqlRecord>> rows = select.records(contracts, error);
    if (!rows) return std::nullopt;

    // The lines of every contract number at once, split by source and plan; each contract then takes its groups.
    absorption::AbsorptionRequest request;
    // The order fixes the key positions read below: 0 is the number, 1 the source, 2 the plan.
    // Moving a column here means changing those indexes, the null tests and the overflow names as
    // well.
    request.keyColumns = {QStringLiteral("gharardad"), QStringLiteral("manb"), QStringLiteral("barname")};
    request.lines = withContractNumber() && selectionOf(selection, QStringLiteral("manb"));
    absorption::Measure measure = absorption::Measure::codes(prepaymentBalanceRule());
    measure.categoryCount = PrepaymentCategoryCount;
    request.measures = {measure};
    request.lineIdentities = false;
    const absorption::AbsorptionResult figures = absorption::computeAbsorption(perYear, request);
    if (!figures.ok()) {
        // A group past 64 bits is named by its contract number and plan, as the printout's columns show them.
        if (error)
            *error = figures.overflowedKeys().isEmpty()
                         ? figures.error()
                         : figures.overflowRefusal({texts::kPrepaymentContract, QString(), texts::kPrepaymentPlan});
        return std::nullopt;
    }
    // A criterion that is given also becomes part of the group key; one left empty merges its
    // values under the contract number.
    const Grouping grouping{!selection.source.isEmpty(), !selection.plan.isEmpty()};
    // Added in 128 bits over the groups of a contract; each balance and their total is held to 64 bits below.
    struct WideBalance {
        AmountSum priorYears;
        AmountSum current;
    };
    QHash<Key, WideBalance> wide;
    for (auto it = figures.byKey().cbegin(); it != figures.byKey().cend(); ++it) {
        const Key &lineKey = it.key();
        // A null source or plan equals no contract's value, the empty text included.
        if ((grouping.bySource && lineKey.isNull(1)) || (grouping.byPlan && lineKey.isNull(2))) continue;
        // Several line keys can fold into one group. Without criteria, 100 under 12/1/3 and 50
        // under 12/2/3 both land in group 12, which then holds 150.
        const auto key = grouping.key(lineKey.text(0), lineKey.text(1), lineKey.text(2));
        const absorption::MeasureFigures &m = it.value().measures.at(0);
        WideBalance &sum = wide[key];
        sum.priorYears.add(m.category(PriorYearsPrepayment));
        sum.current.add(m.category(CurrentPrepayment));
    }
    QHash<Key, PrepaymentBalance> balances;
    for (auto it = wide.cbegin(); it != wide.cend(); ++it) {
        const AmountSum &prior = it.value().priorYears, &current = it.value().current;
        // Two balances that fit can still have a total that does not: 5e18 and 5e18 make 1e19,
        // past the 64-bit limit of about 9.22e18. The total is therefore formed wide and tested as
        // a third figure.
        const AmountSum total = AmountSum(prior.wide()).add(current.wide());
        const QString source = grouping.describe(it.key());
        for (const auto &[figure, sum] :
             {std::pair{texts::kPrepaymentPriorYears, prior}, std::pair{texts::kPrepaymentCurrent, current},
              std::pair{texts::kPrepaymentTotal, total}}) {
            if (sum.fits()) continue;
            if (error) *error = amountOutOfRangeText(figure, source, sum);
            return std::nullopt;
        }
        // The loop above returned on a sum that does not fit, so both value() calls hold a number
        // here.
        balances.insert(it.key(), PrepaymentBalance{*prior.value(), *current.value()});
    }

    PrepaymentRun run;
    const qint64 total = rows->size();
    qint64 done = 0;
    for (const QSqlRecord &row : *rows) {
        // A contract whose group has no lines takes the default balance that QHash::value returns
        // for a missing key.
        ContractBalance contract;
        contract.id = row.value(QStringLiteral("ID")).toLongLong();
        contract.garardad = textOf(row.value(QStringLiteral("garardad")));
        contract.barname = textOf(row.value(QStringLiteral("barname")));
        contract.proje = textOf(row.value(QStringLiteral("proje")));
        // A contract without a number has no lines: no line of an empty number is read.
        if (!contract.garardad.isEmpty())
            contract.balance = balances.value(
                grouping.key(contract.garardad, textOf(row.value(QStringLiteral("manb"))), contract.barname));
        for (const QString &column : kPrintedColumns) contract.printed << row.value(column);
        // Every balance kept fits 64 bits with its total (checked above).
        const qint64 both = *contract.balance.total().value();
        // Appended in the order `t`, `t2`, `t3`, matching the three headings added to the print's
        // columns below.
        contract.printed << contract.balance.priorYears << contract.balance.current << both;
        // Also queued for a row without lines, so that a figure stored by an earlier run does not
        // survive in it.
        run.writes.append({db::Condition::equals(QStringLiteral("ID"), contract.id),
                           {{QStringLiteral("t"), absorption::storedAmount(contract.balance.priorYears)},
                            {QStringLiteral("t2"), absorption::storedAmount(contract.balance.current)},
                            {QStringLiteral("t3"), absorption::storedAmount(both)}}});
        run.contracts.append(contract);
        // Reports after every 64 rows and after the last: 130 rows report at 64, 128 and 130. The
        // counter moves only when a callback was given, since && stops before it otherwise.
        if (progress && (++done % 64 == 0 || done == total)) progress(done, total);
    }

    // One printed row per contract number: the last of its rows in the order number, plan, project.
    QList<const ContractBalance *> shown;
    // Keeps pointers into `run.contracts`, so that list must not grow or be reordered while
    // `shown` is in use. A row with 100 from prior years and -100 current totals 0 and is left out
    // of the print, though its two balances are still written.
    for (const ContractBalance &c : run.contracts)
        if (c.balance.total().wide() != 0 && !c.garardad.isEmpty()) shown << &c;
    // Brings equal numbers together, which the neighbour test below relies on. The comparison is
    // by text, so "10" comes before "9"; rows equal in all three fields keep their table order.
    std::stable_sort(shown.begin(), shown.end(), [](const ContractBalance *a, const ContractBalance *b) {
        return std::tie(a->garardad, a->barname, a->proje) < std::tie(b->garardad, b->barname, b->proje);
    });
    QStringList printedColumns = kPrintedColumns;
    printedColumns << QStringLiteral("t") << QStringLiteral("t2") << QStringLiteral("t3");
    run.printed = report::ReportDataset(printedColumns);
    std::array<AmountSum, 3> totals; // the print's totals line: prior years, current, both
    // A row is printed when the next one has another number or there is none: for 12, 12, 15 the
    // second and third rows are taken. The end test comes first, as it keeps at(i + 1) within the
    // list. The totals add the printed rows alone, so a balance shared by several rows of one
    // number counts once.
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (i + 1 == shown.size() || shown.at(i + 1)->garardad != shown.at(i)->garardad) {
            run.printed.addRow(shown.at(i)->printed);
            const PrepaymentBalance &balance = shown.at(i)->balance;
            totals[0].add(balance.priorYears);
            totals[1].add(balance.current);
            totals[2].add(balance.total().wide());
        }
    // What the totals line adds up is checked before the window writes anything.
    for (const auto &[figure, sum] :
         {std::pair{texts::kPrepaymentPriorYears, totals[0]}, std::pair{texts::kPrepaymentCurrent, totals[1]},
          std::pair{texts::kPrepaymentTotal, totals[2]}}) {
        if (sum.fits()) continue;
        if (error) *error = amountOutOfRangeText(figure, texts::kPrepaymentTotalsLine, sum);
        // Returning here drops the prepared writes too, so a totals line out of range leaves the
        // contract table as it was.
        return std::nullopt;
    }
    return run;
}

// Collects everything to insert before it opens the transaction, so a failed read ends without a
// write.
int PrepaymentBalanceRules::createMissingContracts(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                                   QString *error) {
    // The number's column differs between the two tables and is passed in; the other three names
    // are common to both. The order of the parts must stay the same for both uses.
    const auto keyOf = [](const QSqlRecord &r, const char *number) {
        return QStringList{textOf(r.value(QString::fromLatin1(number))), textOf(r.value(QStringLiteral("proje"))),
                           textOf(r.value(QStringLiteral("barname"))), textOf(r.value(QStringLiteral("manb")))};
    };
    const db::Select existing{.table = QStringLiteral("gharardadha"),
                              .columns = {QStringLiteral("garardad"), QStringLiteral("proje"),
                                          QStringLiteral("barname"), QStringLiteral("manb")}};
    const std::optional<QList<QSqlRecord>> have = existing.records(contracts, error);
    if (!have) return -1;
    QSet<QStringList> known;
    for (const QSqlRecord &r : *have) known.insert(keyOf(r, "garardad"));

    // Read in `ID` order, so the titles of a new contract row come from the earliest line that
    // carries its key.
    const db::Select lines{.table = QStringLiteral("zir_form_sabt_hazina"),
                           .columns = {QStringLiteral("gharardad"), QStringLiteral("proje"),
                                       QStringLiteral("onvan_proje"), QStringLiteral("barname"),
                                       QStringLiteral("onvan_barname"), QStringLiteral("manb"),
                                       QStringLiteral("onvan_manb")},
                           .where = withContractNumber(),
                           .orderBy = {QStringLiteral("ID")}};
    QSqlQuery query(perYear);
    query.setForwardOnly(true);
    if (!lines.exec(perYear, query, error)) return -1;
    QList<QList<QPair<QString, QVariant>>> created;
    while (query.next()) {
        const QSqlRecord r = query.record();
        const QStringList key = keyOf(r, "gharardad");
        if (known.contains(key)) continue;
        known.insert(key);
        created.append({{QStringLiteral("manb"), r.value(QStringLiteral("manb"))},
                        {QStringLiteral("onvan_manb"), r.value(QStringLiteral("onvan_manb"))},
                        {QStringLiteral("barname"), r.value(QStringLiteral("barname"))},
                        {QStringLiteral("onvan_barname"), r.value(QStringLiteral("onvan_barname"))},
                        {QStringLiteral("proje"), r.value(QStringLiteral("proje"))},
                        {QStringLiteral("onvan_proje"), r.value(QStringLiteral("onvan_proje"))},
                        {QStringLiteral("garardad"), r.value(QStringLiteral("gharardad"))}});
    }
    // next() returns false at the end of the rows and on a failure alike; without this test a
    // broken read would pass as a complete one.
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return -1;
    }
    if (created.isEmpty()) return 0;
    db::Transaction transaction(contracts);
    if (!transaction.isActive()) {
        if (error) *error = transaction.error();
        return -1;
    }
    for (const auto &values : created)
        // The lines' codes as they are stored: the next run knows its contracts by them.
        if (db::insertRow(contracts, QStringLiteral("gharardadha"), values, error, db::WriteValues::AsStored) < 0)
            return -1;
    if (!transaction.commit()) {
        if (error) *error = transaction.error();
        return -1;
    }
    return int(created.size());
}

} // namespace vartash::expenses
