// The paid totals the county reports share, summed per code in the database: amounts the house rule reads as 0
// count 0, and the sums stay exact.
#include "counties_fixture.h"
#include "reports/counties/county_rows.h"
#include "common/paid_amount_rule.h"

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

// The total per key is the house rule's t_p + p_p + a_h + h_g: codes at the edges of the rule's sets, those the
// county rule moves (170 to 171, 178) and the texts 50.2 and 127.2, each line counted once by its category's sign.
TEST_F(CountyPaidTotals, TotalIsTheSumOfTheFourCategories) {
    const QString county = QStringLiteral("اهر");
    PaidAmountAccumulator expected(countyRepresentativeVariants());
    qint64 amount = 1;
    for (double code : {11.5,  12.0,  18.0,  19.0,  14.0,  15.0,  50.0,  50.2,  63.0,  65.0,  79.0,  89.0, 110.5,
                        111.5, 127.2, 159.0, 164.0, 166.0, 170.0, 170.5, 171.0, 176.0, 178.0, 180.0, 200.0}) {
        amount *= 2;
        addCountyLine(county, QStringLiteral("1"), code, amount);
        expected.add(code, amount);
    }
    QString error;
    const auto totals =
        paidTotals(db, {QStringLiteral("giranda")}, db::Condition(), countyRepresentativeVariants(), &error);
    ASSERT_TRUE(totals) << error.toStdString();
    EXPECT_EQ(totals->value(absorption::Key{county}), expected.result().jam_pardakht());
}
