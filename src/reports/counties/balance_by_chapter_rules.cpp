#include "reports/counties/balance_by_chapter_rules.h"

#include "common/amount.h"
#include "reports/absorption/line_figures.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace vartash::reports {

namespace {

// The credit columns of a base: the row total first, then the seven chapter columns.
QStringList baseColumns(BalanceBase base) {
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

// Rounds paid × 100 / credit to the nearest whole number, halves away from zero, as a whole-number format does.
qint64 roundedPercent(qint64 paid, qint64 credit) {
    __extension__ typedef __int128 Wide;
    const Wide n = Wide(paid) * 100 * 2;
    const Wide d = Wide(credit) * 2;
    Wide q = n / d;
    const Wide r = n % d;
    if (r != 0 && (r < 0 ? -r : r) * 2 >= (d < 0 ? -d : d)) q += ((n < 0) != (d < 0)) ? -1 : 1;
    return qint64(q);
}

} // namespace

const QList<BalanceChapter> &balanceChapters() {
    static const QList<BalanceChapter> chapters = {{QStringLiteral("10200"), 2}, {QStringLiteral("10300"), 3},
                                                   {QStringLiteral("20100"), 4}, {QStringLiteral("30100"), 5},
                                                   {QStringLiteral("60100"), 8}, {QStringLiteral("70100"), 9},
                                                   {QStringLiteral("70200"), 10}};
    return chapters;
}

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

std::optional<QVector<CountyBalance>> BalanceByChapterRules::runChapters(const QSqlDatabase &db, BalanceBase base,
                                                                         const std::optional<QString> &source,
                                                                         const ReportProgress &progress,
                                                                         QString *error) {
    // All figures from one snapshot, which ends before the write.
    CountySnapshot snapshot(db);
    if (!snapshot.ok()) {
        *error = snapshot.error();
        return std::nullopt;
    }
    const QVector<CountyRow> *counties = &snapshot.counties();

    const auto paid = paidTotals(db, {QStringLiteral("giranda"), QStringLiteral("riz_fasl")},
                                 source ? db::Condition::equals(QStringLiteral("manb"), *source) : db::Condition(),
                                 countyRepresentativeVariants(), error);
    if (!paid) return std::nullopt;
    QHash<FigureKey, QVector<qint64>> credit;
    const QStringList columns = baseColumns(base);
    if (!columns.isEmpty()) {
        const auto sums =
            projectCredit(db, {QStringLiteral("shahrstan")}, columns,
                          source ? db::Condition::equals(QStringLiteral("cod_manb"), *source) : db::Condition(), error);
        if (!sums) return std::nullopt;
        credit = *sums;
    }

    // Paid per county (every line, with or without a chapter) and per county and chapter.
    QHash<QString, qint64> paidWhole;
    QHash<QStringList, qint64> paidChapter;
    for (auto it = paid->cbegin(); it != paid->cend(); ++it) {
        if (it.key().isNull(0)) continue;
        paidWhole[it.key().text(0)] += it.value();
        if (!it.key().isNull(1)) paidChapter[{it.key().text(0), it.key().text(1)}] += it.value();
    }

    snapshot.release();
    QVector<CountyBalance> result;
    QList<FigureWrite> writes;
    const QVector<qint64> zeros(columns.size(), 0);
    for (qsizetype i = 0; i < counties->size(); ++i) {
        const CountyRow &county = counties->at(i);
        const QVector<qint64> sums = credit.value({county.name}, zeros);
        CountyBalance balance;
        balance.county = county;
        balance.jam = (columns.isEmpty() ? 0 : sums[0]) - paidWhole.value(county.name);
        FigureWrite write{county.id, {{QStringLiteral("jam"), plainAmount(balance.jam)}}};
        for (qsizetype c = 0; c < balanceChapters().size(); ++c) {
            const BalanceChapter &chapter = balanceChapters().at(c);
            const qint64 value = (columns.isEmpty() ? 0 : sums[c + 1]) - paidChapter.value({county.name, chapter.code});
            balance.chapters.append(value);
            write.values.append({QStringLiteral("fasl_") + chapter.code, plainAmount(value)});
        }
        result.append(balance);
        writes.append(write);
        if (progress) progress(i + 1, counties->size());
    }
    if (!writeFigures(db, QStringLiteral("shahr"), writes, error)) return std::nullopt;
    return result;
}

report::ReportDataset BalanceByChapterRules::chapterRows(const QVector<CountyBalance> &counties) {
    QStringList columns{QStringLiteral("Cod"), QStringLiteral("Shahr"), QStringLiteral("jam")};
    for (const BalanceChapter &chapter : balanceChapters()) columns << QStringLiteral("fasl_") + chapter.code;
    report::ReportDataset rows(columns);
    for (const CountyBalance &c : counties) {
        QVariantList values{c.county.code, c.county.name, c.jam};
        for (qint64 v : c.chapters) values << v;
        rows.addRow(values);
    }
    return rows;
}

std::optional<QVector<CountyOverall>>
BalanceByChapterRules::runOverall(const QSqlDatabase &db, const ReportProgress &progress, QString *error) {
    // All figures from one snapshot, which ends before the write.
    CountySnapshot snapshot(db);
    if (!snapshot.ok()) {
        *error = snapshot.error();
        return std::nullopt;
    }
    const QVector<CountyRow> *counties = &snapshot.counties();

    LineRequest lines;
    lines.keyColumns = {QStringLiteral("giranda"), QStringLiteral("manb")};
    lines.variants = countyRepresentativeVariants();
    const auto paid = paidByKey(db, lines, error);
    if (!paid) return std::nullopt;
    const auto credit = projectCredit(db, {QStringLiteral("shahrstan"), QStringLiteral("cod_manb")},
                                      {QStringLiteral("jam_atabr")}, db::Condition(), error);
    if (!credit) return std::nullopt;

    QHash<QString, qint64> provincialCredit;
    for (auto it = credit->cbegin(); it != credit->cend(); ++it)
        if (provincialSources().contains(it.key().at(1))) provincialCredit[it.key().at(0)] += it.value()[0];
    QHash<QString, qint64> paidProvincial, paidOther, paidNational;
    for (auto it = paid->cbegin(); it != paid->cend(); ++it) {
        const QString &code = it.key().at(1);
        const qint64 total = it.value().jam_pardakht();
        if (provincialSources().contains(code))
            paidProvincial[it.key().at(0)] += total;
        else if (otherSources().contains(code))
            paidOther[it.key().at(0)] += total;
        else if (nationalSources().contains(code))
            paidNational[it.key().at(0)] += total;
    }

    snapshot.release();
    QVector<CountyOverall> result;
    QList<FigureWrite> writes;
    for (qsizetype i = 0; i < counties->size(); ++i) {
        CountyOverall c;
        c.county = counties->at(i);
        c.provincialCredit = provincialCredit.value(c.county.name);
        c.paidProvincial = paidProvincial.value(c.county.name);
        c.paidOther = paidOther.value(c.county.name);
        c.paidNational = paidNational.value(c.county.name);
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
    if (!writeFigures(db, QStringLiteral("shahr"), writes, error)) return std::nullopt;
    return result;
}

QString BalanceByChapterRules::absorptionText(qint64 paid, qint64 credit) {
    if (credit == 0) return {};
    return QStringLiteral("% ") + QString::number(roundedPercent(paid, credit));
}

QString BalanceByChapterRules::shareText(qint64 credit, qint64 mojodi) {
    if (mojodi == 0) return {};
    return QString::number(double(credit) * 10000.0 / double(mojodi), 'g', 15);
}

OverallPrint BalanceByChapterRules::overallPrint(const QVector<CountyOverall> &counties) {
    QVector<CountyOverall> listed;
    qint64 mojodi = 0;
    for (const CountyOverall &c : counties) {
        if (c.provincialCredit <= 0) continue;
        listed.append(c);
        mojodi += c.provincialCredit * 100;
    }
    // By group number, counties without one first, table order kept within a group.
    std::stable_sort(listed.begin(), listed.end(), [](const CountyOverall &a, const CountyOverall &b) {
        return a.county.group.value_or(std::numeric_limits<qint64>::min()) <
               b.county.group.value_or(std::numeric_limits<qint64>::min());
    });

    OverallPrint print;
    print.rows = report::ReportDataset({QStringLiteral("goroh"), QStringLiteral("onvan_goroh"),
                                        QStringLiteral("credit"), QStringLiteral("share"), QStringLiteral("paid"),
                                        QStringLiteral("pct_provincial"), QStringLiteral("pct_other"),
                                        QStringLiteral("pct_national"), QStringLiteral("pct_total")});
    qint64 allCredit = 0, allProvincial = 0, allOther = 0, allNational = 0;
    for (qsizetype i = 0; i < listed.size();) {
        qsizetype end = i;
        qint64 credit = 0, provincial = 0, other = 0, national = 0;
        while (end < listed.size() && listed[end].county.group == listed[i].county.group) {
            credit += listed[end].provincialCredit;
            provincial += listed[end].paidProvincial;
            other += listed[end].paidOther;
            national += listed[end].paidNational;
            ++end;
        }
        const CountyRow &last = listed[end - 1].county; // a group's line shows its last county's title
        print.rows.addRow(QVariantList{
            last.group ? QVariant(*last.group) : QVariant(), last.groupTitle, credit, shareText(credit, mojodi),
            provincial + other + national, absorptionText(provincial, credit), absorptionText(other, credit),
            absorptionText(national, credit), absorptionText(provincial + other + national, credit)});
        allCredit += credit;
        allProvincial += provincial;
        allOther += other;
        allNational += national;
        i = end;
    }
    print.parameters = {
        {QStringLiteral("mojodi"), mojodi},
        {QStringLiteral("total_credit"), allCredit},
        {QStringLiteral("total_paid"), allProvincial + allOther + allNational},
        {QStringLiteral("total_pct_provincial"), absorptionText(allProvincial, allCredit)},
        {QStringLiteral("total_pct_other"), absorptionText(allOther, allCredit)},
        {QStringLiteral("total_pct_national"), absorptionText(allNational, allCredit)},
        {QStringLiteral("total_pct_total"), absorptionText(allProvincial + allOther + allNational, allCredit)}};
    return print;
}

} // namespace vartash::reports
