/*
 * Works out credit, allocation, received amount, payments by category and percent paid for the
 * listed sources, and stores them in table Manb. run() reads under one snapshot, joins the sums to
 * the sources by code, and writes only after three checks pass: sums within 64 bits, figures
 * within their columns, and the print's own totals. printRefusals() and printRows() both select
 * through printed(), so the check covers the same rows the print shows. The group narrows only
 * that last check; figures of sources outside it are written as well.
 */
#include "reports/absorption/source_representative_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "reports/absorption/line_figures.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>

namespace vartash::reports {

namespace {

// Heading codes that never count in this report, whatever the rule says.
db::Condition linesOfTheReport() {
    // The conditions are joined with AND, so a line counts only if its code differs from all
    // seven.
    db::Condition excluded;
    for (double code : {0.0, 40.0, 41.0, 42.0, 36.0, 47.0, 48.1})
        excluded &= db::Condition::notEquals(QStringLiteral("cod"), code);
    return excluded;
}

// The first two codes form the notified group and the third the other group; the provincial group
// is what remains. They are compared as text with the source's code.
const QString kNotified1 = QStringLiteral("520000");
const QString kNotified2 = QStringLiteral("40601067");
const QString kOther = QStringLiteral("90200200");

} // namespace

QString SourceRepresentativeRules::percentPaid(qint64 paid, qint64 allocation) {
    // An empty text means there is no percentage to show, and run() stores it as NULL. The test
    // also keeps a zero allocation from becoming a divisor. A payment of 50 from an allocation of
    // 200 goes on and is 25 percent.
    if (allocation <= 0 || paid <= 0) return {};
    // Stored at the precision it is printed with, so that the stored and the printed figure agree.
    return exactPercentText(paid, allocation);
}

std::optional<QVector<SourceFigures>> SourceRepresentativeRules::run(const QSqlDatabase &db, const ReportDates &dates,
                                                                     const ReportProgress &progress, QString *error,
                                                                     Group group) {
    // Every read sees the same data; the snapshot ends before the write-back opens its own transaction.
    std::optional<absorption::ReadSnapshot> snapshot(std::in_place, db);
    if (!snapshot->ok()) {
        if (error) *error = snapshot->error();
        return std::nullopt;
    }
    const auto listed = readSources(db, error);
    if (!listed) return std::nullopt;
    // Keeps the order of the source list. The writes are appended in the same order later, so one
    // index serves both lists.
    QVector<SourceFigures> sources;
    for (const SourceRow &row : *listed) {
        SourceFigures source;
        source.id = row.id;
        source.code = row.code;
        source.title = row.title;
        sources.append(source);
    }

    CreditRequest credit;
    credit.table = QStringLiteral("sabt_takhsis");
    credit.keyColumns = {QStringLiteral("cod_manb")};
    // The order of these columns fixes the meaning of sums[0], sums[1] and sums[2] further down.
    credit.amountColumns = {QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis"), QStringLiteral("jam_daryafti")};
    QList<absorption::Key> creditPast, paidPast; // sources whose sums pass the 64-bit range
    const auto credits = creditByKey(db, credit, error, &creditPast);
    if (!credits) return std::nullopt;

    LineRequest lines;
    lines.keyColumns = {QStringLiteral("manb")};
    lines.selection = linesOfTheReport();
    lines.variants = PaidVariant::A;
    // The date window limits the payments alone; the credit request above carries no dates.
    lines.dateWindow = dates.inForce();
    lines.from = dates.from;
    lines.to = dates.to;
    const auto paid = paidByKey(db, lines, error, &paidPast);
    if (!paid) return std::nullopt;
    snapshot.reset();

    // Sums past 64 bits: every source named, in code order as printed; sums of a code no source has last.
    if (!creditPast.isEmpty() || !paidPast.isEmpty()) {
        QList<RefusedKey> refused;
        // Names which of the two kinds of sum failed for a code, possibly both; an empty list
        // means neither did.
        const auto figuresOf = [&](const QString &code) {
            QStringList figures;
            if (creditPast.contains(absorption::Key{code})) figures << QStringLiteral("اعتبار يا تخصيص يا دريافتي");
            if (paidPast.contains(absorption::Key{code})) figures << QStringLiteral("پرداختي");
            return figures;
        };
        for (const SourceFigures &source : std::as_const(sources))
            if (const QStringList figures = figuresOf(source.code); !figures.isEmpty())
                addRefused(refused, {sourceKey(source).parts, figures});
        QStringList unlisted;
        // A code may stand in both lists, so it is added only if not yet noted; figuresOf() then
        // names both of its failures in one entry.
        for (const absorption::Key &key : creditPast + paidPast)
            if (std::none_of(sources.cbegin(), sources.cend(),
                             [&](const SourceFigures &s) { return s.code == key.text(0); }) &&
                !unlisted.contains(key.text(0)))
                unlisted << key.text(0);
        std::sort(unlisted.begin(), unlisted.end());
        for (const QString &code : std::as_const(unlisted))
            addRefused(refused, {{{QStringLiteral("كد"), code}}, figuresOf(code)});
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }

    QList<FigureWrite> writes;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        SourceFigures &source = sources[i];
        // A source without credit rows gets three zeros, so its columns are overwritten with 0 and
        // do not keep an earlier run's figures. Payments missing for a code likewise fall back to
        // a default PaidAmounts.
        const QVector<qint64> sums = credits->value({source.code}, QVector<qint64>(3, 0));
        source.atbar = sums[0];
        source.takhsis = sums[1];
        source.daryafti = sums[2];
        source.paid = paid->value({source.code});
        source.darsad = percentPaid(source.paid.jam_pardakht(), source.takhsis);
        writes.append({source.id,
                       {{QStringLiteral("atbar"), plainAmount(source.atbar)},
                        {QStringLiteral("takhsis"), plainAmount(source.takhsis)},
                        {QStringLiteral("daryafti"), plainAmount(source.daryafti)},
                        {QStringLiteral("t_p"), plainAmount(source.paid.t_p)},
                        {QStringLiteral("p_p"), plainAmount(source.paid.p_p)},
                        {QStringLiteral("a_h"), plainAmount(source.paid.a_h)},
                        {QStringLiteral("h_g"), plainAmount(source.paid.h_g)},
                        {QStringLiteral("jam_pardakht"), plainAmount(source.paid.jam_pardakht())},
                        {QStringLiteral("darsad"), source.darsad.isEmpty() ? QVariant() : QVariant(source.darsad)}}});
        // Counts sources computed, not rows written; the checks and the write still follow after
        // the last call.
        if (progress) progress(i + 1, sources.size());
    }
    // A figure wider than its column: every source named, in code order, before anything is written.
    const QHash<QString, QString> &captions = absorptionColumnCaptions();
    // The index handed back is a position in `writes`, which is also the position of the source it
    // belongs to.
    const QList<RefusedKey> wide = figuresPastColumns(QStringLiteral("Manb"), writes, captions,
                                                      [&](qsizetype i) { return sourceKey(sources[i]); });
    if (!wide.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    // Checked before the write, so a print that could not show its totals leaves the table
    // unchanged.
    if (const QList<RefusedKey> refused = printRefusals(sources, group); !refused.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }
    if (!writeFigures(db, QStringLiteral("Manb"), writes, error)) return std::nullopt;
    return sources;
}

// Identifies a source in a refusal by code and title. The figures are left empty for the caller to
// fill, or only the parts are taken.
RefusedKey SourceRepresentativeRules::sourceKey(const SourceFigures &source) {
    return {{{QStringLiteral("كد"), source.code}, {QStringLiteral("منابع اعتباري"), source.title}}, {}};
}

QList<RefusedKey> SourceRepresentativeRules::printRefusals(const QVector<SourceFigures> &sources, Group group) {
    // As the print works them out: a quotient over 0 prints empty, any other past 64 bits would stop the print.
    const auto percentFits = [](WideAmount part, WideAmount whole) {
        // The product is worked out in the wide type, so only the quotient must fit. An allocation
        // and a credit of 10^18 each give 10^20 on the way but a quotient of 100, which fits. An
        // allocation of 10^17 against a credit of 1 gives 10^19, past the limit of about 9.22 *
        // 10^18.
        return whole == 0 || fitsIn64Bits(part * 100 / whole);
    };
    QList<RefusedKey> refused;
    PrintedSums totals;
    for (const SourceFigures &s : sources) {
        // Rows the group does not print must not count towards the totals, or a print could be
        // refused for a sum it never shows.
        if (!printed(s, group)) continue;
        if (!percentFits(s.takhsis, s.atbar))
            refused << RefusedKey{sourceKey(s).parts, {QStringLiteral("درصد ت به اعتبار")}};
        totals.add(s.atbar, s.takhsis, s.daryafti, s.paid);
    }
    RefusedKey summary{{{QString(), QStringLiteral("جمع")}}, totals.pastRange()};
    // The percentages are tried only when the sums themselves fit; otherwise the sums already
    // explain the refusal.
    if (summary.figures.isEmpty()) {
        const WideAmount atbar = totals.at(PrintedSums::Credit), takhsis = totals.at(PrintedSums::Allocation),
                         daryafti = totals.at(PrintedSums::Received), paid = totals.at(PrintedSums::TotalPaid);
        if (!percentFits(takhsis, atbar)) summary.figures << QStringLiteral("درصد ت به اعتبار");
        if (!percentFits(paid, takhsis)) summary.figures << QStringLiteral("درصد جذب نسبت به تخصيص");
        if (!percentFits(paid, atbar)) summary.figures << QStringLiteral("درصد جذب نسبت به اعتبار");
        if (!percentFits(paid, daryafti)) summary.figures << QStringLiteral("درصد جذب نسبت به دريافتي");
    }
    if (!summary.figures.isEmpty()) refused << summary;
    return refused;
}

// The notified group alone does not ask for a credit: source "520000" with a credit of 0 is
// printed under Notified but left out under All.
bool SourceRepresentativeRules::printed(const SourceFigures &source, Group group) {
    const bool notified = source.code == kNotified1 || source.code == kNotified2;
    switch (group) {
    case Group::All:
        return source.atbar != 0;
    case Group::Provincial:
        return !notified && source.code != kOther && source.atbar != 0;
    case Group::Notified:
        return notified;
    case Group::Other:
        return source.code == kOther && source.atbar != 0;
    }
    // Reached only by a value that is none of the four enumerators.
    return false;
}

report::ReportDataset SourceRepresentativeRules::printRows(const QVector<SourceFigures> &sources, Group group) {
    // The values added to each row below must keep the order of these column names.
    report::ReportDataset rows({QStringLiteral("Cod"), QStringLiteral("Manb"), QStringLiteral("atbar"),
                                QStringLiteral("takhsis"), QStringLiteral("daryafti"), QStringLiteral("t_p"),
                                QStringLiteral("p_p"), QStringLiteral("a_h"), QStringLiteral("h_g"),
                                QStringLiteral("jam_pardakht"), QStringLiteral("darsad")});
    for (const SourceFigures &s : sources)
        if (printed(s, group))
            rows.addRow(QVariantList{s.code, s.title, s.atbar, s.takhsis, s.daryafti, s.paid.t_p, s.paid.p_p,
                                     s.paid.a_h, s.paid.h_g, s.paid.jam_pardakht(), s.darsad});
    return rows;
}

} // namespace vartash::reports
