/*
 * Builds the column and cell names of a distribution row from county and chapter numbers, and adds
 * up its amounts. Counties count from 1 and chapters from 0, so arrays by county are indexed with
 * county - 1. The sums are gathered in 128 bits and narrowed to their columns only at the end. The
 * window uses the same names to place its cells, store its values and look up a sum that was too
 * wide.
 */
#include "notifications/distribution/distribution_sums.h"

#include "common/amount.h"
#include "notifications/notification_texts.h"

namespace vartash::notifications {

const QStringList &distributionChapters() {
    static const QStringList chapters{QStringLiteral("10100"), QStringLiteral("10200"), QStringLiteral("10300"),
                                      QStringLiteral("20100"), QStringLiteral("30100"), QStringLiteral("60100"),
                                      QStringLiteral("70100"), QStringLiteral("70200")};
    return chapters;
}

// The ordinal follows the leading digit of the chapter code, not its position: indexes 0 to 2
// (10100 to 10300) share the first, while index 5 (60100) is already the sixth.
QString chapterOrdinal(int chapter) {
    if (chapter <= 2) return texts::kFirst;
    if (chapter == 3) return texts::kSecond;
    if (chapter == 4) return texts::kThird;
    if (chapter == 5) return texts::kSixth;
    return texts::kSeventh;
}

QString countyColumn(int county, int chapter) {
    // The county is padded to two digits, so county 3 with chapter index 3 gives shahr03_20100. A
    // chapter outside 0..7 breaks the precondition of at().
    return QStringLiteral("shahr%1_%2").arg(county, 2, 10, QLatin1Char('0')).arg(distributionChapters().at(chapter));
}

QString planAmountColumn(int chapter) {
    return QStringLiteral("mablagh_tarh_") + distributionChapters().at(chapter);
}

QString chapterSumColumn(int chapter) {
    return QStringLiteral("proje_") + distributionChapters().at(chapter);
}

QString countyTotalColumn(int county) {
    return QStringLiteral("jam_shahr%1").arg(county, 2, 10, QLatin1Char('0'));
}

QString countyCellName(int county, int chapter) {
    // Chapter 0 uses numbers 1 to 14 upwards. Later chapters run backwards: in chapter 1, county
    // 14 gets 14 + 1 = 15 and county 1 gets 14 + 14 = 28. The last number is 112, just before the
    // plan amount cells.
    const int number = chapter == 0 ? county : chapter * kCounties + (kCounties + 1 - county);
    return QStringLiteral("DBEdit%1").arg(number);
}

QString planAmountCellName(int chapter) {
    return QStringLiteral("DBEdit%1").arg(113 + chapter);
}

QString chapterSumCellName(int chapter) {
    return QStringLiteral("DBEdit%1").arg(121 + chapter);
}

QString countyTotalCellName(int county) {
    return QStringLiteral("DBEdit%1").arg(128 + county);
}

namespace {

__extension__ typedef __int128 Exact; // 112 cells of 18 digits pass 64 bits

// The largest magnitude a decimal(18,0) column holds.
constexpr qint64 kColumnLimit = 999'999'999'999'999'999;

// Keeps a sum its column holds; lists one it does not, with its exact figure, and counts it 0.
qint64 fitted(Exact sum, const QString &column, QList<WideSum> &tooWide) {
    if (sum <= kColumnLimit && sum >= -kColumnLimit) return qint64(sum);
    QString digits;
    // Digits are taken off from the right by hand. The loop runs at least once, since zero has
    // already returned above, and the sign is put back after grouping.
    for (Exact rest = sum < 0 ? -sum : sum; rest != 0; rest /= 10) digits.prepend(QChar(u'0' + int(rest % 10)));
    tooWide.append({column, (sum < 0 ? QStringLiteral("-") : QString()) + groupThousands(digits)});
    return 0;
}

} // namespace

DistributionSums computeDistributionSums(const std::function<qint64(const QString &column)> &amount) {
    std::array<Exact, kDistributionChapters> chapterSums{};
    std::array<Exact, kCounties> countyTotals{};
    Exact countiesTotal = 0;
    Exact planTotal = 0;
    for (int chapter = 0; chapter < kDistributionChapters; ++chapter) {
        planTotal += amount(planAmountColumn(chapter));
        for (int county = 1; county <= kCounties; ++county) {
            // Each cell is read once and counts in both its chapter's sum and its county's total.
            const qint64 cell = amount(countyColumn(county, chapter));
            chapterSums[size_t(chapter)] += cell;
            countyTotals[size_t(county - 1)] += cell;
        }
    }
    // Adds the exact totals, before any is replaced by 0. Two cells of 600,000,000,000,000,000 in
    // one county make that county's total too wide, yet the grand total still sees the full 1.2 ×
    // 10^18 and is listed too.
    for (Exact total : countyTotals) countiesTotal += total;

    DistributionSums sums;
    // The order of these calls sets the order of tooWide, and the window's save check names the
    // first entry.
    for (int chapter = 0; chapter < kDistributionChapters; ++chapter)
        sums.chapterSums[size_t(chapter)] =
            fitted(chapterSums[size_t(chapter)], chapterSumColumn(chapter), sums.tooWide);
    for (int county = 1; county <= kCounties; ++county)
        sums.countyTotals[size_t(county - 1)] =
            fitted(countyTotals[size_t(county - 1)], countyTotalColumn(county), sums.tooWide);
    sums.countiesTotal = fitted(countiesTotal, kCountiesTotalColumn, sums.tooWide);
    sums.planTotal = fitted(planTotal, kPlanTotalColumn, sums.tooWide);
    return sums;
}

QString sumTitle(const QString &column) {
    const QString &sumWord = texts::kSum;
    for (int chapter = 0; chapter < kDistributionChapters; ++chapter)
        if (column == chapterSumColumn(chapter))
            return texts::kCellTitle.arg(texts::kHeadProjectsAmount, distributionChapters().at(chapter));
    for (int county = 1; county <= kCounties; ++county)
        if (column == countyTotalColumn(county)) return sumWord + u' ' + texts::kCountyCaption.arg(county);
    if (column == kCountiesTotalColumn) return sumWord + u' ' + texts::kHeadProjectsAmount;
    // Any column not matched above gets the plan total's title, so callers must pass a sum column.
    return sumWord + u' ' + texts::kHeadPlanAmount;
}

QStringList distributionInputColumns() {
    QStringList columns;
    for (int chapter = 0; chapter < kDistributionChapters; ++chapter) {
        columns << planAmountColumn(chapter);
        for (int county = 1; county <= kCounties; ++county) columns << countyColumn(county, chapter);
    }
    return columns;
}

} // namespace vartash::notifications
