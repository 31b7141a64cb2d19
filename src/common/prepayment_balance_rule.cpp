/*
 * Builds, once on first use, the signed code rule that the balance accumulator sums by.
 * Prior-years entries are listed here; current-year ones are copied with their signs from the paid
 * rule, so a change to its prepayment entries changes this balance too.
 */
#include "prepayment_balance_rule.h"

#include "paid_amount_rule.h"

using namespace Qt::StringLiterals;

namespace vartash {
namespace {

CodeRule buildPrepaymentBalanceRule() {
    using S = CodeSet;
    CodeRule r;
    for (double k : {47, 88, 124, 125, 126}) r.add(S::single(k), PriorYearsPrepayment, +1);
    r.add(S::textCode(u"88.1"_s), PriorYearsPrepayment, +1);
    r.add(S::open(112, 113), PriorYearsPrepayment, +1);
    r.add(S::open(137, 138), PriorYearsPrepayment, +1);
    for (double k : {48, 89, 94, 127, 128, 129}) r.add(S::single(k), PriorYearsPrepayment, -1);
    for (const char16_t *t : {u"48.1", u"89.1", u"94.1", u"124.1", u"155.1"})
        r.add(S::textCode(QString::fromUtf16(t)), PriorYearsPrepayment, -1);
    // Open intervals leave out both ends: 112.5 adds, 113.5 subtracts, and 113 itself, where the
    // two intervals meet, is in neither.
    r.add(S::open(113, 114), PriorYearsPrepayment, -1);
    r.add(S::open(138, 139), PriorYearsPrepayment, -1);
    r.add(S::open(145, 146), PriorYearsPrepayment, -1);

    // The current year's balance is the prepayment category of the paid rule, taken from there.
    for (const RuleEntry &e : basePaidAmountRule().entries())
        if (e.category == Prepayment) r.add(e.set, CurrentPrepayment, e.sign);
    return r;
}

} // namespace

const CodeRule &prepaymentBalanceRule() {
    static const CodeRule rule = buildPrepaymentBalanceRule();
    return rule;
}

} // namespace vartash
