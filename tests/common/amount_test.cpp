/*
 * Checks how amounts are read from text and database values, added up, and written back as grouped
 * text, plain text, percentages and shares. Value-parameterized tables drive parsing, pattern
 * formatting, percent text and shares, while plain tests cover sums and range limits. Two kinds of
 * failure are kept apart: an unreadable single amount reads as 0, but a sum that leaves 64 bits
 * gives an empty optional. Rounding differs as well: percent texts round halves away from zero,
 * while percentOfAmount rounds halves to the even neighbour.
 */
#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "sums_in_any_order.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vartash;

namespace {

// An expected 0 covers both a text that says zero and one that is refused, since parseAmount
// returns the same number for both.
struct ParseCase {
    const char16_t *text;
    qint64 expected;
};

class AmountParse : public ::testing::TestWithParam<ParseCase> {};

// The failure message converts the UTF-16 text to a std::string, because the stream cannot print
// char16_t text readably.
TEST_P(AmountParse, readsWholeAmountsAndCountsTheRestAsZero) {
    EXPECT_EQ(parseAmount(GetParam().text), GetParam().expected) << QString::fromUtf16(GetParam().text).toStdString();
}

// Separators count only between digits, so ",123", "123," and "1,,2" read as 0. "1000.00" gives
// 1000 because its fraction is zero, while "12.5" gives 0 rather than 12. Both ends of the qint64
// range parse exactly, and the first number past the top reads as 0 instead of being clamped or
// wrapped.
INSTANTIATE_TEST_SUITE_P(
    Texts, AmountParse,
    ::testing::Values(ParseCase{u"", 0}, ParseCase{u"   ", 0}, ParseCase{u"1234", 1234}, ParseCase{u"  1234 ", 1234},
                      ParseCase{u"-500", -500}, ParseCase{u"+7", 7}, ParseCase{u"1,234,567", 1234567},
                      ParseCase{u"\u06F1\u06F2\u06F3\u06F4", 1234},       // Persian digits
                      ParseCase{u"\u0661\u066C\u0662\u0663\u0664", 1234}, // Arabic-Indic with Arabic separator
                      ParseCase{u"1000.00", 1000}, ParseCase{u"12.5", 0}, ParseCase{u"abc", 0}, ParseCase{u"12a", 0},
                      ParseCase{u",123", 0}, ParseCase{u"123,", 0}, ParseCase{u"1,,2", 0}, ParseCase{u"-", 0},
                      ParseCase{u"1 000", 0}, ParseCase{u"9223372036854775807", std::numeric_limits<qint64>::max()},
                      ParseCase{u"-9223372036854775808", std::numeric_limits<qint64>::min()},
                      ParseCase{u"9223372036854775808", 0}, ParseCase{u"99999999999999999999", 0}));

TEST(Amount, readsDatabaseValuesAndSums) {
    EXPECT_EQ(amountFromVariant(QVariant()), 0);
    // This value needs more than 32 bits, so any narrowing to int on the way would show here.
    EXPECT_EQ(amountFromVariant(QVariant(qint64(123456789012345))), 123456789012345);
    // A double is taken only when it is whole and in range: 1e6 becomes 1000000 and 12.5 becomes
    // 0. 1e19 lies above the qint64 maximum of about 9.22e18, where a plain cast would be
    // undefined, so it must read as 0 too.
    EXPECT_EQ(amountFromVariant(QVariant(1e6)), 1000000);
    EXPECT_EQ(amountFromVariant(QVariant(12.5)), 0);
    EXPECT_EQ(amountFromVariant(QVariant(1e19)), 0);
    EXPECT_EQ(amountFromVariant(QVariant(QStringLiteral("1,000"))), 1000);
    EXPECT_EQ(amountFromVariant(QVariant(QStringLiteral("x"))), 0);

    // 1000 + 0 + 0 - 400 + 2000 = 2600: an empty or unreadable text adds nothing and does not
    // spoil the sum.
    EXPECT_EQ(sumAmounts({"1000", "", "x", "-400", "2,000"}), 2600);
    EXPECT_EQ(sumAmounts({}), 0);
    // A sum past 64 bits is no sum: it never wraps round to the other sign.
    EXPECT_EQ(sumAmounts({"9223372036854775807", "1"}), std::nullopt);
    EXPECT_EQ(sumAmounts({"-9223372036854775808", "-1"}), std::nullopt);
    // A total exactly at the top of the range is still a valid sum; only one beyond it is refused.
    EXPECT_EQ(sumAmounts({"9223372036854775807", "-1", "1"}), std::numeric_limits<qint64>::max());
}

// A sum of amount texts is the same in every order of the texts: its figure, or none past 64 bits.
TEST(Amount, sumsOfTextsAreTheSameInEveryOrder) {
    // Each set of terms is tried in every order, because a running 64-bit total could overflow
    // halfway in one order and not in another although the final sum is the same.
    for (const vartash::testing::SumInAnyOrder &c : vartash::testing::sumsInAnyOrder())
        for (const QList<qint64> &order : vartash::testing::everyOrder(c.terms)) {
            QStringList texts;
            for (qint64 term : order) texts << QString::number(term);
            // The cast to qint64 runs only after the range check, so a sum that does not fit
            // becomes nullopt and not a wrapped figure.
            const auto expected = fitsIn64Bits(c.sum) ? std::optional<qint64>(qint64(c.sum)) : std::nullopt;
            EXPECT_EQ(sumAmounts(texts), expected) << c.what << ": " << texts.join(u' ').toStdString();
        }
}

TEST(Amount, theColumnsRange) {
    // The column holds eighteen digits of either sign. 10^18 is refused although it fits easily in
    // a qint64, so passing the 64-bit check is not enough for storing.
    EXPECT_TRUE(fitsAmountColumn(999'999'999'999'999'999));
    EXPECT_TRUE(fitsAmountColumn(-999'999'999'999'999'999));
    EXPECT_FALSE(fitsAmountColumn(1'000'000'000'000'000'000));
    // The minimum has no positive counterpart in qint64, so a range check that negates the value
    // or takes its absolute value would overflow on exactly this input.
    EXPECT_FALSE(fitsAmountColumn(std::numeric_limits<qint64>::min()));
}

struct FormatCase {
    qint64 value;
    const char16_t *pattern;
    const char16_t *expected;
};

class AmountFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AmountFormat, writesPattern) {
    const FormatCase &c = GetParam();
    EXPECT_EQ(formatAmount(c.value, c.pattern), QString::fromUtf16(c.expected));
}

// Zero is blank unless the pattern holds a 0 digit, as "#,##0" does. The number of # groups sets
// no limit: 1234567890123 keeps all its digits under "###,###,###", and only a comma in the
// pattern turns grouping on. The qint64 minimum is included because its magnitude cannot be had by
// negating it.
INSTANTIATE_TEST_SUITE_P(
    Patterns, AmountFormat,
    ::testing::Values(FormatCase{1234567, u"###,###,###", u"1,234,567"}, FormatCase{0, u"###,###,###", u""},
                      FormatCase{0, u"#,", u""}, FormatCase{0, u"###", u""}, FormatCase{0, u"#,##0", u"0"},
                      FormatCase{999, u"#,", u"999"}, FormatCase{1000, u"#,", u"1,000"},
                      FormatCase{-1234, u"#,", u"-1,234"}, FormatCase{-12345678, u"###,###,###", u"-12,345,678"},
                      FormatCase{1234567890123, u"###,###,###", u"1,234,567,890,123"},
                      FormatCase{1234, u"###", u"1234"},
                      FormatCase{std::numeric_limits<qint64>::min(), u"#,", u"-9,223,372,036,854,775,808"}));

// Unlike the patterns above, plain text writes zero as "0" and never groups digits.
TEST(Amount, plainText) {
    EXPECT_EQ(plainAmount(0), "0");
    EXPECT_EQ(plainAmount(-1234567), "-1234567");
    EXPECT_EQ(plainAmount(std::numeric_limits<qint64>::max()), "9223372036854775807");
}

struct PercentCase {
    double value;
    const char *expected;
};

class PercentTextCase : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentTextCase, twoDecimalsHalvesAwayZerosHidden) {
    EXPECT_EQ(percentText(GetParam().value), QString::fromLatin1(GetParam().expected)) << GetParam().value;
}

// 1.005 and 2.675 have no exact double and are stored slightly below the written figure, so
// rounding the stored value directly would give 1 and 2.67. The expected 1.01 and 2.68 follow the
// decimal figure. Whatever rounds to zero, such as 0.004, is shown as an empty text.
INSTANTIATE_TEST_SUITE_P(Values, PercentTextCase,
                         ::testing::Values(PercentCase{12.5, "12.5"}, PercentCase{33.333333, "33.33"},
                                           PercentCase{66.666666, "66.67"}, PercentCase{0.5, "0.5"},
                                           PercentCase{0.004, ""}, PercentCase{0.005, "0.01"}, PercentCase{0, ""},
                                           PercentCase{1.005, "1.01"}, PercentCase{2.675, "2.68"},
                                           PercentCase{100, "100"}, PercentCase{99.999, "100"},
                                           PercentCase{-12.345, "-12.35"}, PercentCase{250.1, "250.1"}));

TEST(Amount, percentTextForTemplatesUsesTheirSeparator) {
    EXPECT_EQ(percentText(12.5, u'/'), "12/5");
    // A whole percentage drops its decimals and the separator with them.
    EXPECT_EQ(percentText(7.0, u'/'), "7");
    EXPECT_EQ(percentText(0.38, u'/'), "0/38");
}

// Exact in integers with one rounding, halves away from zero as every shown figure rounds, also where the product
// passes 64 bits.
TEST(Amount, exactPercentTextRoundsHalvesAwayFromZero) {
    struct Case {
        qint64 part, whole;
        const char *expected;
    };
    // 1/20000 is 0.005 percent and gives 0.01, and 1/800 is 0.125 percent and gives 0.13; rounding
    // halves to even would give 0 and 0.12. A share that rounds to zero is written "0" here, while
    // percentText leaves it blank. A whole of zero gives an empty text instead of a division.
    const Case cases[] = {{1, 8, "12.5"},
                          {1, 3, "33.33"},
                          {2, 3, "66.67"},
                          {38, 10000, "0.38"},
                          {1, 20000, "0.01"}, // halves: 0.005, 0.015, 0.125
                          {3, 20000, "0.02"},
                          {1, 800, "0.13"},
                          {-1, 800, "-0.13"},
                          {1, 40000, "0"},
                          {3, 40000, "0.01"},
                          {1, 1, "100"},
                          {-1, 8, "-12.5"},
                          {5, 0, ""},
                          {999999999999999999, 999999999999999998, "100"},
                          {999999999999999999, 1, "99999999999999999900"},
                          {123456789012345678, 999999999999999999, "12.35"}};
    for (const Case &c : cases)
        EXPECT_EQ(exactPercentText(c.part, c.whole).toStdString(), c.expected) << c.part << "/" << c.whole;
    EXPECT_EQ(exactPercentText(38, 10000, u'/'), "0/38");
}

struct ShareCase {
    qint64 amount;
    qint64 percent;
    qint64 expected;
};

class PercentOf : public ::testing::TestWithParam<ShareCase> {};

TEST_P(PercentOf, roundsHalvesToEven) {
    const ShareCase &c = GetParam();
    EXPECT_EQ(percentOfAmount(c.amount, c.percent), c.expected) << c.amount << " x " << c.percent;
}

// 150 x 1% is 1.5 and goes up to 2, while 250 x 1% is 2.5 and goes down to 2, the even neighbour
// each time. Negative amounts mirror this. The large case is 11'111'111'011'111.05 before
// rounding.
INSTANTIATE_TEST_SUITE_P(Shares, PercentOf,
                         ::testing::Values(ShareCase{150, 1, 2}, ShareCase{250, 1, 2}, ShareCase{-150, 1, -2},
                                           ShareCase{-250, 1, -2}, ShareCase{333, 10, 33}, ShareCase{335, 10, 34},
                                           ShareCase{325, 10, 32}, ShareCase{10'000'000, 5, 500'000},
                                           ShareCase{6'000'000, 15, 900'000},
                                           // beyond 10^10 the exact rounding still holds
                                           ShareCase{123'456'789'012'345, 9, 11'111'111'011'111}, ShareCase{0, 10, 0}));

} // namespace
