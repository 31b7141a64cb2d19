#pragma once
// The prepayment balance of a contract: what was paid in advance and not yet taken back, for earlier fiscal years
// (settled through their own heading codes) and for the current year (the prepayment category of the paid rule).
#include "code_set.h"
#include "money_arithmetic.h"

#include <optional>

namespace vartash {

enum PrepaymentCategory : int { PriorYearsPrepayment = 0, CurrentPrepayment = 1, PrepaymentCategoryCount = 2 };

// The rule as data; a line may count in both categories when its code is listed in both.
const CodeRule &prepaymentBalanceRule();

struct PrepaymentBalance {
    qint64 priorYears = 0;
    qint64 current = 0;
    // Both balances together, in 128 bits: its value() is nullopt when they pass 64 bits.
    AmountSum total() const { return AmountSum(priorYears).add(current); }
    bool operator==(const PrepaymentBalance &) const = default;
};

// Sums expense lines (`cod`, `mablag` as read) into the two balances.
class PrepaymentBalanceAccumulator {
public:
    PrepaymentBalanceAccumulator() : acc_(prepaymentBalanceRule(), PrepaymentCategoryCount) {}
    void add(const HeadingCode &code, qint64 amount) { acc_.add(code, amount); }
    void addLine(const QVariant &cod, const QVariant &mablag) { acc_.addLine(cod, mablag); }
    PrepaymentBalance result() const { return {acc_.sum(PriorYearsPrepayment), acc_.sum(CurrentPrepayment)}; }

private:
    CodeAccumulator acc_;
};

} // namespace vartash
