/*
 * Selects the lines of one pair of heading codes, spreads each amount over six columns and sums
 * what was given and settled. run() turns the criteria into a condition through linesOf(), reads
 * the lines once, and for each builds a report row and a write-back row side by side. It writes
 * nothing to the database itself: the write-backs are returned to the caller. The pair is carried
 * through as the index of its given column in kAmountColumns, with the settled column right after
 * it, so the order of that list is part of the arithmetic here.
 */
#include "expenses/petty_cash/petty_cash_rules.h"

#include "common/amount.h"
#include "common/fixed_title.h"
#include "common/heading_code.h"
#include "common/money_arithmetic.h"
#include "db/condition.h"
#include "db/dialect.h"
#include "expenses/petty_cash/petty_cash_texts.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::expenses {

namespace {

// The six scratch columns, in the order of the headings they hold: 18, 19, 12, 13, 14, 15.
const QStringList kAmountColumns = {QStringLiteral("t_p"), QStringLiteral("p_p"),         QStringLiteral("a_h"),
                                    QStringLiteral("h_g"), QStringLiteral("atbar_ablag"), QStringLiteral("atbar")};

// The scratch column of a heading code, -1 for a code of none: 18 and 19 by the code's text, the others by value.
int amountColumn(const HeadingCode &code) {
    // Indexes 0 and 1 are the first two entries of kAmountColumns and must move with them.
    if (code.text == QLatin1String("18")) return 0;
    if (code.text == QLatin1String("19")) return 1;
    // The + 2 skips the columns of 18 and 19. Heading 14, for example, gives 14 - 12 + 2 = 4,
    // which is atbar_ablag.
    for (int heading = 12; heading <= 15; ++heading)
        if (code.value == heading) return heading - 12 + 2;
    return -1;
}

// Given and settled columns of a pair, as indexes into kAmountColumns.
int givenColumn(PettyCashPair pair) {
    // Just the given column is returned; the settled one is the next index, which run() reaches by
    // adding 1. On account is given in 4 and settled in 5.
    switch (pair) {
    case PettyCashPair::PettyCash:
        return 0;
    case PettyCashPair::Prepayment:
        return 2;
    case PettyCashPair::OnAccount:
        return 4;
    }
    return 0;
}

// A pair as the combo box names it, and its remaining as its printout names it.
struct PairNames {
    QString pair;
    QString remaining;
};

PairNames namesOf(PettyCashPair pair) {
    switch (pair) {
    case PettyCashPair::PettyCash:
        return {texts::kPairPettyCash, texts::kRemainingPettyCash};
    case PettyCashPair::Prepayment:
        return {texts::kPairPrepayment, texts::kRemainingPrepayment};
    case PettyCashPair::OnAccount:
        return {texts::kPairOnAccount, texts::kRemainingOnAccount};
    }
    return {};
}

db::Condition linesOf(const PettyCashCriteria &c) {
    using Op = db::Condition::Op;
    db::Condition where;
    // An empty criterion adds no condition, so with source, plan and project all empty the lines
    // are narrowed by date and heading code alone.
    if (!c.source.isEmpty()) where &= db::Condition::equals(QStringLiteral("manb"), c.source);
    if (!c.plan.isEmpty()) where &= db::Condition::equals(QStringLiteral("barname"), c.plan);
    if (!c.project.isEmpty()) where &= db::Condition::equals(QStringLiteral("proje"), c.project);
    where &= db::Condition::dateWithin(QStringLiteral("tarikh"), c.from, c.to);
    // The lower code of the pair is derived from its given column: column 0 means 18, 2 means 12
    // and 4 means 14. A prepayment therefore selects codes 12 to 13, both ends included.
    const int low = givenColumn(c.pair) == 0 ? 18 : givenColumn(c.pair) == 2 ? 12 : 14;
    where &= db::Condition::compare(QStringLiteral("cod"), Op::GreaterOrEqual, low);
    where &= db::Condition::compare(QStringLiteral("cod"), Op::LessOrEqual, low + 1);
    return where;
}

} // namespace

std::optional<PettyCashPair> pettyCashPairFromText(const QString &text) {
    // The box can be typed into: a pair typed on a Persian keyboard is the pair of the list.
    if (isTitle(text, texts::kPairPettyCash)) return PettyCashPair::PettyCash;
    if (isTitle(text, texts::kPairPrepayment)) return PettyCashPair::Prepayment;
    if (isTitle(text, texts::kPairOnAccount)) return PettyCashPair::OnAccount;
    return std::nullopt;
}

QString PettyCashRules::scopeText(const QString &sourceTitle, const QString &plan, const QString &project) {
    QString scope;
    // The pieces are joined without a separator, since the scope texts bring their own spaces.
    // With nothing given the result is empty, and run() can append it to the pair's name as it is.
    if (!sourceTitle.isEmpty()) scope += texts::kScopeSource + sourceTitle;
    if (!plan.isEmpty()) scope += texts::kScopePlan + plan;
    if (!project.isEmpty()) scope += texts::kScopeProject + project;
    return scope;
}

QString PettyCashRules::templateName(PettyCashPair pair) {
    switch (pair) {
    case PettyCashPair::PettyCash:
        return QStringLiteral("petty_cash");
    case PettyCashPair::Prepayment:
        return QStringLiteral("petty_cash_prepayment");
    case PettyCashPair::OnAccount:
        return QStringLiteral("petty_cash_on_account");
    }
    return {};
}

std::optional<PettyCashRun> PettyCashRules::run(const QSqlDatabase &db, const PettyCashCriteria &criteria,
                                                const ReportProgress &progress, QString *error) {
    const db::Dialect dialect = db::dialectOf(db);
    const auto q = [dialect](const char *name) { return db::quoteIdentifier(dialect, QString::fromLatin1(name)); };
    const QStringList shown = {QStringLiteral("proje"),    QStringLiteral("onvan_proje"), QStringLiteral("onvan_manb"),
                               QStringLiteral("t_havale"), QStringLiteral("havala"),      QStringLiteral("riz_fasl"),
                               QStringLiteral("tarikh"),   QStringLiteral("sharh")};
    // The result is read by position: ID is 0, cod 1, mablag 2, the eight shown columns 3 to 10
    // and the county 11. A column added before the county shifts the indexes used in the loop
    // below.
    QStringList selected = {q("ID"), q("cod"), q("mablag")};
    for (const QString &column : shown) selected << db::quoteIdentifier(dialect, column);
    // The county comes from the project list; a correlated look-up keeps one row per line even if a project code
    // were listed twice.
    selected << QStringLiteral("(SELECT MAX(p.%1) FROM %2 p WHERE p.%3 = z.%4%5)")
                    .arg(q("shahrstan"), q("list_proje"), q("cod_proje"), q("proje"), db::binaryCollation(dialect));
    const db::Condition where = linesOf(criteria);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Lines entered at the same time_sabt are ordered by ID, so that repeated runs list them
    // alike. The clause here and the values bound below come from the same condition and dialect
    // and have to stay matched.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 z%3 ORDER BY %4, %5")
                            .arg(selected.join(QStringLiteral(", ")), q("zir_form_sabt_hazina"),
                                 where.whereClause(dialect), q("time_sabt"), q("ID"));
    if (!db::execBound(query, sql, where.values(dialect), error)) return std::nullopt;

    // These names must follow the order in which the loop fills a row: the shown columns, the
    // county as t, the six amounts, then ID.
    QStringList columns = shown;
    columns << QStringLiteral("t") << kAmountColumns << QStringLiteral("ID");
    PettyCashRun result{report::ReportDataset(columns), 0, 0, 0, {}};
    AmountSum given, settled;
    const int givenAt = givenColumn(criteria.pair);
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        const int column = amountColumn(HeadingCode::fromVariant(query.value(1)));
        const qint64 amount = amountFromVariant(query.value(2));
        QVariantList row;
        for (int i = 0; i < shown.size(); ++i) row << query.value(3 + i);
        const QVariant county = query.value(3 + int(shown.size()));
        row << county;
        absorption::WriteBackRow write{db::Condition::equals(QStringLiteral("ID"), id),
                                       {{QStringLiteral("t"), county}}};
        // Every listed line gets all six columns, so that no earlier run's figure stays beside this one's.
        for (int i = 0; i < kAmountColumns.size(); ++i) {
            // A code without a column gives -1, which matches no index, so such a line is still
            // listed but with six zeros. It also enters neither sum below, because givenAt is 0, 2
            // or 4.
            const qint64 value = i == column ? amount : 0;
            row << value;
            write.values.append({kAmountColumns.at(i), absorption::storedAmount(value)});
        }
        row << id;
        if (column == givenAt) given.add(amount);
        if (column == givenAt + 1) settled.add(amount);
        result.rows.addRow(row);
        result.writes.append(write);
    }
    // next() returns false at the end of the rows and also when reading fails. Without this test a
    // broken read would pass as a complete but shorter list with smaller sums.
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    const PairNames names = namesOf(criteria.pair);
    const QString source = names.pair + scopeText(criteria.sourceTitle, criteria.plan, criteria.project);
    // Subtracted on the wide sums, ahead of the 64-bit check, so that the range test sees the true
    // difference. Settling more than was given is allowed: 100 given and 130 settled leave -30.
    const AmountSum remaining = AmountSum(given.wide()).subtract(settled.wide());
    for (const auto &[figure, sum] : {std::pair{texts::kGivenSum, given}, std::pair{texts::kSettledSum, settled},
                                      std::pair{names.remaining, remaining}}) {
        // The figures are tested in the order given, settled, remaining, and the first that does
        // not fit is the one named in the error. The dereferences after the loop rely on all three
        // having passed.
        if (sum.fits()) continue;
        if (error) *error = amountOutOfRangeText(figure, source, sum);
        return std::nullopt;
    }
    result.given = *given.value();
    result.settled = *settled.value();
    result.remaining = *remaining.value();
    // The callback may be empty. It is called once, after all lines are read, with the row count
    // as both done and total.
    if (progress) progress(result.rows.rowCount(), result.rows.rowCount());
    return result;
}

} // namespace vartash::expenses
