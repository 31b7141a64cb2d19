/*
 * Works out each county's credit and its payments over the year and three date ranges, stores them
 * in shahr and lays them out for the print. run reads counties, credit and payments under one
 * snapshot, releases it, and joins the sums to the counties by the matched form of their names.
 * Three refusals follow in turn, for sums past 64 bits, for figures wider than their column and
 * for the print's own arithmetic, and the table is written only when none applies. printRefusals
 * and printRows both go through printOrder, so the check covers the same counties as the print.
 */
#include "reports/counties/monthly_absorption_rules.h"

#include "common/amount.h"
#include "common/persian_date.h"
#include "reports/absorption/line_figures.h"
#include "common/refusal_text.h"
#include "db/column_contents.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace vartash::reports {

namespace {

using absorption::Measure;

const QString kContractual = QStringLiteral("10200");
const QString kTrust = QStringLiteral("10300");

} // namespace

std::optional<DateRange> MonthlyAbsorptionRules::previousMonth(const QString &date) {
    if (!checkPersianDate(date).ok()) return std::nullopt;
    // Year and month are cut out by position, so this relies on the check above admitting only the
    // yy/mm/dd form.
    int year = date.left(2).toInt();
    int month = date.mid(3, 2).toInt() - 1;
    // The first month steps back into the year before. Adding 99 modulo 100 is minus one without
    // going negative: 93/01/15 gives 92/12, and 00/01/15 gives 99/12.
    if (month == 0) {
        month = 12;
        year = (year + 99) % 100;
    }
    const QString yy = QStringLiteral("%1").arg(year, 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    // The leap rule that sets the twelfth month's last day needs the full year, so the two digits
    // are widened first. The day needs no padding below, as a Persian month has 29 to 31 days.
    const int last = persianDaysInMonth(fourDigitYear(year), month);
    return DateRange{yy + QLatin1Char('/') + mm + QStringLiteral("/01"),
                     yy + QLatin1Char('/') + mm + QLatin1Char('/') + QString::number(last)};
}

std::array<DateRange, 3> MonthlyAbsorptionRules::defaultRanges(const QString &dateOfDay) {
    std::array<DateRange, 3> ranges;
    QString from = dateOfDay;
    // Newest month first: 93/05/20 gives 93/04, then 93/03, then 93/02.
    for (DateRange &range : ranges) {
        const auto month = previousMonth(from);
        // A fresh array is returned, so a failure never leaves some ranges filled and others
        // empty.
        if (!month) return {};
        range = *month;
        from = month->from;
    }
    return ranges;
}

std::optional<QVector<CountyMonthly>> MonthlyAbsorptionRules::run(const QSqlDatabase &db,
                                                                  const std::array<DateRange, 3> &ranges,
                                                                  const ReportProgress &progress, QString *error,
                                                                  QString *notice) {
    // All figures from one snapshot, which ends before the write.
    CountySnapshot snapshot(db);
    if (!snapshot.ok()) {
        *error = snapshot.error();
        return std::nullopt;
    }
    // This points into the snapshot object and is read until the end of run, so the object has to
    // outlive its release() below.
    const QVector<CountyRow> *counties = &snapshot.counties();
    QList<absorption::Key> creditPast;
    // The two credit columns come back as separate sums for each shahrstan. Keys whose sum passes
    // 64 bits are gathered in creditPast, to be named later together with those of the payments.
    const auto creditSums =
        projectCredit(db, {QStringLiteral("shahrstan")}, {QStringLiteral("atbar2"), QStringLiteral("atbar3")},
                      db::Condition(), error, &creditPast);
    if (!creditSums) return std::nullopt;

    // The year and the three ranges in one pass, each range its own measure.
    absorption::AbsorptionRequest lines;
    lines.keyColumns = {QStringLiteral("giranda")};
    // One IN test a line rather than two equalities: the same lines, tested for less on each of the year's lines.
    lines.lines = db::Condition::in(QStringLiteral("riz_fasl"), {kContractual, kTrust});
    // The place in this list is the index read back into paidOf: 0 is the year, 1 to 3 are the
    // ranges. Putting a measure in front would shift every figure.
    lines.measures = {Measure::paid(PaidVariant::A)};
    for (const DateRange &range : ranges)
        lines.measures << Measure::paid(PaidVariant::A).within({range.from, range.to});
    lines.lineIdentities = false;
    const absorption::AbsorptionResult paid = absorption::computeAbsorption(db, lines);
    // Overflowed keys do not end the run here, so that one refusal can name all the counties
    // concerned. A failure without such keys does end it.
    if (!paid.ok() && paid.overflowedKeys().isEmpty()) {
        *error = paid.error();
        return std::nullopt;
    }
    snapshot.release();

    // The counties in the order the print lists them (by code), each by its place in the table.
    QList<qsizetype> order(counties->size());
    std::iota(order.begin(), order.end(), 0);
    // Codes are compared as numbers, so 9 comes before 10, which a text comparison would reverse.
    // The sort is stable: counties with equal codes keep the order of the table.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return amountFromVariant(counties->at(a).code) < amountFromVariant(counties->at(b).code);
    });

    // Sums past 64 bits, of every county in print order (a name no county has last, as its rows first spell it),
    // before anything is written. A county is found by its name's matched form, whatever letters its rows hold.
    QList<RefusedKey> past64;
    QHash<QString, QString> pastNames; // matched form -> as first spelt
    QSet<QString> creditPastNames, paidPastNames;
    for (const absorption::Key &key : creditPast) {
        pastNames.insert(db::nameAsMatched(key.text(0)), key.text(0));
        creditPastNames.insert(db::nameAsMatched(key.text(0)));
    }
    for (const absorption::Key &key : paid.overflowedKeys()) {
        // QHash::insert replaces an existing value, so a name already entered from the credit is
        // skipped to keep its spelling.
        if (!pastNames.contains(db::nameAsMatched(key.text(0))))
            pastNames.insert(db::nameAsMatched(key.text(0)), key.text(0));
        paidPastNames.insert(db::nameAsMatched(key.text(0)));
    }
    const auto countyKey = [](const CountyRow &county) {
        return RefusedKey{
            {{QStringLiteral("کد"), county.code.toString()}, {QStringLiteral("نام شهرستان"), county.name}}, {}};
    };
    const auto figuresOf = [&](const QString &matched) {
        QStringList figures;
        if (creditPastNames.contains(matched)) figures << QStringLiteral("اعتبار پیمانی+ امانی");
        if (paidPastNames.contains(matched)) figures << QStringLiteral("پرداختی پیمانی+ امانی");
        return figures;
    };
    // Only the standing row of a name is listed, and the name is then taken out of pastNames. What
    // remains after the loop matches no standing county and is refused by its name alone.
    for (qsizetype i : std::as_const(order))
        if (const QString matched = db::nameAsMatched(counties->at(i).name);
            counties->at(i).stands && pastNames.contains(matched)) {
            RefusedKey key = countyKey(counties->at(i));
            key.figures = figuresOf(matched);
            addRefused(past64, key);
            pastNames.remove(matched);
        }
    QStringList unnamed = pastNames.values();
    // A QHash gives its values in no fixed order; sorting keeps the message the same from run to
    // run.
    std::sort(unnamed.begin(), unnamed.end());
    for (const QString &name : std::as_const(unnamed))
        addRefused(past64, {{{QStringLiteral("نام شهرستان"), name}}, figuresOf(db::nameAsMatched(name))});

    // Each county's credit and payments gathered under its name's matched form, added exactly.
    QHash<QString, std::array<AmountSum, 2>> creditOf;
    // Different spellings can share one matched form, so sums that each fit may pass 64 bits once
    // joined: 6e18 and 6e18 make 12e18, above the limit of about 9.22e18. The county loop below
    // finds these with fits().
    for (auto it = creditSums->cbegin(); it != creditSums->cend(); ++it) {
        std::array<AmountSum, 2> &sums = creditOf[db::nameAsMatched(it.key().at(0))];
        sums[0].add(it.value().value(0));
        sums[1].add(it.value().value(1));
    }
    QHash<QString, std::array<AmountSum, 4>> paidOf; // the year, then each range
    for (auto it = paid.byKey().cbegin(); it != paid.byKey().cend(); ++it) {
        // A payment line without a giranda belongs to no county, so its sums are left out.
        if (it.key().isNull(0)) continue;
        std::array<AmountSum, 4> &sums = paidOf[db::nameAsMatched(it.key().text(0))];
        for (int m = 0; m < 4; ++m) sums[size_t(m)].add(it.value().measures.value(m).paid().jam_pardakht());
    }

    QVector<CountyMonthly> result;
    QList<FigureWrite> writes;
    // The loop runs even when past64 already has entries, so that sums which pass 64 bits only
    // after joining are named in the same refusal.
    for (qsizetype i = 0; i < counties->size(); ++i) {
        CountyMonthly c;
        c.county = counties->at(i);
        // A later row of a name takes nothing: the rows of the name are the standing row's.
        const QString matched = db::nameAsMatched(c.county.name);
        // A name without credit or payment rows gets default-made sums from value(), so the county
        // is still written, with zeros.
        const std::array<AmountSum, 2> sums = c.county.stands ? creditOf.value(matched) : std::array<AmountSum, 2>{};
        const AmountSum credit = AmountSum(sums[0]).add(sums[1].wide());
        const std::array<AmountSum, 4> paidSums = c.county.stands ? paidOf.value(matched) : std::array<AmountSum, 4>{};
        RefusedKey past = countyKey(c.county);
        if (!credit.fits()) past.figures << figureAt(QStringLiteral("اعتبار پیمانی+ امانی"), credit.wide());
        // The year is looked at first, then the ranges, and only the first sum that does not fit
        // is reported, since all four share one caption.
        if (const auto wide =
                std::find_if(paidSums.cbegin(), paidSums.cend(), [](const AmountSum &sum) { return !sum.fits(); });
            wide != paidSums.cend())
            past.figures << figureAt(QStringLiteral("پرداختی پیمانی+ امانی"), wide->wide());
        if (!past.figures.isEmpty()) {
            addRefused(past64, past);
            // The county goes into neither result nor writes, which keeps the two lists in step.
            // The refusal after the loop is certain by now.
            continue;
        }
        c.credit = *credit.value();
        c.paid = *paidSums[0].value();
        for (int r = 0; r < 3; ++r) c.inRange[size_t(r)] = *paidSums[size_t(r + 1)].value();
        result.append(c);
        writes.append({c.county.id,
                       {{QStringLiteral("fasl_10100"), plainAmount(c.credit)},
                        {QStringLiteral("fasl_10200"), plainAmount(c.paid)},
                        {QStringLiteral("fasl_10300"), plainAmount(c.inRange[0])},
                        {QStringLiteral("fasl_20100"), plainAmount(c.inRange[1])},
                        {QStringLiteral("fasl_30100"), plainAmount(c.inRange[2])}}});
        if (progress) progress(i + 1, counties->size());
    }
    if (!past64.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, past64);
        return std::nullopt;
    }
    // A figure wider than its column, then a percentage or a total of the print past 64 bits: every county named.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("fasl_10100"), QStringLiteral("اعتبار پیمانی+ امانی")},
        {QStringLiteral("fasl_10200"), QStringLiteral("پرداختی پیمانی+ امانی")},
        {QStringLiteral("fasl_10300"), QStringLiteral("جذب 1 ماه")},
        {QStringLiteral("fasl_20100"), QStringLiteral("جذب2 ماه")},
        {QStringLiteral("fasl_30100"), QStringLiteral("جذب3 ماه")}};
    // No county was skipped if the run gets here, so index i means the same county in counties,
    // result and writes. That is what lets order, built over the counties, also order the writes.
    const QList<RefusedKey> wide = figuresPastColumns(
        QStringLiteral("shahr"), writes, captions, [&](qsizetype i) { return countyKey(result[i].county); }, order);
    if (!wide.isEmpty()) {
        *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    if (const QList<RefusedKey> print = printRefusals(result); !print.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, print);
        return std::nullopt;
    }
    if (!writeFigures(db, QStringLiteral("shahr"), writes, error)) return std::nullopt;
    // Set only after a successful write; a refused run leaves the caller's text as it was.
    if (notice) *notice = countiesTakenAsOne(*counties);
    return result;
}

QList<RefusedKey> MonthlyAbsorptionRules::printRefusals(const QVector<CountyMonthly> &counties) {
    // The remainder's percentage of a listed county, then the print's totals and their percentage, as the print
    // works them out: one past 64 bits would stop the print naming its formula.
    QList<RefusedKey> refused;
    // Without credit there is no percentage, and the test also keeps the division from a zero
    // divisor. The product is worked out wide: credit 1 against 10^17 paid gives about -10^19
    // percent, which 64 bits cannot hold.
    const auto percentFits = [](WideAmount credit, WideAmount paid) {
        return credit <= 0 || fitsIn64Bits((credit - paid) * 100 / credit);
    };
    std::array<AmountSum, 5> totals;
    for (const CountyMonthly &c : printOrder(counties)) {
        if (!percentFits(c.credit, c.paid))
            refused << RefusedKey{
                {{QStringLiteral("کد"), c.county.code.toString()}, {QStringLiteral("نام شهرستان"), c.county.name}},
                {QStringLiteral("درصد مانده")}};
        totals[0].add(c.credit);
        totals[1].add(c.paid);
        for (size_t r = 0; r < 3; ++r) totals[r + 2].add(c.inRange[r]);
    }
    RefusedKey summary{{{QString(), QStringLiteral("جمع")}}, {}};
    const std::array<QString, 5> captions = {QStringLiteral("اعتبار پیمانی+ امانی"),
                                             QStringLiteral("پرداختی پیمانی+ امانی"), QStringLiteral("جذب 1 ماه"),
                                             QStringLiteral("جذب2 ماه"), QStringLiteral("جذب3 ماه")};
    for (size_t i = 0; i < totals.size(); ++i)
        if (!totals[i].fits()) summary.figures << captions[i];
    // Each figure is worked out from the ones before it, so the remainder is tested only when all
    // sums fit, and the percentage only when the remainder fits. The totals line thus names the
    // first cause and not what follows from it.
    if (summary.figures.isEmpty()) {
        if (!AmountSum(totals[0].wide()).subtract(totals[1].wide()).fits())
            summary.figures << QStringLiteral("مانده");
        else if (!percentFits(totals[0].wide(), totals[1].wide()))
            summary.figures << QStringLiteral("درصد مانده");
    }
    if (!summary.figures.isEmpty()) refused << summary;
    return refused;
}

QVector<CountyMonthly> MonthlyAbsorptionRules::printOrder(const QVector<CountyMonthly> &counties) {
    QVector<CountyMonthly> listed;
    // A county with payments but no credit is missing from the print and its totals, though run
    // still writes its figures to the table.
    for (const CountyMonthly &c : counties)
        if (c.credit > 0) listed.append(c);
    std::stable_sort(listed.begin(), listed.end(), [](const CountyMonthly &a, const CountyMonthly &b) {
        return amountFromVariant(a.county.code) < amountFromVariant(b.county.code);
    });
    return listed;
}

report::ReportDataset MonthlyAbsorptionRules::printRows(const QVector<CountyMonthly> &counties) {
    const QVector<CountyMonthly> listed = printOrder(counties);
    report::ReportDataset rows({QStringLiteral("cod"), QStringLiteral("Shahr"), QStringLiteral("fasl_10100"),
                                QStringLiteral("fasl_10200"), QStringLiteral("fasl_10300"),
                                QStringLiteral("fasl_20100"), QStringLiteral("fasl_30100")});
    // The values have to follow the order of the column names above.
    for (const CountyMonthly &c : listed)
        rows.addRow(
            QVariantList{c.county.code, c.county.name, c.credit, c.paid, c.inRange[0], c.inRange[1], c.inRange[2]});
    return rows;
}

} // namespace vartash::reports
