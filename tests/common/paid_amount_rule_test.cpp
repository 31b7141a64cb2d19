/*
 * Checks how payment lines are sorted by heading code into signed category sums. A code, given as
 * a number, text or database value, becomes a HeadingCode that holds both a number and a text
 * form; a CodeSet matches one form or the other, and a CodeRule ties each set to a category and a
 * sign. The accumulators apply a rule line by line and hand back a PaidAmounts, whose jam_pardakht
 * is the overall total. The tests cover the base rule, its variants, rules amended by a caller,
 * and sums too large for 64 bits.
 */
#include "common/legacy_numbering.h"
#include "common/paid_amount_rule.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

// Where one line of 1,000 rials lands: the category's sum, or nothing at all.
PaidAmounts classifyPaid(double code, PaidVariants variants = {}, qint64 amount = 1000) {
    // A fresh accumulator for each call keeps one code's result from leaking into the next, so a
    // single line can be judged alone.
    PaidAmountAccumulator acc(variants);
    acc.add(code, amount);
    return acc.result();
}

// Builds the expected result for one category and leaves the other fields at zero. Comparing
// against it therefore also shows that the line did not land anywhere else. A deduction is written
// as a negative amount, as in only(PettyCash, -1000) for code 19.
PaidAmounts only(PaidCategory category, qint64 amount) {
    PaidAmounts r;
    switch (category) {
    case PettyCash:
        r.t_p = amount;
        break;
    case Prepayment:
        r.p_p = amount;
        break;
    case OnAccount:
        r.a_h = amount;
        break;
    case DefiniteExpense:
        r.h_g = amount;
        break;
    case HeldApart:
        r.heldApart = amount;
        break;
    default:
        break;
    }
    return r;
}

struct PaidCodeCase {
    double code;
    PaidAmounts expected;
};

// Covers both signs of the base rule with a positive line of 1,000: the sign of the expected
// amount comes from the code's set, not from the line. Codes with a fraction matter here, since 50
// deducts from the definite expense while 50.2 adds to it.
TEST(PaidAmountRule, baseSetsClassifyEachCode) {
    const PaidCodeCase cases[] = {
        {18, only(PettyCash, 1000)},          {19, only(PettyCash, -1000)},
        {12, only(Prepayment, 1000)},         {63, only(Prepayment, 1000)},
        {65, only(Prepayment, 1000)},         {79, only(Prepayment, 1000)},
        {110.2, only(Prepayment, 1000)},      {110.4, only(Prepayment, 1000)},
        {13, only(Prepayment, -1000)},        {91, only(Prepayment, -1000)},
        {176, only(Prepayment, -1000)},       {111.2, only(Prepayment, -1000)},
        {14, only(OnAccount, 1000)},          {15, only(OnAccount, -1000)},
        {1, only(DefiniteExpense, 1000)},     {11.5, only(DefiniteExpense, 1000)},
        {20, only(DefiniteExpense, 1000)},    {28.5, only(DefiniteExpense, 1000)},
        {51, only(DefiniteExpense, 1000)},    {62.9, only(DefiniteExpense, 1000)},
        {64, only(DefiniteExpense, 1000)},    {70, only(DefiniteExpense, 1000)},
        {102.1, only(DefiniteExpense, 1000)}, {114.5, only(DefiniteExpense, 1000)},
        {141, only(DefiniteExpense, 1000)},   {144, only(DefiniteExpense, 1000)},
        {147, only(DefiniteExpense, 1000)},   {152, only(DefiniteExpense, 1000)},
        {164, only(DefiniteExpense, 1000)},   {166, only(DefiniteExpense, 1000)},
        {90, only(DefiniteExpense, 1000)},    {180, only(DefiniteExpense, 1000)},
        {50.2, only(DefiniteExpense, 1000)},  {127.2, only(DefiniteExpense, 1000)},
        {48, only(DefiniteExpense, -1000)},   {50, only(DefiniteExpense, -1000)},
        {89, only(DefiniteExpense, -1000)},   {159, only(DefiniteExpense, -1000)},
    };
    for (const PaidCodeCase &c : cases) EXPECT_EQ(classifyPaid(c.code), c.expected) << c.code;
}

TEST(PaidAmountRule, codesOutsideEverySetCountNowhere) {
    std::vector<double> codes = {0, 16, 17, 49, 94, 101, 145, 146, 153, 158, 161, 172, 174, 177,
                                 // a fraction matches only a range or a text
                                 48.1, 88.1, 50.3, 127, 170.5, 12.5, 18.5, 176.1};
    for (int k = 29; k <= 47; ++k) codes.push_back(k);
    for (int k = 81; k <= 88; ++k) codes.push_back(k);
    // Whole codes from 110 to 140 match nothing, although fractional codes between them such as
    // 110.2, 114.5 and 127.2 do count.
    for (int k = 110; k <= 140; ++k) codes.push_back(k);
    for (double code : codes) EXPECT_EQ(classifyPaid(code), PaidAmounts{}) << code;
}

TEST(PaidAmountRule, everyCodeBelongsToAtMostOneSet) {
    // A line must never count twice in the total, whatever its code.
    for (PaidVariants v : {PaidVariants{}, PaidVariants{PaidVariant::A | PaidVariant::B | PaidVariant::D},
                           PaidVariants{PaidVariant::A | PaidVariant::B | PaidVariant::F}}) {
        const CodeRule rule = paidAmountRule(v);
        // Counts in whole tenths and divides, because adding 0.1 repeatedly would drift. The step
        // 502 gives exactly the double written as 50.2, so codes matched by their text are reached
        // too. The sweep runs from 0 to 200.
        for (int tenth = 0; tenth <= 2000; ++tenth) {
            const HeadingCode code(tenth / 10.0);
            int matches = 0;
            rule.forEachMatch(code, [&](int, int) { ++matches; });
            // No match is acceptable, since many codes belong to no set; two matches would add the
            // same line twice.
            EXPECT_LE(matches, 1) << code.text.toStdString();
        }
    }
}

TEST(PaidAmountRule, summingLines) {
    PaidAmountAccumulator acc;
    acc.add(18, 1000);
    // Code 19 deducts from the category that 18 adds to: 1000 - 400 = 600.
    acc.add(19, 400);
    EXPECT_EQ(acc.result().t_p, 600);
    EXPECT_EQ(acc.result().jam_pardakht(), 600);

    // Lines read as the database gives them: empty or unreadable amounts and null codes add nothing.
    PaidAmountAccumulator lines;
    // The thousands separator is accepted, so this line adds 5000 and is the sole contribution to
    // the on-account sum.
    lines.addLine(QVariant(14.0), QVariant(u"5,000"_s));
    lines.addLine(QVariant(14.0), QVariant(u""_s));
    lines.addLine(QVariant(14.0), QVariant(u"abc"_s));
    lines.addLine(QVariant(), QVariant(qint64(9000)));
    lines.addLine(QVariant(u"50.2"_s), QVariant(qint64(700)));
    lines.addLine(QVariant(50.2f), QVariant(qint64(300))); // a single-precision column still reads "50.2"
    // The fields run t_p, p_p, a_h, h_g, heldApart. The two 50.2 lines, one from text and one from
    // a float, meet in h_g as 700 + 300 = 1000.
    EXPECT_EQ(lines.result(), (PaidAmounts{0, 0, 5000, 1000, 0}));
    EXPECT_EQ(lines.result().jam_pardakht(), 6000);

    // Deductions beyond payments give negative sums.
    PaidAmountAccumulator project;
    project.add(12, 2'000'000);
    project.add(13, 3'000'000);
    project.add(15, 100);
    EXPECT_EQ(project.result().p_p, -1'000'000);
    // The total keeps the sign of its parts: 2,000,000 - 3,000,000 = -1,000,000, less 100 on
    // account gives -1,000,100.
    EXPECT_EQ(project.result().jam_pardakht(), -1'000'100);

    // Group totals from per-project accumulators.
    acc.merge(project);
    // Merging adds category by category, so the 600 gathered earlier in acc stays beside the
    // project's negative sums.
    EXPECT_EQ(acc.result(), (PaidAmounts{600, -1'000'000, -100, 0, 0}));
    acc.reset();
    EXPECT_EQ(acc.result(), PaidAmounts{});
}

// One code with its result under the base rule and under the variants. An empty result means the
// line counts nowhere.
struct VariantCase {
    PaidVariants variants;
    double code;
    PaidAmounts base;
    PaidAmounts withVariant;
};

TEST(PaidAmountRule, namedVariants) {
    using V = PaidVariant;
    // Variants combine as flags, and the combinations fix which one wins. D drops 166 but leaves
    // 165 and 165.5, while F moves 165 and 166 to the held-apart sum; with both set, 166 is
    // dropped and 165 is held apart.
    const VariantCase cases[] = {
        {V::A, 176, only(Prepayment, -1000), only(DefiniteExpense, -1000)},
        {V::B, 170.5, {}, only(DefiniteExpense, 1000)},
        {V::B, 170, only(DefiniteExpense, 1000), only(DefiniteExpense, 1000)},
        {V::B, 171, only(DefiniteExpense, 1000), only(DefiniteExpense, 1000)},
        {V::C, 178, only(DefiniteExpense, 1000), {}},
        {V::D, 166, only(DefiniteExpense, 1000), {}},
        {V::D, 165.5, only(DefiniteExpense, 1000), only(DefiniteExpense, 1000)},
        {V::E, 180, only(DefiniteExpense, 1000), {}},
        {V::F, 165, only(DefiniteExpense, 1000), only(HeldApart, 1000)},
        {V::F, 166, only(DefiniteExpense, 1000), only(HeldApart, 1000)},
        // combinations the report screens use
        {V::A | V::B | V::D, 176, only(Prepayment, -1000), only(DefiniteExpense, -1000)},
        {V::A | V::B | V::D, 170.5, {}, only(DefiniteExpense, 1000)},
        {V::A | V::B | V::D, 166, only(DefiniteExpense, 1000), {}},
        {V::A | V::B | V::F, 164, only(DefiniteExpense, 1000), only(HeldApart, 1000)},
        {V::B | V::C, 178, only(DefiniteExpense, 1000), {}},
        {V::A | V::E, 180, only(DefiniteExpense, 1000), {}},
        {V::D | V::F, 165, only(DefiniteExpense, 1000), only(HeldApart, 1000)},
        {V::D | V::F, 166, only(DefiniteExpense, 1000), {}},
    };
    for (const VariantCase &c : cases) {
        // Checking the base result as well proves that the variant makes the difference, or, for
        // 170 and 171 under B, that it makes none.
        EXPECT_EQ(classifyPaid(c.code), c.base) << c.code;
        EXPECT_EQ(classifyPaid(c.code, c.variants), c.withVariant) << c.code << " variants " << int(c.variants);
    }

    // Variant A moves 176 between categories without changing the total; F keeps its sum out of the total.
    EXPECT_EQ(classifyPaid(176, V::A).jam_pardakht(), classifyPaid(176).jam_pardakht());
    EXPECT_EQ(classifyPaid(165, V::F).jam_pardakht(), 0);
}

TEST(CodeRule, screensStateTheirDifferencesAsData) {
    // A screen copies the base rule and amends it; the base rule stays as it was.
    const CodeRule own = basePaidAmountRule().amended({
        RuleAmendment::add(CodeSet::textCode(u"88.1"_s), DefiniteExpense, +1),
        RuleAmendment::remove(CodeSet::single(18)),
        RuleAmendment::replaceSet(CodeSet::open(110, 111), CodeSet::closedOpen(110, 111)),
    });
    PaidAmountAccumulator acc(own);
    acc.add(88.1, 10);
    acc.add(18, 20);
    acc.add(110, 30);
    EXPECT_EQ(acc.result(), (PaidAmounts{0, 30, 0, 10, 0}));
    // Run after the amendment, these two lines would fail if amended() changed the shared base
    // rule instead of a copy.
    EXPECT_EQ(classifyPaid(88.1), PaidAmounts{});
    EXPECT_EQ(classifyPaid(18), only(PettyCash, 1000));
}

TEST(CodeRule, linesMayCountInSeveralSetsOfOtherRules) {
    // Rules other than the paid amount may file one code under two categories.
    enum { P, T };
    const CodeRule rule =
        CodeRule().add(CodeSet::single(12), P, +1).add(CodeSet::closed(1, 20), T, +1).add(CodeSet::single(13), P, -1);
    CodeAccumulator acc(rule);
    acc.add(HeadingCode(12), 100);
    acc.add(HeadingCode(13), 40);
    // Codes 12 and 13 both lie in 1 to 20, so T takes 100 + 40 = 140, while P takes 100 - 40 = 60.
    // Category 7 appears in no set and reads as zero.
    EXPECT_EQ(acc.sum(P), 60);
    EXPECT_EQ(acc.sum(T), 140);
    EXPECT_EQ(acc.sum(7), 0);
}

// An open bound leaves out its end value and a closed one includes it. A single code is compared
// with its fraction, so 50 does not take 50.2; a text code compares the written form, so "50.2"
// does not take 50.25.
TEST(CodeSet, boundsAsWritten) {
    struct Case {
        CodeSet set;
        double code;
        bool in;
    };
    const Case cases[] = {
        {CodeSet::open(0, 12), 0, false},
        {CodeSet::open(0, 12), 0.1, true},
        {CodeSet::open(0, 12), 12, false},
        {CodeSet::closedOpen(20, 29), 20, true},
        {CodeSet::closedOpen(20, 29), 29, false},
        {CodeSet::closed(141, 144), 144, true},
        {CodeSet::openClosed(1, 2), 1, false},
        {CodeSet::openClosed(1, 2), 2, true},
        {CodeSet::single(50), 50, true},
        {CodeSet::single(50), 50.2, false},
        {CodeSet::textCode(u"50.2"_s), 50.2, true},
        {CodeSet::textCode(u"50.2"_s), 50.25, false},
    };
    for (const Case &c : cases) EXPECT_EQ(c.set.contains(HeadingCode(c.code)), c.in) << c.code;
}

// The text form has at most two decimals, no trailing zeros and no zero before the point, and zero
// itself becomes empty text. Text codes must be written the same way to match: 50.204 reads as
// "50.2", and 0.5 as ".5".
TEST(HeadingCode, textFormForTheTextTests) {
    const std::pair<double, const char *> cases[] = {
        {50.2, "50.2"},     {127.2, "127.2"}, {88.1, "88.1"}, {139, "139"},     {102.10, "102.1"},
        {110.25, "110.25"}, {0, ""},          {0.5, ".5"},    {50.204, "50.2"},
    };
    for (auto [code, text] : cases) EXPECT_EQ(headingCodeText(code), QString::fromLatin1(text)) << code;

    // A null code takes the same form as code 0, which belongs to no set of the base rule.
    EXPECT_EQ(HeadingCode::fromVariant(QVariant()).text, "");
    EXPECT_EQ(HeadingCode::fromVariant(QVariant()).value, 0);
    EXPECT_EQ(HeadingCode::fromVariant(QVariant(u"50.20"_s)).text, "50.2");
    EXPECT_EQ(HeadingCode::fromVariant(QVariant(50.2f)).text, "50.2");
    EXPECT_EQ(HeadingCode::fromVariant(QVariant(qint64(139))).value, 139);
    // Text that is not a number falls back to 0 rather than reporting an error.
    EXPECT_EQ(HeadingCode::fromText(u"x").value, 0);
}

} // namespace

// Figures near the top of the range: the sums are exact while they fit (a term may pass the range on the way) and
// refused past it; the unchecked reading stops at the end of the range, never at a wrapped figure of the other sign.
TEST(PaidAmountRule, sumsNearTheTopOfTheRangeAreExactOrRefused) {
    // Two of these make 10^19, past the 64-bit maximum of about 9.22 * 10^18, while one alone
    // fits.
    constexpr qint64 five = 5'000'000'000'000'000'000;
    constexpr qint64 top = std::numeric_limits<qint64>::max(), bottom = std::numeric_limits<qint64>::min();
    const struct {
        PaidAmounts paid;
        std::optional<qint64> checked;
        // What jam_pardakht returns: the exact total when it fits, otherwise the nearest end of
        // the range, where checkedJamPardakht gives no value.
        qint64 shown;
    } cases[] = {
        {{five, five, -five, 0, 0}, five, five},
        {{five, 0, five, 0, 0}, std::nullopt, top},
        {{-five, -five, 0, 0, 0}, std::nullopt, bottom},
        {{top, 1, -1, 0, 0}, top, top},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.paid.checkedJamPardakht(), c.checked);
        EXPECT_EQ(c.paid.jam_pardakht(), c.shown);
    }

    // Lines summed by the rule's accumulators: two lines of five each in one category.
    PaidAmountAccumulator paid;
    LegacyPaidAccumulator legacy;
    for (int i = 0; i < 2; ++i) {
        paid.add(18, five);
        // The legacy accumulator files code 13 under t_p, whereas the current rule deducts it from
        // p_p.
        legacy.add(13, five);
    }
    paid.add(12, five);
    paid.add(13, five); // prepayment settled: the category comes back to zero
    EXPECT_EQ(paid.result().t_p, top);
    EXPECT_EQ(paid.result().p_p, 0);
    EXPECT_EQ(legacy.result().t_p, top);
    CodeAccumulator categories(basePaidAmountRule(), PaidCategoryCount);
    categories.add(HeadingCode(18), five);
    categories.add(HeadingCode(18), five);
    EXPECT_EQ(categories.checkedSum(PettyCash), std::nullopt);
    categories.add(HeadingCode(19), five); // settled: back within the range
    // Succeeds only if the accumulator holds the exact 10^19 between lines. Had it stopped at the
    // maximum, deducting five would leave 4,223,372,036,854,775,807.
    EXPECT_EQ(categories.checkedSum(PettyCash), five);
}
