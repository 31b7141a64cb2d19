/*
 * Sorts heading codes into paid-amount categories, each set of codes carrying a sign that adds or
 * subtracts its amounts. The base rule is built once and shared; paidAmountRule amends a copy of
 * it for the chosen variants, and the accumulator sums expense lines under the outcome. The
 * amendments name base sets by their exact bounds, so a set changed in buildBaseRule has to be
 * changed in paidVariantAmendments too.
 */
#include "paid_amount_rule.h"

using namespace Qt::StringLiterals;

namespace vartash {
namespace {

CodeRule buildBaseRule() {
    using S = CodeSet;
    CodeRule r;
    r.add(S::single(18), PettyCash, +1);
    r.add(S::single(19), PettyCash, -1);

    for (double k : {12, 63, 65, 66, 79}) r.add(S::single(k), Prepayment, +1);
    r.add(S::open(110, 111), Prepayment, +1);
    for (double k : {13, 67, 68, 69, 80, 91, 176}) r.add(S::single(k), Prepayment, -1);
    r.add(S::open(111, 112), Prepayment, -1);

    r.add(S::single(14), OnAccount, +1);
    r.add(S::single(15), OnAccount, -1);

    // Ranges stop short of 12, 63, 65 and 79 because those are prepayment codes above; closing one
    // would put its code in two categories.
    r.add(S::open(0, 12), DefiniteExpense, +1);
    r.add(S::closedOpen(20, 29), DefiniteExpense, +1);
    r.add(S::closedOpen(51, 63), DefiniteExpense, +1);
    r.add(S::closedOpen(64, 65), DefiniteExpense, +1);
    r.add(S::closedOpen(70, 79), DefiniteExpense, +1);
    r.add(S::open(101, 110), DefiniteExpense, +1);
    r.add(S::open(114, 115), DefiniteExpense, +1);
    r.add(S::closed(141, 144), DefiniteExpense, +1);
    r.add(S::closed(147, 152), DefiniteExpense, +1);
    r.add(S::closed(164, 166), DefiniteExpense, +1);
    for (double k : {90, 92, 93, 160, 167, 168, 169, 170, 171, 173, 175, 178, 179, 180})
        r.add(S::single(k), DefiniteExpense, +1);
    r.add(S::textCode(u"50.2"_s), DefiniteExpense, +1);
    r.add(S::textCode(u"127.2"_s), DefiniteExpense, +1);
    // 50 is subtracted here while 50.2 is added above, so a code must keep its fraction until it
    // is matched.
    for (double k : {48, 50, 89, 159}) r.add(S::single(k), DefiniteExpense, -1);
    return r;
}

} // namespace

const CodeRule &basePaidAmountRule() {
    static const CodeRule rule = buildBaseRule();
    return rule;
}

QList<RuleAmendment> paidVariantAmendments(PaidVariant variant) {
    using S = CodeSet;
    using A = RuleAmendment;
    switch (variant) {
    case PaidVariant::A:
        return {A::recategorise(S::single(176), DefiniteExpense)};
    case PaidVariant::B:
        // The widened range already takes in 171, so its own entry goes; otherwise 171 would stand
        // in two sets.
        return {A::replaceSet(S::single(170), S::closed(170, 171)), A::remove(S::single(171))};
    case PaidVariant::C:
        return {A::remove(S::single(178))};
    case PaidVariant::D:
        return {A::replaceSet(S::closed(164, 166), S::closedOpen(164, 166))};
    case PaidVariant::E:
        return {A::remove(S::single(180))};
    case PaidVariant::F:
        return {A::recategorise(S::closed(164, 166), HeldApart)};
    }
    return {};
}

CodeRule paidAmountRule(PaidVariants variants) {
    // With D and F together, the set ends as 164 <= code < 166 under HeldApart, and 166 is counted
    // nowhere.
    CodeRule rule = basePaidAmountRule();
    // F moves [164, 166] before D narrows it, so that the two combine without losing either.
    for (PaidVariant v :
         {PaidVariant::A, PaidVariant::B, PaidVariant::C, PaidVariant::F, PaidVariant::D, PaidVariant::E})
        if (variants.testFlag(v)) rule.amend(paidVariantAmendments(v));
    return rule;
}

PaidAmounts PaidAmountAccumulator::result() const {
    PaidAmounts r;
    r.t_p = acc_.sum(PettyCash);
    r.p_p = acc_.sum(Prepayment);
    r.a_h = acc_.sum(OnAccount);
    r.h_g = acc_.sum(DefiniteExpense);
    r.heldApart = acc_.sum(HeldApart);
    return r;
}

} // namespace vartash
