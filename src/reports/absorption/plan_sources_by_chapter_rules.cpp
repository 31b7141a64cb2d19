/*
 * Sums one plan's project credit by source and chapter, stores the sums in `Manb` and lays them
 * out for the print. run() lists the sources, reads the credit sums under the same snapshot and
 * matches the two by source code. Sums past 64 bits, figures wider than their column and totals
 * the print can't show each stop it before writeFigures. A chapter is known by its position alone,
 * which must agree in the credit columns, the `Manb` columns and `chapters`.
 */
#include "reports/absorption/plan_sources_by_chapter_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "reports/absorption/line_figures.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace vartash::reports {

namespace {

// The credit columns of the project credit rows that hold the eight printed chapters (40100 and 50100 are not).
const QStringList kCreditColumns = {QStringLiteral("atbar1"), QStringLiteral("atbar2"), QStringLiteral("atbar3"),
                                    QStringLiteral("atbar4"), QStringLiteral("atbar5"), QStringLiteral("atbar8"),
                                    QStringLiteral("atbar9"), QStringLiteral("atbar10")};

} // namespace

// The order must match kCreditColumns, since sums are copied by index: `atbar8` is at index 5
// there and so lands in `f_60100`.
const QStringList &PlanSourcesByChapterRules::chapterColumns() {
    static const QStringList columns = {QStringLiteral("f_10100"), QStringLiteral("f_10200"), QStringLiteral("f_10300"),
                                        QStringLiteral("f_20100"), QStringLiteral("f_30100"), QStringLiteral("f_60100"),
                                        QStringLiteral("f_70100"), QStringLiteral("f_70200")};
    return columns;
}

std::optional<QVector<SourceChapterFigures>> PlanSourcesByChapterRules::run(const QSqlDatabase &db, const QString &plan,
                                                                            QString *error) {
    // Every read sees the same data; the snapshot ends before the write-back opens its own transaction.
    std::optional<absorption::ReadSnapshot> snapshot(std::in_place, db);
    if (!snapshot->ok()) {
        if (error) *error = snapshot->error();
        return std::nullopt;
    }
    const auto listed = readSources(db, error);
    if (!listed) return std::nullopt;
    QVector<SourceChapterFigures> sources;
    for (const SourceRow &row : *listed) {
        SourceChapterFigures source;
        source.id = row.id;
        source.code = row.code;
        source.title = row.title;
        sources.append(source);
    }

    CreditRequest credit;
    credit.table = QStringLiteral("atbar_ablagi");
    credit.keyColumns = {QStringLiteral("cod_manb")};
    credit.amountColumns = kCreditColumns;
    credit.selection = db::Condition::equals(QStringLiteral("barname"), plan);
    QList<absorption::Key> past; // sources whose chapter sums pass the 64-bit range
    // With `past` given, a source whose sum is too large is listed there and the rest are still
    // computed, so the refusal can name each one.
    const auto credits = creditByKey(db, credit, error, &past);
    if (!credits) return std::nullopt;
    snapshot.reset();

    // A source as the print names it, the sources in the print's code order.
    const auto sourceKey = [](const QString &title) {
        return RefusedKey{{{QStringLiteral("منبع اعتباري"), title}}, {}};
    };
    if (!past.isEmpty()) {
        QList<RefusedKey> refused;
        // Listed sources come first, in the order of readSources and by title. The loop after this
        // one adds codes that the credit rows use but `Manb` does not list, which have no title to
        // show.
        for (const SourceChapterFigures &source : std::as_const(sources))
            if (past.contains(absorption::Key{source.code}))
                refused << RefusedKey{sourceKey(source.title).parts, {QStringLiteral("اعتبار")}};
        for (const absorption::Key &key : std::as_const(past))
            if (std::none_of(sources.cbegin(), sources.cend(),
                             [&](const SourceChapterFigures &s) { return s.code == key.text(0); }))
                refused << RefusedKey{{{QStringLiteral("كد منبع"), key.text(0)}}, {QStringLiteral("اعتبار")}};
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }

    QList<FigureWrite> writes;
    for (SourceChapterFigures &source : sources) {
        // A source where the plan has no credit gets eight zeros, which keeps the indexing below
        // in range. The zeros are written as well, so figures of a plan computed earlier do not
        // remain in `Manb`.
        const QVector<qint64> sums = credits->value({source.code}, QVector<qint64>(kPrintedChapters, 0));
        FigureWrite write{source.id, {}};
        for (int i = 0; i < kPrintedChapters; ++i) {
            source.chapters[i] = sums[i];
            write.values.append({chapterColumns().at(i), plainAmount(sums[i])});
        }
        writes.append(write);
    }
    QHash<QString, QString> captions;
    // mid(2) drops the `f_` prefix, so `f_10100` is headed «فصل 10100».
    for (const QString &column : chapterColumns()) captions.insert(column, QStringLiteral("فصل %1").arg(column.mid(2)));
    // Row i of `writes` belongs to `sources[i]`, because the loop above appends one write per
    // source in order; the callback relies on that.
    const QList<RefusedKey> wide = figuresPastColumns(QStringLiteral("Manb"), writes, captions,
                                                      [&](qsizetype i) { return sourceKey(sources[i].title); });
    if (!wide.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    // What the print adds up, too, before anything is written.
    if (const QList<RefusedKey> refused = printRefusals(sources); !refused.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }
    if (!writeFigures(db, QStringLiteral("Manb"), writes, error)) return std::nullopt;
    return sources;
}

QList<RefusedKey> PlanSourcesByChapterRules::printRefusals(const QVector<SourceChapterFigures> &sources) {
    std::array<AmountSum, kPrintedChapters> columns;
    for (const SourceChapterFigures &source : sources)
        for (size_t i = 0; i < columns.size(); ++i) columns[i].add(source.chapters[i]);
    // The totals line has no key of its own, so the caption is empty and «جمع» stands as its name.
    RefusedKey totals{{{QString(), QStringLiteral("جمع")}}, {}};
    // The chapters' sums, then their total added up left to right as the print has it: past 64 bits when any step
    // of it is. (A source's own total holds eight chapters that each fit their column, so it fits.)
    AmountSum total;
    bool totalFits = true;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].fits())
            totals.figures << figureAt(QStringLiteral("فصل %1").arg(chapterColumns().at(qsizetype(i)).mid(2)),
                                       columns[i].wide());
        // The wide sum is added, so a chapter that is itself past 64 bits still counts in full
        // towards the total that is named.
        const bool stepFits = total.add(columns[i].wide()).fits();
        // Once false, this stays false, even if a later negative chapter brings the total back
        // into range. Chapter sums of 5e18, 5e18 and -5e18 each fit and end at 5e18, but the
        // second step reaches 1e19, past the limit of about 9.22e18, so the total is refused.
        totalFits = totalFits && columns[i].fits() && stepFits;
    }
    if (!totalFits) totals.figures << figureAt(QStringLiteral("جمع"), total.wide());
    return totals.figures.isEmpty() ? QList<RefusedKey>() : QList<RefusedKey>{totals};
}

report::ReportDataset PlanSourcesByChapterRules::printRows(const QVector<SourceChapterFigures> &sources) {
    report::ReportDataset rows(QStringList{QStringLiteral("Cod"), QStringLiteral("Manb")} + chapterColumns());
    for (const SourceChapterFigures &s : sources) {
        // Code and title come first and the eight chapters follow, matching the column names given
        // to the dataset.
        QVariantList row{s.code, s.title};
        for (qint64 amount : s.chapters) row << amount;
        rows.addRow(row);
    }
    return rows;
}

} // namespace vartash::reports
