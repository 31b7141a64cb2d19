/*
 * Checks which line of the deposit sheet each heading code reaches, with which sign, and how
 * payments and retention follow from those lines. Amounts go through a CodeAccumulator running the
 * deposit rule, and its category sums are then gathered into DepositFigures. A code may stand on
 * two lines, so the totals must take the doubled part out again.
 */
#include "common/deposit_categories.h"

#include <gtest/gtest.h>

using namespace vartash;

namespace {

DepositFigures sheetOf(std::initializer_list<std::pair<double, qint64>> lines) {
    CodeAccumulator acc(depositCategoryRule(), DepositCategoryCount);
    for (const auto &[code, amount] : lines) acc.add(HeadingCode(code), amount);
    return DepositFigures::fromCategories([&acc](int c) { return acc.sum(c); });
}

// The pointer to member lets one table name the figure a code should change; sign tells whether
// the line adds to it or lowers it.
struct Landing {
    double code;
    qint64 DepositFigures::*field; // nullptr: the line reaches no figure
    int sign;
};

TEST(DepositCategories, EachCodeLandsOnItsLineOrNowhere) {
    // Whole codes and the fractions after them can part ways: 115.5 is still a statement, 116
    // reaches nothing, and 116.5 is already an adjustment.
    const Landing cases[] = {
        {115, &DepositFigures::statements, +1},
        {115.5, &DepositFigures::statements, +1},
        {102.9, &DepositFigures::statements, +1},
        {153, &DepositFigures::statements, +1},
        {116, nullptr, 0},
        {116.5, &DepositFigures::adjustment, +1},
        {135, &DepositFigures::adjustment, +1},
        {104, nullptr, 0},
        {171, &DepositFigures::subsidies, +1},
        {178, &DepositFigures::currency, +1},
        {6, &DepositFigures::material, +1},
        {4.5, &DepositFigures::material, +1},
        {7, nullptr, 0},
        {49, &DepositFigures::onAccount, +1},
        {50.1, &DepositFigures::onAccount, -1},
        {177, &DepositFigures::onAccount, -1},
        {110, nullptr, 0},
        {110.5, &DepositFigures::prepayment, +1},
        {88.1, &DepositFigures::prepayment, +1},
        {48, &DepositFigures::prepayment, -1},
        {48.1, &DepositFigures::prepayment, -1},
        {48.2, nullptr, 0},
        {145.5, &DepositFigures::prepayment, -1},
        {176, &DepositFigures::prepayment, -1},
        {91, nullptr, 0},
        {158, &DepositFigures::inKind, +1},
        {161.1, &DepositFigures::inKind, -1},
        {161.2, nullptr, 0},
    };
    for (const Landing &c : cases) {
        // Comparing the whole struct also proves that the code touched no other figure. For a null
        // field the expectation stays at its defaults.
        DepositFigures expected;
        if (c.field) expected.*c.field = 1000 * c.sign;
        EXPECT_EQ(sheetOf({{c.code, 1000}}), expected) << "code " << c.code;
    }
}

TEST(DepositCategories, SharedCodesCountOnceInThePayments) {
    const DepositFigures seventy = sheetOf({{70, 1000}});
    EXPECT_EQ(seventy.statements, 1000);
    EXPECT_EQ(seventy.payments(), 1000);

    // Code 5 stands on the adjustment and the material line; the sum and the retention count it once.
    const DepositFigures five = sheetOf({{5, 1000}, {6, 30}, {3, 7}});
    EXPECT_EQ(five.adjustment, 1007);
    EXPECT_EQ(five.material, 1030);
    // Adjustment 1007 plus material 1030 is 2037; less the 1000 of code 5 that both contain, 1037
    // remains. Ten percent of that is 103.7, hence the retention of 104.
    EXPECT_EQ(five.payments(), 1037);
    EXPECT_EQ(five.retention(), 104);
}

// 12.5 goes down to 12 and 13.5 up to 14, the even neighbour each time, and -12.5 goes to -12.
TEST(DepositCategories, RetentionIsTenPercentWithHalvesToEven) {
    EXPECT_EQ(sheetOf({{1, 125}}).retention(), 12);
    EXPECT_EQ(sheetOf({{1, 100}, {3, 35}}).retention(), 14);
    EXPECT_EQ(sheetOf({{1, 115}}).retention(), 12); // 11.5
    EXPECT_EQ(sheetOf({{1, -125}}).retention(), -12);
    EXPECT_EQ(sheetOf({{14, 5000}}).retention(), 0); // debts are no payment
}

} // namespace
