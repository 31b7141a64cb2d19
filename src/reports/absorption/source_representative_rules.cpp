#include "reports/absorption/source_representative_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "reports/absorption/line_figures.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports {

namespace {

// Heading codes that never count in this report, whatever the rule says.
db::Condition linesOfTheReport() {
    db::Condition excluded;
    for (double code : {0.0, 40.0, 41.0, 42.0, 36.0, 47.0, 48.1})
        excluded &= db::Condition::notEquals(QStringLiteral("cod"), code);
    return excluded;
}

const QString kNotified1 = QStringLiteral("520000");
const QString kNotified2 = QStringLiteral("40601067");
const QString kOther = QStringLiteral("90200200");

} // namespace

QString SourceRepresentativeRules::percentPaid(qint64 paid, qint64 allocation) {
    if (allocation <= 0 || paid <= 0) return {};
    // Stored at the precision it is printed with, so that the stored and the printed figure agree.
    return exactPercentText(paid, allocation);
}

std::optional<QVector<SourceFigures>> SourceRepresentativeRules::run(const QSqlDatabase &db, const ReportDates &dates,
                                                                     const ReportProgress &progress, QString *error) {
    // Every read sees the same data; the snapshot ends before the write-back opens its own transaction.
    std::optional<absorption::ReadSnapshot> snapshot(std::in_place, db);
    if (!snapshot->ok()) {
        if (error) *error = snapshot->error();
        return std::nullopt;
    }
    const auto listed = readSources(db, error);
    if (!listed) return std::nullopt;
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
    credit.amountColumns = {QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis"), QStringLiteral("jam_daryafti")};
    const auto credits = creditByKey(db, credit, error);
    if (!credits) return std::nullopt;

    LineRequest lines;
    lines.keyColumns = {QStringLiteral("manb")};
    lines.selection = linesOfTheReport();
    lines.variants = PaidVariant::A;
    lines.dateWindow = dates.inForce();
    lines.from = dates.from;
    lines.to = dates.to;
    const auto paid = paidByKey(db, lines, error);
    if (!paid) return std::nullopt;
    snapshot.reset();

    QList<FigureWrite> writes;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        SourceFigures &source = sources[i];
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
        if (progress) progress(i + 1, sources.size());
    }
    if (!writeFigures(db, QStringLiteral("Manb"), writes, error)) return std::nullopt;
    return sources;
}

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
    return false;
}

report::ReportDataset SourceRepresentativeRules::printRows(const QVector<SourceFigures> &sources, Group group) {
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
