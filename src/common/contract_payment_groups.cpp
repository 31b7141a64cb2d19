/*
 * Builds the table that sends an expense line's heading code to its payment groups, and totals the
 * six groups that make up the contractor's payments. The table is built on first use and then
 * shared by reference. Matching does not stop at the first hit, so the sets of the paid groups
 * have to stay disjoint, or one payment would enter the total twice.
 */
#include "contract_payment_groups.h"

#include "prepayment_balance_rule.h"

namespace vartash {
namespace {

using S = CodeSet;

void addSingles(CodeRule &r, std::initializer_list<double> codes, int group) {
    for (double k : codes) r.add(S::single(k), group, +1);
}

CodeRule buildRule() {
    CodeRule r;
    // Statements: prior years, then the current year (70 appears in both lists and is taken once).
    addSingles(r, {40, 70, 81, 153}, StatementsPaid);
    for (double low : {115, 131, 134, 139, 142}) r.add(S::closedOpen(low, low + 1), StatementsPaid, +1);
    addSingles(r, {1, 2, 71}, StatementsPaid);
    r.add(S::closedOpen(101, 103), StatementsPaid, +1);

    addSingles(r, {41, 82}, PriceAdjustmentPaid);
    for (double low : {116, 132, 140, 143}) r.add(S::open(low, low + 1), PriceAdjustmentPaid, +1);
    r.add(S::closedOpen(135, 136), PriceAdjustmentPaid, +1);
    addSingles(r, {3, 4, 72, 73}, PriceAdjustmentPaid);
    // Two open ranges instead of one up to 105, so that 104 itself matches neither: 103.5 and
    // 104.5 count here, 104 does not.
    r.add(S::open(103, 104), PriceAdjustmentPaid, +1);
    r.add(S::open(104, 105), PriceAdjustmentPaid, +1);

    addSingles(r, {42, 83}, MaterialDifferencePaid);
    for (double low : {117, 133, 136, 141, 144}) r.add(S::open(low, low + 1), MaterialDifferencePaid, +1);
    // Open at both ends: 4 is already a price adjustment and 7 a carriage code, so a closed bound
    // would count those lines in two groups.
    r.add(S::open(4, 7), MaterialDifferencePaid, +1);
    r.add(S::open(105, 107), MaterialDifferencePaid, +1);

    addSingles(r, {174, 173, 178}, CurrencyDifferencePaid);
    addSingles(r, {172, 170, 171}, SubsidyTargetingPaid);

    addSingles(r, {43, 84}, CarriagePaid);
    r.add(S::open(118, 119), CarriagePaid, +1);
    addSingles(r, {7, 8}, CarriagePaid);
    r.add(S::open(107, 109), CarriagePaid, +1);

    // The prepayment debt is the prepayment balance, its two parts together.
    for (const RuleEntry &e : prepaymentBalanceRule().entries()) r.add(e.set, PrepaymentDebt, e.sign);
    return r;
}

} // namespace

const CodeRule &contractPaymentGroupsRule() {
    static const CodeRule rule = buildRule();
    return rule;
}

namespace {

// Leaves out prepaymentDebt, which is an open debt and not a payment. Both totals use this one
// sum, so they differ only past 64 bits.
AmountSum contractorSum(const ContractPayments &p) {
    return AmountSum(p.statements)
        .add(p.priceAdjustment)
        .add(p.materialDifference)
        .add(p.currencyDifference)
        .add(p.subsidyTargeting)
        .add(p.carriage);
}

} // namespace

std::optional<qint64> ContractPayments::checkedContractorTotal() const {
    return contractorSum(*this).value();
}

qint64 ContractPayments::contractorTotal() const {
    return clampedTo64Bits(contractorSum(*this).wide());
}

} // namespace vartash
