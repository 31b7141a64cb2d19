#pragma once
// The paid-amount rule: expense lines by heading code into petty cash, prepayment, on-account and definite expense.
#include "code_set.h"
#include "money_arithmetic.h"
#include <QFlags>
#include <QList>

#include <optional>

namespace vartash {

enum PaidCategory : int {
    PettyCash = 0,       // t_p
    Prepayment = 1,      // p_p
    OnAccount = 2,       // a_h
    DefiniteExpense = 3, // h_g
    HeldApart = 4,       // summed but not part of the total paid (variant F)
    PaidCategoryCount = 5
};

// Named variants of the base rule; screens combine them.
enum class PaidVariant : unsigned {
    A = 0x01, // 176 is subtracted from definite expense instead of prepayment
    B = 0x02, // 170 and 171 become the range 170 <= code <= 171
    C = 0x04, // 178 is not counted
    D = 0x08, // [164, 166] becomes 164 <= code < 166
    E = 0x10, // 180 is not counted
    F = 0x20, // [164, 166] is held apart and not added
};
Q_DECLARE_FLAGS(PaidVariants, PaidVariant)
Q_DECLARE_OPERATORS_FOR_FLAGS(PaidVariants)

// The base rule's sets.
const CodeRule &basePaidAmountRule();
// The difference a variant makes, as amendments of the base rule.
QList<RuleAmendment> paidVariantAmendments(PaidVariant variant);
// The base rule with the given variants applied.
CodeRule paidAmountRule(PaidVariants variants = {});

struct PaidAmounts {
    qint64 t_p = 0;
    qint64 p_p = 0;
    qint64 a_h = 0;
    qint64 h_g = 0;
    qint64 heldApart = 0; // variant F's separate sum; not in the total
    // The four together (t_p + p_p + a_h + h_g), or nullopt when they pass 64 bits.
    std::optional<qint64> checkedJamPardakht() const { return jamPardakhtSum().value(); }
    // The same for figures whose four are known to fit: every figure of the absorption engine, which refuses a
    // key (or a sum of keys) whose four do not. Past 64 bits it gives the end of the range the sum passed, never a
    // wrapped figure (a write of it is refused by the column check); figures put together elsewhere are read
    // with checkedJamPardakht().
    qint64 jam_pardakht() const { return clampedTo64Bits(jamPardakhtSum().wide()); }
    // The four added in 128 bits, for a refusal that names the exact figure.
    AmountSum jamPardakhtSum() const { return AmountSum(t_p).add(p_p).add(a_h).add(h_g); }
    bool operator==(const PaidAmounts &) const = default;
};

// Sums expense lines under a paid-amount rule (base or variant, possibly amended further by the screen).
class PaidAmountAccumulator {
public:
    explicit PaidAmountAccumulator(PaidVariants variants = {}) : acc_(paidAmountRule(variants), PaidCategoryCount) {}
    explicit PaidAmountAccumulator(CodeRule rule) : acc_(std::move(rule), PaidCategoryCount) {}

    void add(const HeadingCode &code, qint64 amount) { acc_.add(code, amount); }
    void add(double code, qint64 amount) { acc_.add(HeadingCode(code), amount); }
    // `cod` and `mablag` as read from the expense line.
    void addLine(const QVariant &cod, const QVariant &mablag) { acc_.addLine(cod, mablag); }
    void merge(const PaidAmountAccumulator &other) { acc_.merge(other.acc_); }
    void reset() { acc_.reset(); }

    PaidAmounts result() const;
    const CodeRule &rule() const { return acc_.rule(); }

private:
    CodeAccumulator acc_;
};

} // namespace vartash
