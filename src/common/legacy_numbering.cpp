/*
 * Builds the rule for the legacy codes and sums lines under it into the four paid-amount
 * categories. The accumulator fixes its variant and match mode at construction, takes lines one at
 * a time and can give a result at any point, since reading leaves the sums as they are.
 */
#include "legacy_numbering.h"

namespace vartash {

const QList<int> &legacyDefiniteExpenseCodes() {
    static const QList<int> codes = {1, 2, 3, 4, 6, 10, 14, 16, 17, 18, 19, 20, 21, 24, 25, 26, 31, 32, 33, 34, 35};
    return codes;
}

const QList<int> &legacyNewerTwoCodes() {
    static const QList<int> codes = {170, 171, 173, 178};
    return codes;
}

namespace {

// QString::number gives plain digits such as "14", the form headingCodeText writes for a whole
// code, so the two texts can be equal.
CodeSet codeSet(int code, LegacyMatch match) {
    return match == LegacyMatch::Text ? CodeSet::textCode(QString::number(code)) : CodeSet::single(code);
}

} // namespace

CodeRule legacyNumberingRule(LegacyVariant variant, LegacyMatch match) {
    CodeRule rule;
    rule.add(codeSet(13, match), PettyCash, +1);
    rule.add(codeSet(14, match), PettyCash, -1);
    rule.add(codeSet(5, match), Prepayment, +1);
    rule.add(codeSet(6, match), Prepayment, -1);
    rule.add(codeSet(9, match), OnAccount, +1);
    rule.add(codeSet(10, match), OnAccount, -1);
    // Codes 6, 10 and 14 match a second time here: 1,000 under code 5 and 400 under code 6 give
    // prepayment 600 and definite expense 400, so the total stays 1,000.
    for (int code : legacyDefiniteExpenseCodes()) rule.add(codeSet(code, match), DefiniteExpense, +1);
    if (variant == LegacyVariant::NewerTwos)
        for (int code : legacyNewerTwoCodes()) rule.add(codeSet(code, match), DefiniteExpense, +1);
    return rule;
}

QList<int> legacyUndatedCategories() {
    return {PettyCash};
}

LegacyPaidAccumulator::LegacyPaidAccumulator(LegacyVariant variant, LegacyMatch match)
    : rule_(legacyNumberingRule(variant, match)) {}

void LegacyPaidAccumulator::add(const HeadingCode &code, qint64 amount, bool insideWindow) {
    rule_.forEachMatch(code, [&](int category, int sign) {
        // Has to agree with legacyUndatedCategories. Outside the window, 100 under code 14 lowers
        // petty cash by 100 and adds nothing to definite expense.
        if (!insideWindow && category != PettyCash) return;
        // Widened before the minus, because negating the lowest qint64 would overflow.
        sums_[category] += sign < 0 ? -WideAmount(amount) : WideAmount(amount);
    });
}

void LegacyPaidAccumulator::reset() {
    for (WideAmount &s : sums_) s = 0;
}

PaidAmounts LegacyPaidAccumulator::result() const {
    // Each category is clamped on its own, after all its lines are summed.
    return legacyPaidFromCategories(clampedTo64Bits(sums_[PettyCash]), clampedTo64Bits(sums_[Prepayment]),
                                    clampedTo64Bits(sums_[OnAccount]), clampedTo64Bits(sums_[DefiniteExpense]));
}

PaidAmounts legacyPaidFromCategories(qint64 t_p, qint64 p_p, qint64 a_h, qint64 h_g) {
    PaidAmounts r;
    r.t_p = t_p;
    r.p_p = p_p;
    r.a_h = a_h;
    r.h_g = h_g;
    return r;
}

} // namespace vartash
