/*
 * Computes two county balances, stores them in the `shahr` table and shapes them for print. Both
 * runs read credit and payments in one snapshot, fold them by the matched form of the county name,
 * check the figures against 64 bits and the column widths, and only then write. runChapters gives
 * base less paid, in total and per chapter, and chapterRows turns it into rows; runOverall splits
 * payments by kind of source, and overallPrint groups them. The runs share several `fasl_`
 * columns, so those hold the figures of whichever run wrote last.
 */
#include "reports/counties/balance_by_chapter_rules.h"

#include "common/amount.h"
#include "reports/absorption/line_figures.h"
#include "common/refusal_text.h"
#include "db/column_contents.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <tuple>
#include <limits>

namespace vartash::reports {

namespace {

// A county as the balance prints name it: its code under "رديف" and its name under "شهرستان".
RefusedKey balanceCountyKey(const CountyRow &county) {
    return {{{QStringLiteral("رديف"), county.code.toString()}, {QStringLiteral("شهرستان"), county.name}}, {}};
}

// The counties whose sums passed the 64-bit range, in table order as the prints list them, each with the figures
// (`figures`: caption and the keys, whose first part is the county name, matched as a name); names no county has
// come last, each as its rows first spell it.
QList<RefusedKey> countiesPast(const QVector<CountyRow> &counties,
                               const QList<QPair<QString, QList<absorption::Key>>> &figures) {
    QList<RefusedKey> refused;
    QSet<QString> named;
    // Gives each caption at most once for a county, even when several of its keys (one per chapter
    // or source, say) passed the range.
    const auto figuresOf = [&](const QString &matched) {
        QStringList of;
        for (const auto &[caption, keys] : figures)
            if (std::any_of(keys.cbegin(), keys.cend(),
                            [&](const absorption::Key &k) { return db::nameAsMatched(k.text(0)) == matched; }))
                of << caption;
        return of;
    };
    for (const CountyRow &county : counties) {
        const QString matched = db::nameAsMatched(county.name);
        // A name held by several rows is reported once, on the first of them in table order.
        if (const QStringList of = figuresOf(matched); !of.isEmpty() && !named.contains(matched)) {
            refused << RefusedKey{balanceCountyKey(county).parts, of};
            named << matched;
        }
    }
    // Looks at the paid keys before the credit keys when the caller lists them so; the first
    // spelling met stands for the name.
    QMap<QString, QString> rest; // spelt as first met, by its matched form
    for (const auto &[caption, keys] : figures)
        for (const absorption::Key &key : keys)
            if (const QString matched = db::nameAsMatched(key.text(0));
                !named.contains(matched) && !rest.contains(matched))
                rest.insert(matched, key.text(0));
    // The map orders by matched form, but the message shows the spellings, so these are sorted
    // again as they will be read.
    QStringList spelt = rest.values();
    std::sort(spelt.begin(), spelt.end());
    for (const QString &name : std::as_const(spelt))
        refused << RefusedKey{{{QStringLiteral("شهرستان"), name}}, figuresOf(db::nameAsMatched(name))};
    return refused;
}

// The credit columns of a base: the row total first, then the seven chapter columns.
QStringList baseColumns(BalanceBase base) {
    // Callers rely on this order: index 0 is the row total and index c + 1 belongs to chapter c.
    // For Credit the list is jam_atabr, atbar2, atbar3, atbar4, atbar5, atbar8, atbar9, atbar10.
    // None gives an empty list, which callers take as a base of zero.
    QString total, prefix;
    switch (base) {
    case BalanceBase::Credit:
        total = QStringLiteral("jam_atabr");
        prefix = QStringLiteral("atbar");
        break;
    case BalanceBase::Allocation:
        total = QStringLiteral("jam_tajhsis");
        prefix = QStringLiteral("takhsis");
        break;
    case BalanceBase::Received:
        total = QStringLiteral("jam_daryafti");
        prefix = QStringLiteral("daryafti");
        break;
    case BalanceBase::None:
        return {};
    }
    QStringList columns{total};
    for (const BalanceChapter &chapter : balanceChapters()) columns << prefix + QString::number(chapter.slot);
    return columns;
}

// Rounds paid × 100 / credit to the nearest whole number, halves away from zero, as a whole-number format does;
// exact in 128 bits, kept there (a percentage of a tiny credit passes 64 bits).
WideAmount roundedPercent(qint64 paid, qint64 credit) {
    // The credit must not be 0; absorptionText returns before calling in that case. Paid 1 of
    // credit 8 gives 100 / 8 = 12 with remainder 4, and 4 × 2 reaches 8, so the result is 13.
    const WideAmount n = WideAmount(paid) * 100;
    const WideAmount d = credit;
    WideAmount q = n / d;
    const WideAmount r = n % d;
    // The sign is taken from the operands because the quotient may be 0: paid -1 of credit 200
    // gives quotient 0 and remainder -100, which must round to -1.
    if (r != 0 && (r < 0 ? -r : r) * 2 >= (d < 0 ? -d : d)) q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
}

// The paid amounts of one county by source kind, added exactly.
struct KindPaid {
    AmountSum provincial, other, national;
};

} // namespace

// The order here is the order of the credit columns, of CountyBalance::chapters and of the printed
// columns. The code completes a `fasl_` column name, while the slot completes the name of a credit
// column; the slots skip 6 and 7, so they can't be derived from the position.
const QList<BalanceChapter> &balanceChapters() {
    static const QList<BalanceChapter> chapters = {{QStringLiteral("10200"), 2}, {QStringLiteral("10300"), 3},
                                                   {QStringLiteral("20100"), 4}, {QStringLiteral("30100"), 5},
                                                   {QStringLiteral("60100"), 8}, {QStringLiteral("70100"), 9},
                                                   {QStringLiteral("70200"), 10}};
    return chapters;
}

// This list and the two below share no code, so the order in which runOverall tests them does not
// matter. A code added to two lists would count only in the first one tested.
const QStringList &BalanceByChapterRules::provincialSources() {
    static const QStringList codes = {QStringLiteral("1"),  QStringLiteral("47"), QStringLiteral("50"),
                                      QStringLiteral("51"), QStringLiteral("53"), QStringLiteral("54"),
                                      QStringLiteral("55")};
    return codes;
}

const QStringList &BalanceByChapterRules::otherSources() {
    static const QStringList codes = {QStringLiteral("38"), QStringLiteral("46")};
    return codes;
}

const QStringList &BalanceByChapterRules::nationalSources() {
    static const QStringList codes = {QStringLiteral("2"), QStringLiteral("52")};
    return codes;
}

// `error` must point to a string, since failures assign to it directly; `notice` may be null and
// `progress` empty. Without a source the conditions stay empty and all sources count.
std::optional<QVector<CountyBalance>> BalanceByChapterRules::runChapters(const QSqlDatabase &db, BalanceBase base,
                                                                         const std::optional<QString> &source,
                                                                         const ReportProgress &progress, QString *error,
                                                                         QString *notice) {
    // All figures from one snapshot, which ends before the write.
    CountySnapshot snapshot(db);
    if (!snapshot.ok()) {
        *error = snapshot.error();
        return std::nullopt;
    }
    // Not a copy: the list is still read after release() below, so the snapshot object has to stay
    // in scope until the end.
    const QVector<CountyRow> *counties = &snapshot.counties();

    QList<absorption::Key> paidPast, creditPast; // counties whose sums pass the 64-bit range
    const auto paid = paidTotals(db, {QStringLiteral("giranda"), QStringLiteral("riz_fasl")},
                                 source ? db::Condition::equals(QStringLiteral("manb"), *source) : db::Condition(),
                                 countyRepresentativeVariants(), error, &paidPast);
    if (!paid) return std::nullopt;
    QHash<FigureKey, QVector<qint64>> credit;
    const QStringList columns = baseColumns(base);
    // For a base of None no credit is read, and each remainder becomes 0 less what was paid.
    if (!columns.isEmpty()) {
        const auto sums = projectCredit(
            db, {QStringLiteral("shahrstan")}, columns,
            source ? db::Condition::equals(QStringLiteral("cod_manb"), *source) : db::Condition(), error, &creditPast);
        if (!sums) return std::nullopt;
        credit = *sums;
    }
    // Tested only after both reads, so that one message can name a county's paid and credit
    // figures together.
    if (!paidPast.isEmpty() || !creditPast.isEmpty()) {
        *error = refusalText(
            RefusedBecause::Past64Bits,
            countiesPast(*counties, {{QStringLiteral("پرداختی"), paidPast}, {QStringLiteral("اعتبار"), creditPast}}));
        return std::nullopt;
    }

    // Paid per county (every line, with or without a chapter) and per county and chapter, added exactly; a county by
    // its name's matched form, whatever letters each line's copy of it holds.
    QHash<QString, AmountSum> paidWhole;
    QHash<QStringList, AmountSum> paidChapter;
    for (auto it = paid->cbegin(); it != paid->cend(); ++it) {
        // A line without a county belongs to no row of the balance and is left out.
        if (it.key().isNull(0)) continue;
        const QString county = db::nameAsMatched(it.key().text(0));
        paidWhole[county].add(it.value());
        // A payment without a chapter counts in the county's total only, as does one whose chapter
        // is not among the seven. The chapter remainders therefore need not add up to the total
        // remainder.
        if (!it.key().isNull(1)) paidChapter[{county, it.key().text(1)}].add(it.value());
    }
    // The credit of each county the same way, its rows' sums added exactly.
    QHash<QString, QVector<AmountSum>> creditOf;
    for (auto it = credit.cbegin(); it != credit.cend(); ++it) {
        QVector<AmountSum> &sums = creditOf[db::nameAsMatched(it.key().at(0))];
        // Does nothing when a second spelling of the same county arrives, so the sums already
        // gathered are kept and added to.
        sums.resize(columns.size());
        for (qsizetype c = 0; c < columns.size(); ++c) sums[c].add(it.value().value(c));
    }

    snapshot.release();
    QVector<CountyBalance> result;
    QList<FigureWrite> writes;
    QList<RefusedKey> past64;
    // Maps each written column to its printed heading, so that a figure too wide for its column is
    // reported under the name the reader knows. The chapter entries are filled in the loop below.
    QHash<QString, QString> captions = {{QStringLiteral("jam"), QStringLiteral("مانده در كل")}};
    for (qsizetype i = 0; i < counties->size(); ++i) {
        const CountyRow &county = counties->at(i);
        // A later row of a name takes nothing: the rows of the name are the standing row's.
        const QString matched = db::nameAsMatched(county.name);
        // The default is a list of zeros of full length, so sums[0] and sums[c + 1] exist even for
        // a county without credit rows. With no columns the list is empty, and the code below then
        // does not index it.
        const QVector<AmountSum> sums = county.stands ? creditOf.value(matched, QVector<AmountSum>(columns.size()))
                                                      : QVector<AmountSum>(columns.size());
        // Generic because the two maps have different keys: a name for the whole county, a name
        // and chapter for the other.
        const auto paidOf = [&](const auto &paid, const auto &key) {
            return county.stands ? paid.value(key) : AmountSum();
        };
        CountyBalance balance;
        balance.county = county;
        // Each remainder (base less paid) as the print heads it; those past 64 bits, of every county, stop the run
        // before any write.
        RefusedKey refused = balanceCountyKey(county);
        // The 0 returned for a figure that does not fit is only a filler: the same call marks the
        // county as refused, and the run then stops before the write.
        const auto held = [&](const AmountSum &sum, const QString &figure) -> qint64 {
            if (const std::optional<qint64> value = sum.value()) return *value;
            refused.figures << figureAt(figure, sum.wide());
            return 0;
        };
        // With a credit of 1000 and 250 paid the remainder is 750. The paid sum is passed in its
        // wide form because, folded over several spellings and chapters, it may pass 64 bits while
        // the remainder still fits.
        balance.jam =
            held(AmountSum(columns.isEmpty() ? AmountSum() : sums[0]).subtract(paidOf(paidWhole, matched).wide()),
                 QStringLiteral("مانده در كل"));
        FigureWrite write{county.id, {{QStringLiteral("jam"), plainAmount(balance.jam)}}};
        for (qsizetype c = 0; c < balanceChapters().size(); ++c) {
            const BalanceChapter &chapter = balanceChapters().at(c);
            const QString figure = QStringLiteral("مانده فصل %1").arg(chapter.code);
            // Shifted by one because sums[0] is the row total.
            const qint64 value = held(AmountSum(columns.isEmpty() ? AmountSum() : sums[c + 1])
                                          .subtract(paidOf(paidChapter, QStringList{matched, chapter.code}).wide()),
                                      figure);
            captions.insert(QStringLiteral("fasl_") + chapter.code, figure);
            balance.chapters.append(value);
            write.values.append({QStringLiteral("fasl_") + chapter.code, plainAmount(value)});
        }
        if (!refused.figures.isEmpty()) addRefused(past64, refused);
        // Appended even for a refused county: `result` and `writes` must keep the same indexes,
        // since the width check below finds the county of a write through result[i].
        result.append(balance);
        writes.append(write);
        if (progress) progress(i + 1, counties->size());
    }
    if (!past64.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, past64);
        return std::nullopt;
    }
    const QList<RefusedKey> wide = figuresPastColumns(QStringLiteral("shahr"), writes, captions,
                                                      [&](qsizetype i) { return balanceCountyKey(result[i].county); });
    if (!wide.isEmpty()) {
        *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    // The print's totals line adds up every county's remainders, before anything is written.
    AmountSum totalJam;
    // Remainders that fit one by one can still overflow when added over the counties, so the
    // totals need a check of their own.
    QVector<AmountSum> totalChapters(balanceChapters().size());
    for (const CountyBalance &balance : std::as_const(result)) {
        totalJam.add(balance.jam);
        for (qsizetype c = 0; c < balance.chapters.size(); ++c) totalChapters[c].add(balance.chapters[c]);
    }
    RefusedKey totals{{{QString(), QStringLiteral("جمع")}}, {}};
    if (!totalJam.fits()) totals.figures << figureAt(QStringLiteral("مانده در كل"), totalJam.wide());
    for (qsizetype c = 0; c < totalChapters.size(); ++c)
        if (!totalChapters[c].fits())
            totals.figures << figureAt(QStringLiteral("مانده فصل %1").arg(balanceChapters().at(c).code),
                                       totalChapters[c].wide());
    if (!totals.figures.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, {totals});
        return std::nullopt;
    }
    // The refusals above all return before this line, so a refused run leaves the table as it was.
    if (!writeFigures(db, QStringLiteral("shahr"), writes, error)) return std::nullopt;
    if (notice) *notice = countiesTakenAsOne(*counties);
    return result;
}

report::ReportDataset BalanceByChapterRules::chapterRows(const QVector<CountyBalance> &counties) {
    QStringList columns{QStringLiteral("Cod"), QStringLiteral("Shahr"), QStringLiteral("jam")};
    for (const BalanceChapter &chapter : balanceChapters()) columns << QStringLiteral("fasl_") + chapter.code;
    report::ReportDataset rows(columns);
    for (const CountyBalance &c : counties) {
        if (!c.county.stands) continue; // its name printed once, on the standing row
        // The values follow the order of the columns declared above: code, name, total, then the
        // chapters as balanceChapters() lists them.
        QVariantList values{c.county.code, c.county.name, c.jam};
        for (qint64 v : c.chapters) values << v;
        rows.addRow(values);
    }
    return rows;
}

std::optional<QVector<CountyOverall>> BalanceByChapterRules::runOverall(const QSqlDatabase &db,
                                                                        const ReportProgress &progress, QString *error,
                                                                        QString *notice) {
    // All figures from one snapshot, which ends before the write.
    CountySnapshot snapshot(db);
    if (!snapshot.ok()) {
        *error = snapshot.error();
        return std::nullopt;
    }
    const QVector<CountyRow> *counties = &snapshot.counties();

    // The source is part of the key, not a filter, because each payment is sorted into its kind by
    // that code further down.
    LineRequest lines;
    lines.keyColumns = {QStringLiteral("giranda"), QStringLiteral("manb")};
    lines.variants = countyRepresentativeVariants();
    QList<absorption::Key> paidPast, creditPast; // county and source keys whose sums pass the 64-bit range
    const auto paid = paidByKey(db, lines, error, &paidPast);
    if (!paid) return std::nullopt;
    const auto credit = projectCredit(db, {QStringLiteral("shahrstan"), QStringLiteral("cod_manb")},
                                      {QStringLiteral("jam_atabr")}, db::Condition(), error, &creditPast);
    if (!credit) return std::nullopt;
    if (!paidPast.isEmpty() || !creditPast.isEmpty()) {
        *error = refusalText(
            RefusedBecause::Past64Bits,
            countiesPast(*counties, {{QStringLiteral("پرداختی"), paidPast}, {QStringLiteral("اعتبار"), creditPast}}));
        return std::nullopt;
    }

    // Per county, by its name's matched form, added exactly: its provincial credit and what it paid by source kind.
    QHash<QString, AmountSum> provincialCredit;
    // Credit of other sources is read but skipped, so percentages later compare every kind of
    // payment with provincial credit alone.
    for (auto it = credit->cbegin(); it != credit->cend(); ++it)
        if (provincialSources().contains(it.key().at(1)))
            provincialCredit[db::nameAsMatched(it.key().at(0))].add(it.value()[0]);
    QHash<QString, KindPaid> paidByKind;
    for (auto it = paid->cbegin(); it != paid->cend(); ++it) {
        const QString &code = it.key().at(1);
        const qint64 total = it.value().jam_pardakht();
        // Several sources and spellings of one county fold into a single entry. A payment whose
        // source is in none of the three lists is added nowhere.
        KindPaid &kinds = paidByKind[db::nameAsMatched(it.key().at(0))];
        if (provincialSources().contains(code))
            kinds.provincial.add(total);
        else if (otherSources().contains(code))
            kinds.other.add(total);
        else if (nationalSources().contains(code))
            kinds.national.add(total);
    }

    snapshot.release();
    QVector<CountyOverall> result;
    QList<FigureWrite> writes;
    QList<RefusedKey> past64;
    for (qsizetype i = 0; i < counties->size(); ++i) {
        CountyOverall c;
        c.county = counties->at(i);
        // The four figures as the print heads them; those past 64 bits, of every county, stop the run before any
        // write.
        const QString matched = db::nameAsMatched(c.county.name);
        const KindPaid kinds = c.county.stands ? paidByKind.value(matched) : KindPaid();
        // Pairs each field of `c` with its exact sum and its heading, so one loop can check and
        // store them. The pointers lead into the local `c`, so the loop must run before `c` is
        // copied into the result.
        const std::array<std::tuple<qint64 *, AmountSum, QString>, 4> figures = {
            {{&c.provincialCredit, c.county.stands ? provincialCredit.value(matched) : AmountSum(),
              QStringLiteral("اعتبار")},
             {&c.paidProvincial, kinds.provincial, QStringLiteral("پرداختی استانی")},
             {&c.paidOther, kinds.other, QStringLiteral("پرداختی ساير")},
             {&c.paidNational, kinds.national, QStringLiteral("پرداختی ملي")}}};
        RefusedKey refused = balanceCountyKey(c.county);
        for (const auto &[into, sum, figure] : figures) {
            if (const std::optional<qint64> value = sum.value())
                *into = *value;
            else
                refused.figures << figureAt(figure, sum.wide());
        }
        if (!refused.figures.isEmpty()) addRefused(past64, refused);
        result.append(c);
        // Only the provincial group is ever chosen, so the credit of the other two groups is written as 0.
        writes.append({c.county.id,
                       {{QStringLiteral("fasl_10100"), plainAmount(c.provincialCredit)},
                        {QStringLiteral("fasl_10200"), plainAmount(0)},
                        {QStringLiteral("fasl_10300"), plainAmount(0)},
                        {QStringLiteral("fasl_20100"), plainAmount(c.paidProvincial)},
                        {QStringLiteral("fasl_30100"), plainAmount(c.paidOther)},
                        {QStringLiteral("fasl_60100"), plainAmount(c.paidNational)}}});
        if (progress) progress(i + 1, counties->size());
    }
    if (!past64.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, past64);
        return std::nullopt;
    }
    // The column names do not describe what this run stores in them: fasl_20100, for one, holds
    // provincial payments here and a chapter's remainder after runChapters. These captions must
    // stay in step with the writes built above.
    static const QHash<QString, QString> captions = {{QStringLiteral("fasl_10100"), QStringLiteral("اعتبار")},
                                                     {QStringLiteral("fasl_10200"), QStringLiteral("اعتبار ساير")},
                                                     {QStringLiteral("fasl_10300"), QStringLiteral("اعتبار ملي")},
                                                     {QStringLiteral("fasl_20100"), QStringLiteral("پرداختی استانی")},
                                                     {QStringLiteral("fasl_30100"), QStringLiteral("پرداختی ساير")},
                                                     {QStringLiteral("fasl_60100"), QStringLiteral("پرداختی ملي")}};
    const QList<RefusedKey> wide = figuresPastColumns(QStringLiteral("shahr"), writes, captions,
                                                      [&](qsizetype i) { return balanceCountyKey(result[i].county); });
    if (!wide.isEmpty()) {
        *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    // What the print adds up is checked too before anything is written.
    if (const OverallPrint print = overallPrint(result); !print.error.isEmpty()) {
        *error = print.error;
        return std::nullopt;
    }
    if (!writeFigures(db, QStringLiteral("shahr"), writes, error)) return std::nullopt;
    if (notice) *notice = countiesTakenAsOne(*counties);
    return result;
}

// Gives empty text for a credit of 0, where no percentage exists; paid 1 of credit 8 reads "% 13".
QString BalanceByChapterRules::absorptionText(qint64 paid, qint64 credit) {
    if (credit == 0) return {};
    return QStringLiteral("% ") + wideAmountText(roundedPercent(paid, credit));
}

// `mojodi` is the sum of the credits times 100, so the factor 10000 leaves a plain percentage. A
// credit of 30 out of 120 gives 300000 / 12000 = 25. Up to 15 significant digits are shown,
// without trailing zeros.
QString BalanceByChapterRules::shareText(qint64 credit, qint64 mojodi) {
    if (mojodi == 0) return {};
    return QString::number(double(credit) * 10000.0 / double(mojodi), 'g', 15);
}

OverallPrint BalanceByChapterRules::overallPrint(const QVector<CountyOverall> &counties) {
    // Every sum of the print is added exactly; one past 64 bits leaves the print with its refusal in `error` alone.
    OverallPrint print;
    QList<RefusedKey> past64; // every group line, then the totals line, whose figures the print cannot show
    // Drops whatever rows and parameters were already built, so a caller can tell a refused print
    // by its error and finds no partial figures in it.
    const auto refused = [&print, &past64] {
        print.error = refusalText(RefusedBecause::Past64Bits, past64);
        print.rows = report::ReportDataset();
        print.parameters.clear();
        return print;
    };
    const RefusedKey totalsLine{{{QString(), QStringLiteral("جمع")}}, {}};
    QVector<CountyOverall> listed;
    AmountSum mojodiSum;
    for (const CountyOverall &c : counties) {
        // A county without positive provincial credit is left out entirely: its payments are
        // missing from the group lines and from the totals as well.
        if (c.provincialCredit <= 0) continue;
        listed.append(c);
        mojodiSum.addProduct(c.provincialCredit, 100);
    }
    // Returns at once instead of collecting further refusals, because each group's share is
    // divided by this sum.
    if (!mojodiSum.fits()) {
        past64 << RefusedKey{
            totalsLine.parts,
            {figureAt(QStringLiteral("جمع اعتبار × 100 (مقسوم عليه درصد سهم اعتبار)"), mojodiSum.wide())}};
        return refused();
    }
    // When no county is listed this is 0, no row is added and the percentages of the totals come
    // out as empty text.
    const qint64 mojodi = *mojodiSum.value();
    // By group number, counties without one first, table order kept within a group.
    std::stable_sort(listed.begin(), listed.end(), [](const CountyOverall &a, const CountyOverall &b) {
        return a.county.group.value_or(std::numeric_limits<qint64>::min()) <
               b.county.group.value_or(std::numeric_limits<qint64>::min());
    });

    print.rows = report::ReportDataset({QStringLiteral("goroh"), QStringLiteral("onvan_goroh"),
                                        QStringLiteral("credit"), QStringLiteral("share"), QStringLiteral("paid"),
                                        QStringLiteral("pct_provincial"), QStringLiteral("pct_other"),
                                        QStringLiteral("pct_national"), QStringLiteral("pct_total")});
    AmountSum allCredit, allProvincial, allOther, allNational;
    // Each pass takes one run of equal group numbers, which the sort has made adjacent. The inner
    // loop accepts at least listed[i] itself, so `end` moves forward and listed[end - 1] exists.
    // Counties without a group form one run together.
    for (qsizetype i = 0; i < listed.size();) {
        qsizetype end = i;
        AmountSum credit, provincial, other, national;
        while (end < listed.size() && listed[end].county.group == listed[i].county.group) {
            credit.add(listed[end].provincialCredit);
            provincial.add(listed[end].paidProvincial);
            other.add(listed[end].paidOther);
            national.add(listed[end].paidNational);
            ++end;
        }
        const CountyRow &last = listed[end - 1].county; // a group's line shows its last county's title
        // Adds onto a copy, since the provincial sum is still printed by itself.
        const AmountSum paid = AmountSum(provincial).add(other.wide()).add(national.wide());
        // The group's line as printed: its number under "رديف", its title under "شهرستان".
        RefusedKey group{{{QStringLiteral("رديف"), last.group ? QString::number(*last.group) : QString()},
                          {QStringLiteral("شهرستان"), last.groupTitle}},
                         {}};
        // The paid total is checked besides its parts, because three sums that fit can still pass
        // 64 bits together.
        for (const auto &[figure, sum] : {std::pair<QString, const AmountSum &>{QStringLiteral("اعتبار"), credit},
                                          {QStringLiteral("پرداختی استانی"), provincial},
                                          {QStringLiteral("پرداختی ساير"), other},
                                          {QStringLiteral("پرداختی ملي"), national},
                                          {QStringLiteral("پرداختی"), paid}})
            if (!sum.fits()) group.figures << figureAt(figure, sum.wide());
        // Goes on to the next group so that the message can list the other groups that overflow
        // too.
        if (!group.figures.isEmpty()) {
            past64 << group;
            i = end;
            continue;
        }
        const qint64 c = *credit.value(), p = *provincial.value(), o = *other.value(), n = *national.value(),
                     all = *paid.value();
        // The percentages are rounded one by one and need not add up: with a credit of 8 and 1
        // paid of each kind, the parts read 13, 13 and 13 while the total reads 38.
        print.rows.addRow(QVariantList{last.group ? QVariant(*last.group) : QVariant(), last.groupTitle, c,
                                       shareText(c, mojodi), all, absorptionText(p, c), absorptionText(o, c),
                                       absorptionText(n, c), absorptionText(all, c)});
        allCredit.add(c);
        allProvincial.add(p);
        allOther.add(o);
        allNational.add(n);
        i = end;
    }
    // Stops before the totals are checked, because the refused groups were not added to them.
    if (!past64.isEmpty()) return refused();
    const AmountSum allPaid = AmountSum(allProvincial).add(allOther.wide()).add(allNational.wide());
    RefusedKey totals = totalsLine;
    for (const auto &[figure, sum] : {std::pair<QString, const AmountSum &>{QStringLiteral("اعتبار"), allCredit},
                                      {QStringLiteral("پرداختی استانی"), allProvincial},
                                      {QStringLiteral("پرداختی ساير"), allOther},
                                      {QStringLiteral("پرداختی ملي"), allNational},
                                      {QStringLiteral("پرداختی"), allPaid}})
        if (!sum.fits()) totals.figures << figureAt(figure, sum.wide());
    if (!totals.figures.isEmpty()) {
        past64 << totals;
        return refused();
    }
    // The overall percentages come from the summed amounts, not from the group percentages. Groups
    // with 50 paid of 100 and 30 of 300 give 80 of 400, which is 20, and not the average of 50 and
    // 10.
    const qint64 c = *allCredit.value(), all = *allPaid.value();
    print.parameters = {{QStringLiteral("mojodi"), mojodi},
                        {QStringLiteral("total_credit"), c},
                        {QStringLiteral("total_paid"), all},
                        {QStringLiteral("total_pct_provincial"), absorptionText(*allProvincial.value(), c)},
                        {QStringLiteral("total_pct_other"), absorptionText(*allOther.value(), c)},
                        {QStringLiteral("total_pct_national"), absorptionText(*allNational.value(), c)},
                        {QStringLiteral("total_pct_total"), absorptionText(all, c)}};
    return print;
}

} // namespace vartash::reports
