/*
 * Maps heading codes to the payment and debt categories of a contract, then derives total payments
 * and retention from the category sums. The rule is built once, on first use; a caller sums lines
 * under it, hands the sums to fromCategories and asks the result for its totals. A line counts in
 * every entry it matches, which code 5 relies on.
 */
#include "deposit_categories.h"

#include "amount.h"
#include "prepayment_balance_rule.h"

using namespace Qt::StringLiterals;

namespace vartash {
namespace {

void addCategorySingles(CodeRule &r, std::initializer_list<double> codes, int category, int sign = +1) {
    for (double code : codes) r.add(CodeSet::single(code), category, sign);
}

void addTexts(CodeRule &r, std::initializer_list<const char16_t *> codes, int category, int sign) {
    for (const char16_t *code : codes) r.add(CodeSet::textCode(QString::fromUtf16(code)), category, sign);
}

CodeRule buildDepositCategoryRule() {
    using S = CodeSet;
    CodeRule r;
    addCategorySingles(r, {1, 2, 40, 70, 71, 81, 153}, DepositStatements);
    // 101 opens a range two wide, so 102.5 is a statement too; the others cover one code and its
    // fractions, such as 115 to just under 116.
    for (double low : {101.0, 115.0, 131.0, 134.0, 139.0, 142.0})
        r.add(S::closedOpen(low, low == 101 ? 103 : low + 1), DepositStatements, +1);

    addCategorySingles(r, {170, 171, 172}, DepositSubsidies);
    addCategorySingles(r, {173, 174, 178}, DepositCurrency);

    addCategorySingles(r, {3, 4, 5, 41, 72, 73, 82}, DepositAdjustment);
    for (double low : {103.0, 104.0, 116.0, 132.0, 140.0, 143.0}) r.add(S::open(low, low + 1), DepositAdjustment, +1);
    r.add(S::closedOpen(135, 136), DepositAdjustment, +1);

    addCategorySingles(r, {42, 83}, DepositMaterial);
    r.add(S::open(4, 7), DepositMaterial, +1);
    // Code 5 is an adjustment code inside the material range: it shows on both lines and counts once in the sum.
    addCategorySingles(r, {5}, DepositTwice);
    for (double low : {117.0, 133.0, 136.0, 141.0, 144.0}) r.add(S::open(low, low + 1), DepositMaterial, +1);

    addCategorySingles(r, {14, 49}, DepositOnAccount);
    // Sign -1 reduces the debt: 500 under code 14 and 200 under code 15 leave 300 open.
    addCategorySingles(r, {15, 50, 146, 177}, DepositOnAccount, -1);
    // Matched through the code's text, so the test does not rest on how 50.1 is held in binary.
    addTexts(r, {u"50.1"}, DepositOnAccount, -1);

    // The prepayment debt is the prepayment balance (earlier years and this year) without code 91, which the
    // sheet leaves to the other debts.
    for (const RuleEntry &e : prepaymentBalanceRule().entries())
        if (e.set != S::single(91)) r.add(e.set, DepositPrepayment, e.sign);

    addCategorySingles(r, {158}, DepositInKind);
    addCategorySingles(r, {159}, DepositInKind, -1);
    addTexts(r, {u"159.1", u"161", u"161.1"}, DepositInKind, -1);
    return r;
}

} // namespace

const CodeRule &depositCategoryRule() {
    static const CodeRule rule = buildDepositCategoryRule();
    return rule;
}

DepositFigures DepositFigures::fromCategories(const std::function<qint64(int category)> &sum) {
    // Positional: the order has to follow the field declarations in DepositFigures. All are
    // qint64, so a swapped pair would still compile.
    return {sum(DepositStatements), sum(DepositSubsidies), sum(DepositCurrency),
            sum(DepositAdjustment), sum(DepositMaterial),  sum(DepositOnAccount),
            sum(DepositPrepayment), sum(DepositInKind),    sum(DepositTwice)};
}

namespace {

// Leaves out the three debts and subtracts the doubled part: a line of 100 under code 5 gives
// adjustment 100, material 100 and countedTwice 100, so the payments rise by 100.
AmountSum paymentsSum(const DepositFigures &f) {
    return AmountSum(f.statements)
        .add(f.subsidies)
        .add(f.currency)
        .add(f.adjustment)
        .add(f.material)
        .subtract(f.countedTwice);
}

} // namespace

std::optional<qint64> DepositFigures::checkedPayments() const {
    return paymentsSum(*this).value();
}

qint64 DepositFigures::payments() const {
    return clampedTo64Bits(paymentsSum(*this).wide());
}

// Starts from the clamped total. Payments of 1,005 give 100.5, which goes to the even 100.
qint64 DepositFigures::retention() const {
    return percentOfAmount(payments(), 10);
}

} // namespace vartash
