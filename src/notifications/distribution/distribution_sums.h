// The distribution of a plan's amount over the fourteen counties, chapter by chapter: the columns of a distribution
// row, the cell names of its window, and the running sums computed from the amounts of the cells.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace vartash::notifications {

inline constexpr int kDistributionChapters = 8;
inline constexpr int kCounties = 14;

// The chapters of the distribution, in their order.
const QStringList &distributionChapters();
// The ordinal name of a chapter's group ("اول" for the first three ...), by chapter index.
QString chapterOrdinal(int chapter);

// Column names: county 1..14, chapter index 0..7.
QString countyColumn(int county, int chapter); // shahr03_20100
QString planAmountColumn(int chapter);         // mablagh_tarh_20100
QString chapterSumColumn(int chapter);         // proje_20100
QString countyTotalColumn(int county);         // jam_shahr03
inline const QString kCountiesTotalColumn = QStringLiteral("jam_kol");
inline const QString kPlanTotalColumn = QStringLiteral("jam_tarh");

// The window's cell names: the county cells of the first chapter run from county 1, those of every later chapter
// from county 14 down to county 1.
QString countyCellName(int county, int chapter);
QString planAmountCellName(int chapter); // DBEdit113 .. DBEdit120
QString chapterSumCellName(int chapter); // DBEdit121 .. DBEdit128
QString countyTotalCellName(int county); // DBEdit129 .. DBEdit142
inline const QString kCountiesTotalCell = QStringLiteral("DBEdit143");
inline const QString kPlanTotalCell = QStringLiteral("DBEdit148");

// A sum with more digits than its column holds (decimal(18,0), like every amount of the row): its column and its
// exact figure, grouped.
struct WideSum {
    QString column;
    QString figure;
};

// The 24 running sums of one row. A sum its column cannot hold is listed in `tooWide` and counts 0 above.
struct DistributionSums {
    std::array<qint64, kDistributionChapters> chapterSums{};
    std::array<qint64, kCounties> countyTotals{};
    qint64 countiesTotal = 0;
    qint64 planTotal = 0;
    QList<WideSum> tooWide; // in the order of the columns above
};

// Sums over the amounts of the input columns; `amount(column)` gives the amount of one (0 for an empty cell).
DistributionSums computeDistributionSums(const std::function<qint64(const QString &column)> &amount);

// A sum column's name in messages ("مبلغ پروژه ها فصل 10100", "جمع شهرستان 3").
QString sumTitle(const QString &column);

// Every input column in the Enter walk's order: per chapter the plan amount, then counties 1 to 14.
QStringList distributionInputColumns();

} // namespace vartash::notifications
