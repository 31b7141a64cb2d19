// The paid totals the county reports share, summed per code in the database: amounts the house rule reads as 0
// count 0, and the sums stay exact.
#include "counties_fixture.h"
#include "reports/counties/county_rows.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

using CountyPaidTotals = CountiesDatabase;

} // namespace

// Per county and chapter: fractions between -1 and 1 and a text without digits beside a sum past 2^53 (a floating
// sum would keep only its even neighbour), and values past 64 bits (stored as 1e20, or as a text with a word after
// it) beside whole amounts; the chapter alone holds the first kind, the county the second too.
TEST_F(CountyPaidTotals, AmountsThatReadZeroCountZero) {
    const qint64 past53 = 9'007'199'254'740'995;
    const QString county = QStringLiteral("اهر");
    const QString source = QStringLiteral("1");
    for (const QVariant &amount : {QVariant(past53), QVariant(0.6), QVariant(-0.4), QVariant(QStringLiteral("بدون"))})
        addCountyLine(county, source, 5, amount, QStringLiteral("10100"));
    for (const QVariant &amount :
         {QVariant(70), QVariant(1e20), QVariant(QStringLiteral("99999999999999999999")),
          QVariant(QStringLiteral("99999999999999999999 ريال")), QVariant(QStringLiteral("1,000"))})
        addCountyLine(county, source, 5, amount, QStringLiteral("10200"));
    const QStringList keys = {QStringLiteral("giranda"), QStringLiteral("riz_fasl")};
    const struct {
        db::Condition selection;
        QHash<absorption::Key, qint64> totals;
    } cases[] = {
        {db::Condition::equals(QStringLiteral("riz_fasl"), QStringLiteral("10100")),
         {{absorption::Key{county, QStringLiteral("10100")}, past53}}},
        {db::Condition(),
         {{absorption::Key{county, QStringLiteral("10100")}, past53},
          {absorption::Key{county, QStringLiteral("10200")}, 1070}}},
    };
    for (const auto &c : cases) {
        QString error;
        const auto totals = paidTotals(db, keys, c.selection, countyRepresentativeVariants(), &error);
        ASSERT_TRUE(totals) << error.toStdString();
        EXPECT_EQ(*totals, c.totals);
    }
}
