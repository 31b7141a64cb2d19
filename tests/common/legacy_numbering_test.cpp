/*
 * Checks how payments under the older heading codes are sorted into petty cash, definite expense
 * and two further categories. Lines go into a LegacyPaidAccumulator one at a time and the totals
 * are read from its result. The outcome depends on the variant, on whether a line falls inside the
 * date window, and on whether codes are matched as numbers or as written text.
 */
#include "common/legacy_numbering.h"

#include <gtest/gtest.h>

using namespace vartash;

namespace {

// The first argument is petty cash and the last is definite expense; all four are qint64, so the
// compiler would not notice a swap.
PaidAmounts paid(qint64 t_p, qint64 p_p, qint64 a_h, qint64 h_g) {
    return legacyPaidFromCategories(t_p, p_p, a_h, h_g);
}

// A new accumulator for each call keeps one case from leaking into the next.
PaidAmounts classify(double code, LegacyVariant variant, bool insideWindow = true) {
    LegacyPaidAccumulator acc(variant);
    acc.add(code, 1000, insideWindow);
    return acc.result();
}

struct CodeCase {
    double code;
    PaidAmounts plain;
    PaidAmounts newerTwos;
};

} // namespace

TEST(LegacyNumbering, eachCodeLandsInItsCategories) {
    const PaidAmounts none;
    const PaidAmounts definite = paid(0, 0, 0, 1000);
    // Codes 14, 6 and 10 settle an earlier payment: they lower one category and raise definite
    // expense by the same amount. Codes 170, 171, 173 and 178 count only under NewerTwos, and 172
    // and 176 under neither variant. 1.5 lands nowhere, so a fraction is not cut down to code 1.
    const CodeCase cases[] = {
        {13, paid(1000, 0, 0, 0), paid(1000, 0, 0, 0)},
        {14, paid(-1000, 0, 0, 1000), paid(-1000, 0, 0, 1000)},
        {5, paid(0, 1000, 0, 0), paid(0, 1000, 0, 0)},
        {6, paid(0, -1000, 0, 1000), paid(0, -1000, 0, 1000)},
        {9, paid(0, 0, 1000, 0), paid(0, 0, 1000, 0)},
        {10, paid(0, 0, -1000, 1000), paid(0, 0, -1000, 1000)},
        {1, definite, definite},
        {2, definite, definite},
        {4, definite, definite},
        {16, definite, definite},
        {21, definite, definite},
        {24, definite, definite},
        {26, definite, definite},
        {31, definite, definite},
        {35, definite, definite},
        {170, none, definite},
        {171, none, definite},
        {173, none, definite},
        {178, none, definite},
        {172, none, none},
        {176, none, none},
        {48, none, none},
        {110, none, none},
        {70, none, none},
        {1.5, none, none},
        {0, none, none},
    };
    for (const CodeCase &c : cases) {
        EXPECT_EQ(classify(c.code, LegacyVariant::Plain), c.plain) << c.code;
        EXPECT_EQ(classify(c.code, LegacyVariant::NewerTwos), c.newerTwos) << c.code;
    }
}

TEST(LegacyNumbering, totalPaidIsTheSumOfTheCountedCodesAndSettledCodesCancel) {
    LegacyPaidAccumulator acc;
    qint64 expected = 0;
    for (int code = 1; code <= 40; ++code) acc.add(code, qint64(code) * 1000);
    // Codes 6, 10 and 14 are added above but left out here, because their two entries cancel: code
    // 14 puts -14000 in petty cash and 14000 in definite expense.
    for (int code : {1, 2, 3, 4, 5, 9, 13, 16, 17, 18, 19, 20, 21, 24, 25, 26, 31, 32, 33, 34, 35})
        expected += qint64(code) * 1000;
    EXPECT_EQ(acc.result().jam_pardakht(), expected);
    // The codes that never count, not even through a category.
    for (int code : {7, 8, 11, 12, 15, 22, 23, 27, 28, 29, 30})
        EXPECT_EQ(classify(code, LegacyVariant::NewerTwos), PaidAmounts{}) << code;
}

TEST(LegacyNumbering, outsideTheDateWindowOnlyPettyCashCounts) {
    for (LegacyVariant v : {LegacyVariant::Plain, LegacyVariant::NewerTwos}) {
        EXPECT_EQ(classify(13, v, false), paid(1000, 0, 0, 0));
        // Code 14 lowers petty cash without raising definite expense.
        EXPECT_EQ(classify(14, v, false), paid(-1000, 0, 0, 0));
        // Codes 5 and 6 drop out entirely here, unlike the petty cash pair 13 and 14, which still
        // moves its own category.
        EXPECT_EQ(classify(5, v, false), PaidAmounts{});
        EXPECT_EQ(classify(6, v, false), PaidAmounts{});
        EXPECT_EQ(classify(1, v, false), PaidAmounts{});
    }
    EXPECT_EQ(classify(170, LegacyVariant::NewerTwos, false), PaidAmounts{});
    EXPECT_EQ(legacyUndatedCategories(), QList<int>{PettyCash});
}

TEST(LegacyNumbering, textMatchComparesTheWrittenCode) {
    // 2.001 is written "2": it matches by text but is not the number 2.
    LegacyPaidAccumulator byText(LegacyVariant::NewerTwos, LegacyMatch::Text);
    LegacyPaidAccumulator byNumber(LegacyVariant::NewerTwos, LegacyMatch::Number);
    for (LegacyPaidAccumulator *acc : {&byText, &byNumber}) {
        // By text this line counts and definite expense is 1000 + 500 = 1500; by number only the
        // 500 of code 170 remains. The 7 of code 13 is petty cash either way.
        acc->add(2.001, 1000);
        acc->add(170, 500);
        acc->add(13, 7);
    }
    EXPECT_EQ(byText.result(), paid(7, 0, 0, 1500));
    EXPECT_EQ(byNumber.result(), paid(7, 0, 0, 500));
    byText.reset();
    EXPECT_EQ(byText.result(), PaidAmounts{});
}

TEST(LegacyNumbering, ruleCategoriesFitThePaidAmounts) {
    const CodeRule rule = legacyNumberingRule(LegacyVariant::NewerTwos);
    // The count is the highest category index plus one, so a category added after DefiniteExpense
    // would change it.
    EXPECT_EQ(rule.categoryCount(), DefiniteExpense + 1);
    CodeAccumulator acc(rule, PaidCategoryCount);
    // One line feeds two categories with opposite signs, so the accumulator must not stop at the
    // first match.
    acc.add(HeadingCode(14), 300);
    EXPECT_EQ(acc.sum(PettyCash), -300);
    EXPECT_EQ(acc.sum(DefiniteExpense), 300);
}
