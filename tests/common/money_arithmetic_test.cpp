#include "common/money_arithmetic.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kTop = std::numeric_limits<qint64>::max();
constexpr qint64 kBottom = std::numeric_limits<qint64>::min();

} // namespace

// Each operation at the edges of the range: the result when it fits, none when it does not.
TEST(MoneyArithmetic, SumsDifferencesAndProductsAreRefusedPastTheRange) {
    const struct {
        qint64 a, b;
        std::optional<qint64> sum, difference, product;
    } cases[] = {
        {kTop, 0, kTop, kTop, 0},
        {kTop, 1, std::nullopt, kTop - 1, kTop},
        {kBottom, -1, std::nullopt, kBottom + 1, std::nullopt},
        {kBottom, 1, kBottom + 1, std::nullopt, kBottom},
        {-1, kBottom, std::nullopt, kTop, std::nullopt},
        {3'037'000'500, 3'037'000'500, 6'074'001'000, 0, std::nullopt}, // the square passes 2^63 by a little
        {3'037'000'499, -3'037'000'499, 0, 6'074'000'998, -9'223'372'030'926'249'001},
        {-5'000'000'000'000'000'000, -5'000'000'000'000'000'000, std::nullopt, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(addAmounts(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(subtractAmounts(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(multiplyAmounts(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

// A sum may pass the range on the way: only its result counts, in any order of the terms.
TEST(MoneyArithmetic, ASumIsCheckedOnlyAtTheEnd) {
    const qint64 five = 5'000'000'000'000'000'000;
    for (const auto &terms : {std::vector<qint64>{five, five, -five}, std::vector<qint64>{five, -five, five},
                              std::vector<qint64>{-five, five, five}}) {
        AmountSum sum;
        for (qint64 t : terms) sum.add(t);
        EXPECT_EQ(sum.value(), five);
    }
    AmountSum past;
    past.add(kTop).add(kTop).subtract(kBottom);
    EXPECT_FALSE(past.value());
    EXPECT_EQ(past.text(), u"27670116110564327422"_s);
    EXPECT_EQ(AmountSum().addProduct(kBottom, kBottom).text(), u"85070591730234615865843651857942052864"_s);
    EXPECT_EQ(AmountSum().addProduct(kBottom, kTop).text(), u"-85070591730234615856620279821087277056"_s);
}

TEST(MoneyArithmetic, AnAmountColumnHoldsEighteenDigits) {
    const qint64 widest = 999'999'999'999'999'999;
    EXPECT_TRUE(fitsAmountColumn(widest));
    EXPECT_TRUE(fitsAmountColumn(-widest));
    EXPECT_FALSE(fitsAmountColumn(widest + 1));
    EXPECT_FALSE(fitsAmountColumn(-widest - 1));
    EXPECT_TRUE(fitsAmountColumn(kTop, 19));
    EXPECT_FALSE(fitsAmountColumn(WideAmount(kTop) * 10, 19));
    EXPECT_TRUE(AmountSum(widest).fitsColumn());
    EXPECT_FALSE(AmountSum(widest).add(1).fitsColumn());
    EXPECT_TRUE(AmountSum(widest).add(1).fits());
}

// The message names the figure, where it comes from and the exact figure, grouped, and why it cannot be kept.
TEST(MoneyArithmetic, TheRefusalNamesTheFigureAndItsSource) {
    const QString past = amountOutOfRangeText(u"جمع پرداخت", u"منبع 12", AmountSum(kTop).add(kTop));
    EXPECT_TRUE(past.contains(u"جمع پرداخت"_s) && past.contains(u"«منبع 12»"_s) &&
                past.contains(u"18,446,744,073,709,551,614"_s) && past.contains(u"بزرگترین عدد"_s))
        << past.toStdString();
    const QString wide = amountOutOfRangeText(u"ستون t_p", u"Manb، سطر 3", WideAmount(-1'000'000'000'000'000'000));
    EXPECT_TRUE(wide.contains(u"-1,000,000,000,000,000,000"_s) && wide.contains(u"18 رقم"_s)) << wide.toStdString();
}

// A figure that is only shown keeps its exact digits whatever its size; one held to 64 bits stops at the range's end.
TEST(MoneyArithmetic, AShownFigureIsExactAndAClampedOneNeverWraps) {
    const WideAmount twice = WideAmount(kTop) * 2;
    EXPECT_EQ(formatWideAmount(twice, u"#,"), u"18,446,744,073,709,551,614"_s);
    EXPECT_EQ(formatWideAmount(-twice, u"###"), u"-18446744073709551614"_s);
    EXPECT_EQ(formatWideAmount(1234567, u"###,###,###"), u"1,234,567"_s);
    EXPECT_EQ(clampedTo64Bits(twice), kTop);
    EXPECT_EQ(clampedTo64Bits(-twice), kBottom);
    EXPECT_EQ(clampedTo64Bits(-5), -5);
}
