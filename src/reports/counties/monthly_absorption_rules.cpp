#include "reports/counties/monthly_absorption_rules.h"

#include "common/amount.h"
#include "common/persian_date.h"
#include "reports/absorption/line_figures.h"
#include "reports/checked_figure.h"

#include <QHash>

#include <algorithm>

namespace vartash::reports {

namespace {

using absorption::Measure;

const QString kContractual = QStringLiteral("10200");
const QString kTrust = QStringLiteral("10300");

} // namespace

std::optional<DateRange> MonthlyAbsorptionRules::previousMonth(const QString &date) {
    if (!checkPersianDate(date).ok()) return std::nullopt;
    int year = date.left(2).toInt();
    int month = date.mid(3, 2).toInt() - 1;
    if (month == 0) {
        month = 12;
        year = (year + 99) % 100;
    }
    const QString yy = QStringLiteral("%1").arg(year, 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    const int last = persianDaysInMonth(fourDigitYear(year), month);
    return DateRange{yy + QLatin1Char('/') + mm + QStringLiteral("/01"),
                     yy + QLatin1Char('/') + mm + QLatin1Char('/') + QString::number(last)};
}

std::array<DateRange, 3> MonthlyAbsorptionRules::defaultRanges(const QString &dateOfDay) {
    std::array<DateRange, 3> ranges;
    QString from = dateOfDay;
    for (DateRange &range : ranges) {
        const auto month = previousMonth(from);
        if (!month) return {};
        range = *month;
        from = month->from;
    }
    return ranges;
}

std::optional<QVector<CountyMonthly>> MonthlyAbsorptionRules::run(const QSqlDatabase &db,
                                                                  const std::array<DateRange, 3> &ranges,
                                                                  const ReportProgress &progress, QString *error) {
    // All figures from one snapshot, which ends before the write.
    CountySnapshot snapshot(db);
    if (!snapshot.ok()) {
        *error = snapshot.error();
        return std::nullopt;
    }
    const QVector<CountyRow> *counties = &snapshot.counties();
    const auto creditSums = projectCredit(db, {QStringLiteral("shahrstan")},
                                          {QStringLiteral("atbar2"), QStringLiteral("atbar3")}, db::Condition(), error);
    if (!creditSums) return std::nullopt;

    // The year and the three ranges in one pass, each range its own measure.
    absorption::AbsorptionRequest lines;
    lines.keyColumns = {QStringLiteral("giranda")};
    // One IN test a line rather than two equalities: the same lines, tested for less on each of the year's lines.
    lines.lines = db::Condition::in(QStringLiteral("riz_fasl"), {kContractual, kTrust});
    lines.measures = {Measure::paid(PaidVariant::A)};
    for (const DateRange &range : ranges)
        lines.measures << Measure::paid(PaidVariant::A).within({range.from, range.to});
    lines.lineIdentities = false;
    const absorption::AbsorptionResult paid = absorption::computeAbsorption(db, lines);
    if (!paid.ok()) {
        *error = paid.error();
        return std::nullopt;
    }
    snapshot.release();

    QVector<CountyMonthly> result;
    QList<FigureWrite> writes;
    for (qsizetype i = 0; i < counties->size(); ++i) {
        CountyMonthly c;
        c.county = counties->at(i);
        const QVector<qint64> sums = creditSums->value({c.county.name}, QVector<qint64>(2, 0));
        const auto credit = checkedFigure(AmountSum(sums[0]).add(sums[1]), u"اعتبار پیمانی+ امانی",
                                          QStringLiteral("شهرستان %1").arg(c.county.name), error);
        if (!credit) return std::nullopt; // before anything is written
        c.credit = *credit;
        const absorption::KeyFigures &figures = paid.at(absorption::Key{c.county.name});
        c.paid = figures.measures.value(0).paid().jam_pardakht();
        for (int r = 0; r < 3; ++r) c.inRange[size_t(r)] = figures.measures.value(r + 1).paid().jam_pardakht();
        result.append(c);
        writes.append({c.county.id,
                       {{QStringLiteral("fasl_10100"), plainAmount(c.credit)},
                        {QStringLiteral("fasl_10200"), plainAmount(c.paid)},
                        {QStringLiteral("fasl_10300"), plainAmount(c.inRange[0])},
                        {QStringLiteral("fasl_20100"), plainAmount(c.inRange[1])},
                        {QStringLiteral("fasl_30100"), plainAmount(c.inRange[2])}}});
        if (progress) progress(i + 1, counties->size());
    }
    if (!writeFigures(db, QStringLiteral("shahr"), writes, error)) return std::nullopt;
    return result;
}

report::ReportDataset MonthlyAbsorptionRules::printRows(const QVector<CountyMonthly> &counties) {
    QVector<CountyMonthly> listed;
    for (const CountyMonthly &c : counties)
        if (c.credit > 0) listed.append(c);
    std::stable_sort(listed.begin(), listed.end(), [](const CountyMonthly &a, const CountyMonthly &b) {
        return amountFromVariant(a.county.code) < amountFromVariant(b.county.code);
    });
    report::ReportDataset rows({QStringLiteral("cod"), QStringLiteral("Shahr"), QStringLiteral("fasl_10100"),
                                QStringLiteral("fasl_10200"), QStringLiteral("fasl_10300"),
                                QStringLiteral("fasl_20100"), QStringLiteral("fasl_30100")});
    for (const CountyMonthly &c : listed)
        rows.addRow(
            QVariantList{c.county.code, c.county.name, c.credit, c.paid, c.inRange[0], c.inRange[1], c.inRange[2]});
    return rows;
}

} // namespace vartash::reports
