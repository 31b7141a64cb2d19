#include "reports/absorption/plan_sources_by_chapter_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "reports/absorption/line_figures.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports {

namespace {

// The credit columns of the project credit rows that hold the eight printed chapters (40100 and 50100 are not).
const QStringList kCreditColumns = {QStringLiteral("atbar1"), QStringLiteral("atbar2"), QStringLiteral("atbar3"),
                                    QStringLiteral("atbar4"), QStringLiteral("atbar5"), QStringLiteral("atbar8"),
                                    QStringLiteral("atbar9"), QStringLiteral("atbar10")};

} // namespace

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
    const auto credits = creditByKey(db, credit, error);
    if (!credits) return std::nullopt;
    snapshot.reset();

    QList<FigureWrite> writes;
    for (SourceChapterFigures &source : sources) {
        const QVector<qint64> sums = credits->value({source.code}, QVector<qint64>(kPrintedChapters, 0));
        FigureWrite write{source.id, {}};
        for (int i = 0; i < kPrintedChapters; ++i) {
            source.chapters[i] = sums[i];
            write.values.append({chapterColumns().at(i), plainAmount(sums[i])});
        }
        writes.append(write);
    }
    if (!writeFigures(db, QStringLiteral("Manb"), writes, error)) return std::nullopt;
    return sources;
}

report::ReportDataset PlanSourcesByChapterRules::printRows(const QVector<SourceChapterFigures> &sources) {
    report::ReportDataset rows(QStringList{QStringLiteral("Cod"), QStringLiteral("Manb")} + chapterColumns());
    for (const SourceChapterFigures &s : sources) {
        QVariantList row{s.code, s.title};
        for (qint64 amount : s.chapters) row << amount;
        rows.addRow(row);
    }
    return rows;
}

} // namespace vartash::reports
