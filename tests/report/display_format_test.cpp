/*
 * Checks how report figures turn into text under a display pattern, and which spreadsheet format a
 * pattern gives. A table of cases fixes single results, such as grouping, rounding, blank zeros
 * and quoted text. Further tests compare the report's formatting with the amount and percentage
 * functions of the screens, and make sure that patterns kept from earlier calls do not change
 * later results.
 */
#include "report/display_format.h"

#include "common/amount.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vartash::report;

// The value is a variant because integers, decimals, texts and null each take part in the cases.
struct FormatCase {
    QVariant value;
    const char *pattern;
    bool hideZeros;
    const char *expected;
};

class DisplayFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DisplayFormatTest, formatsLikeTheTemplatesShowIt) {
    const FormatCase &c = GetParam();
    DisplayFormat format;
    // Read as UTF-8, as the test source is.
    format.pattern = QString::fromUtf8(c.pattern);
    format.hideZeros = c.hideZeros;
    EXPECT_EQ(format.apply(c.value).toStdString(), c.expected)
        << c.value.toString().toStdString() << " with " << c.pattern;
}

// A pattern may hold up to three sections split by semicolons, for positive, negative and zero: -5
// under "#,;(#,)" gives "(5)". Text in single quotes is copied as it stands. Decimals use a slash,
// so 12.345 under "##.##" gives "12/35". Rounding comes before the test for zero: 0.004 becomes
// 0.00 and prints blank, and -0.001 leaves no stray minus. Text that is no number passes
// unchanged, even with hideZeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFormatTest,
    ::testing::Values(
        FormatCase{QVariant(qint64(1234567)), "###,###,###", false, "1,234,567"},
        FormatCase{QVariant(qint64(123)), "###,###,###", false, "123"},
        FormatCase{QVariant(qint64(-1234567)), "###,###,###", false, "-1,234,567"},
        FormatCase{QVariant(qint64(0)), "###,###,###", false, ""}, FormatCase{QVariant(qint64(0)), "#,##0", false, "0"},
        FormatCase{QVariant(qint64(0)), "#,##0", true, ""}, FormatCase{QVariant(qint64(0)), "###,###,###", true, ""},
        FormatCase{QVariant(QStringLiteral("0")), "#,", true, ""},
        FormatCase{QVariant(QStringLiteral("98765432109")), "#,", false, "98,765,432,109"},
        FormatCase{QVariant(std::numeric_limits<qint64>::max()), "#,", false, "9,223,372,036,854,775,807"},
        FormatCase{QVariant(std::numeric_limits<qint64>::min()), "#,", false, "-9,223,372,036,854,775,808"},
        // Amounts never go through floating point, so the last digits of big sums stay exact.
        FormatCase{QVariant(qint64(999999999999999999)), "###,###,###", false, "999,999,999,999,999,999"},
        FormatCase{QVariant(12.345), "##.##", false, "12/35"}, FormatCase{QVariant(12.5), "##.##", false, "12/5"},
        FormatCase{QVariant(12.0), "##.##", false, "12"}, FormatCase{QVariant(0.5), "##.##", false, "0/5"},
        // A decimal rounds as the figure it stands for, a half away from zero, though its double lies below it.
        FormatCase{QVariant(1.005), "##.##", false, "1/01"}, FormatCase{QVariant(2.675), "##.##", false, "2/68"},
        FormatCase{QVariant(-1.005), "##.##", false, "-1/01"},
        FormatCase{QVariant(QStringLiteral("0.125")), "##.##", false, "0/13"},
        FormatCase{QVariant(2.5), "#,", false, "3"}, FormatCase{QVariant(-2.5), "#,", false, "-3"},
        FormatCase{QVariant(QStringLiteral("0.38")), "##.##", true, "0/38"},
        FormatCase{QVariant(0.004), "##.##", false, ""}, FormatCase{QVariant(0.0), "##.##", true, ""},
        FormatCase{QVariant(-0.001), "##.##", false, ""}, FormatCase{QVariant(1234.5), "#,##0.00", false, "1,234/50"},
        FormatCase{QVariant(qint64(-5)), "#,;(#,)", false, "(5)"},
        FormatCase{QVariant(qint64(0)), "#,;-#,;'---------'", false, "---------"},
        FormatCase{QVariant(qint64(7)), "'%'#", false, "%7"},
        FormatCase{QVariant(QStringLiteral("كد 12")), "#,", true, "كد 12"}, FormatCase{QVariant(), "#,", false, ""},
        FormatCase{QVariant(qint64(1234)), "", false, "1234"}));

TEST(DisplayFormat, spreadsheetFormatsFollowThePattern) {
    DisplayFormat amounts{QStringLiteral("###,###,###")};
    // Repeated # groups shrink to the shortest equal form, which still leaves a zero blank.
    EXPECT_EQ(amounts.spreadsheetFormat().toStdString(), "#,###");
    DisplayFormat shown{QStringLiteral("#,##0")};
    EXPECT_EQ(shown.spreadsheetFormat().toStdString(), "#,##0");
    DisplayFormat percent{QStringLiteral("##.##")};
    EXPECT_EQ(percent.spreadsheetFormat().toStdString(), "#.##");
    // Hiding zeros needs all three sections: the negative one repeats the pattern with a minus,
    // and the empty text in the third blanks the zero.
    percent.hideZeros = true;
    EXPECT_EQ(percent.spreadsheetFormat().toStdString(), "#.##;-#.##;\"\"");
}

// Printed amounts and percentages read exactly as the screens show them.
TEST(DisplayFormat, agreesWithTheAmountRulesOfTheScreens) {
    // 999 and 1000 lie on either side of the first group separator, and the largest qint64 would
    // lose its last digits in a double.
    const qint64 amounts[] = {0, 5, -5, 999, 1000, -1234567, 100000000000, std::numeric_limits<qint64>::max()};
    // The patterns differ in what could drift apart: "#,##0" shows a zero, the others leave it
    // blank, and "###" has no grouping.
    for (const char *pattern : {"###,###,###", "#,", "#,##0", "###"}) {
        for (qint64 amount : amounts)
            EXPECT_EQ(formatNumber(QVariant(amount), QString::fromLatin1(pattern)).toStdString(),
                      vartash::formatAmount(amount, QString::fromLatin1(pattern)).toStdString())
                << pattern << " " << amount;
    }
    // 0.004 and 0.005 lie on either side of the rounding to two decimals, and 99.999 rounds up to
    // a whole number. The slash is passed in because printed decimals use it.
    for (double percent : {0.0, 0.004, 0.005, 0.38, 0.5, 12.345, 12.5, 99.999, 100.0, -3.25})
        EXPECT_EQ(formatNumber(QVariant(percent), QStringLiteral("##.##")).toStdString(),
                  vartash::percentText(percent, u'/').toStdString())
            << percent;
}

// Patterns are read once and kept: a figure formats the same however many other patterns were used in between,
// including after more of them than are kept.
TEST(DisplayFormat, keptPatternsFormatAsFreshlyReadOnes) {
    const QVariant negative(qint64(-1234567));
    const QVariant zero(qint64(0));
    // Between them these use the negative section, the quoted zero section and a pattern with
    // fixed decimals, so a damaged kept pattern is likely to show in one of them.
    const auto formatBoth = [&] {
        return QStringList{formatNumber(negative, QStringLiteral("#,;(#,);'-'")),
                           formatNumber(zero, QStringLiteral("#,;(#,);'-'")),
                           formatNumber(QVariant(1234.5), QStringLiteral("#,##0.00"))};
    };
    const QStringList first = formatBoth();
    // Checked against fixed texts first, as the later comparisons with first would also pass if
    // every result were wrong in the same way.
    EXPECT_EQ(first, (QStringList{QStringLiteral("(1,234,567)"), QStringLiteral("-"), QStringLiteral("1,234/50")}));
    for (int n = 0; n < 200; ++n) {
        // The number inside the quotes makes each pattern different and also appears in the
        // result, so n = 7 must give "7 5". A kept pattern returned for the wrong text would show
        // a different number.
        const QString other = QStringLiteral("'%1 '#,").arg(n);
        EXPECT_EQ(formatNumber(QVariant(qint64(5)), other), QStringLiteral("%1 5").arg(n));
        // Checks again at n = 0, 50, 100 and 150, while the three patterns may be still kept or
        // already dropped.
        if (n % 50 == 0) {
            EXPECT_EQ(formatBoth(), first) << n;
        }
    }
    // By now 49 other patterns have been used since the check at 150.
    EXPECT_EQ(formatBoth(), first);
}
