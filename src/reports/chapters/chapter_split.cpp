/*
 * Builds the measures the absorption engine is asked for and reads its answer back by position:
 * measure 0 is the overall paid figure and measure i + 1 belongs to counted chapter i. One static
 * table fixes the chapter order, the column names and those positions, so the request, the figures
 * and the stored values agree as long as they all go through it.
 */
#include "reports/chapters/chapter_split.h"

#include "common/amount.h"

namespace vartash::reports::chapters {

const QList<ChapterSlot> &chapterSlots() {
    // The counted numbers must run from 0 to 7 in list order, because countedChapters() passes the
    // codes on by position: 60100 is the eighth entry but the sixth counted one, so its figure
    // lands in chapters[5].
    static const QList<ChapterSlot> all = {
        {QStringLiteral("10100"), QStringLiteral("fasl_aval"), 0},
        {QStringLiteral("10200"), QStringLiteral("fasl_dovom"), 1},
        {QStringLiteral("10300"), QStringLiteral("fasl_shishom"), 2},
        {QStringLiteral("20100"), QStringLiteral("fasl_haftom"), 3},
        {QStringLiteral("30100"), QStringLiteral("fasl_aval_t"), 4},
        {QStringLiteral("40100"), QStringLiteral("fasl_dovom_t"), -1},
        {QStringLiteral("50100"), QStringLiteral("fasl_shishom_t"), -1},
        {QStringLiteral("60100"), QStringLiteral("fasl_haftom_t"), 5},
        {QStringLiteral("70100"), QStringLiteral("fasl_aval_d"), 6},
        {QStringLiteral("70200"), QStringLiteral("fasl_dovom_d"), 7},
    };
    return all;
}

QStringList countedChapters() {
    QStringList codes;
    for (const ChapterSlot &slot : chapterSlots())
        if (slot.counted >= 0) codes << slot.chapter;
    return codes;
}

AmountSum ChapterFigures::chaptersTotal() const {
    AmountSum total;
    for (qint64 amount : chapters) total.add(amount);
    return total;
}

QList<absorption::Measure> chapterMeasures(PaidVariants variants, const QStringList &narrowed) {
    QList<absorption::Measure> measures{absorption::Measure::paid(variants)};
    for (const QString &chapter : countedChapters()) {
        // Narrowing adds PaidVariant::D to the chapter's own measure; the overall measure keeps
        // the caller's variants.
        const PaidVariants own = narrowed.contains(chapter) ? variants | PaidVariant::D : variants;
        measures << absorption::Measure::paid(own).where(QStringLiteral("riz_fasl"), chapter);
    }
    return measures;
}

ChapterFigures chapterFigures(const absorption::KeyFigures &figures) {
    ChapterFigures split;
    if (figures.measures.isEmpty()) return split;
    split.overall = figures.measures.at(0).paid();
    // Both bounds matter: with fewer than nine measures the remaining chapters stay 0.
    for (int i = 0; i < 8 && i + 1 < figures.measures.size(); ++i)
        split.chapters[size_t(i)] = figures.measures.at(i + 1).total;
    return split;
}

QList<QPair<QString, QVariant>> slotValues(const ChapterFigures &figures) {
    QList<QPair<QString, QVariant>> values;
    for (const ChapterSlot &slot : chapterSlots()) values.append({slot.column, plainAmount(figures.slot(slot))});
    return values;
}

QList<QPair<QString, QVariant>> paidValues(const PaidAmounts &paid, qint64 totalPaid) {
    return {{QStringLiteral("t_p"), plainAmount(paid.t_p)},
            {QStringLiteral("p_p"), plainAmount(paid.p_p)},
            {QStringLiteral("a_h"), plainAmount(paid.a_h)},
            {QStringLiteral("h_g"), plainAmount(paid.h_g)},
            {QStringLiteral("jam_pardakht"), plainAmount(totalPaid)}};
}

} // namespace vartash::reports::chapters
