#include "notifications/distribution/distribution_sums.h"

#include "notifications/notification_texts.h"

namespace vartash::notifications {

const QStringList &distributionChapters() {
    static const QStringList chapters{QStringLiteral("10100"), QStringLiteral("10200"), QStringLiteral("10300"),
                                      QStringLiteral("20100"), QStringLiteral("30100"), QStringLiteral("60100"),
                                      QStringLiteral("70100"), QStringLiteral("70200")};
    return chapters;
}

QString chapterOrdinal(int chapter) {
    if (chapter <= 2) return texts::kFirst;
    if (chapter == 3) return texts::kSecond;
    if (chapter == 4) return texts::kThird;
    if (chapter == 5) return texts::kSixth;
    return texts::kSeventh;
}

QString countyColumn(int county, int chapter) {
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

DistributionSums computeDistributionSums(const std::function<qint64(const QString &column)> &amount) {
    DistributionSums sums;
    for (int chapter = 0; chapter < kDistributionChapters; ++chapter) {
        sums.planTotal += amount(planAmountColumn(chapter));
        for (int county = 1; county <= kCounties; ++county) {
            const qint64 cell = amount(countyColumn(county, chapter));
            sums.chapterSums[size_t(chapter)] += cell;
            sums.countyTotals[size_t(county - 1)] += cell;
        }
    }
    for (qint64 total : sums.countyTotals) sums.countiesTotal += total;
    return sums;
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
