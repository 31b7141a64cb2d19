/*
 * Pins the integer arithmetic behind a statement: which heading codes count as gross or as value
 * added tax, the insurance premium on a gross amount, and the tax withheld from a payment by its
 * date. Each table feeds literal inputs to the library functions and compares whole amounts, so a
 * moved bound or a changed rounding shows up in a failing check.
 */
#include "common/statement_amounts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

// A fresh accumulator takes one line of 100, so a sum is 100 when the code belongs to that
// category and 0 when not; 160.2 belongs to neither.
std::pair<qint64, qint64> grossAndTax(double code) {
    CodeAccumulator acc(statementAmountRule(), StatementCategoryCount);
    acc.add(HeadingCode(code), 100);
    return {acc.sum(StatementGross), acc.sum(StatementValueAddedTax)};
}

TEST(StatementAmounts, GrossRangesAreClosedAndTaxCodesExact) {
    const std::tuple<double, qint64, qint64> cases[] = {
        {1, 100, 0},    {11, 100, 0},    {11.5, 0, 0},    {12, 0, 0},    {40, 100, 0},  {46, 100, 0},
        {92.5, 100, 0}, {109, 100, 0},   {114, 0, 0},     {157, 100, 0}, {174, 100, 0}, {175, 0, 100},
        {160, 0, 100},  {160.1, 0, 100}, {179.1, 0, 100}, {160.2, 0, 0}, {161, 0, 0},
    };
    for (const auto &[code, gross, tax] : cases)
        EXPECT_EQ(grossAndTax(code), std::make_pair(gross, tax)) << "code " << code;
}

TEST(StatementAmounts, PremiumIsExactWithHalvesToEven) {
    // The rate is 6.6 percent: 25 gives 1.65, rounded to 2.
    const std::pair<qint64, qint64> cases[] = {
        {1000, 66},
        {25, 2},
        {0, 0},
        {250, 16} /* 16.5 */,
        {750, 50} /* 49.5 */,
        {-25, -2},
        {10, 1} /* 0.66 */,
        {1'000'000'000'000, 66'000'000'000},
    };
    for (const auto &[gross, premium] : cases) EXPECT_EQ(insurancePremium(gross), premium) << "gross " << gross;
    // No overflow on the way for the largest amounts.
    EXPECT_EQ(insurancePremium(std::numeric_limits<qint64>::max() / 100 * 100), 608742554432415203LL);
}

TEST(StatementAmounts, TaxWithheldByDate) {
    // 5 percent through 91/06/18, 3 percent through 95/03/03, nothing from 95/03/04.
    EXPECT_EQ(taxWithheld(u"95/03/05"_s, 1000), 0);
    EXPECT_EQ(taxWithheld(u"95/03/04"_s, 1000), 0);
    EXPECT_EQ(taxWithheld(u"91/06/19"_s, 1000), 30);
    EXPECT_EQ(taxWithheld(u"95/03/03"_s, 1000), 30);
    EXPECT_EQ(taxWithheld(u"91/06/18"_s, 1000), 50);
    EXPECT_EQ(taxWithheld(u"91/06/19"_s, 50), 2); // 1.5
    EXPECT_EQ(taxWithheld(u"91/06/18"_s, 50), 2); // 2.5
    EXPECT_EQ(taxWithheld(u"91/06/18"_s, 70), 4); // 3.5
    // Thresholds in century order: every payment of the 1400s is past both, 1360 before both.
    EXPECT_EQ(taxWithheld(u"05/04/22"_s, 3'250'000'000), 0);
    EXPECT_EQ(taxWithheld(u"00/01/01"_s, 1000), 0);
    // Year 59 ranks after 95 and year 60 before 91, so the two-digit texts cannot be compared as
    // they stand.
    EXPECT_EQ(taxWithheld(u"59/12/29"_s, 1000), 0);
    EXPECT_EQ(taxWithheld(u"60/01/01"_s, 1000), 50);
}

} // namespace
