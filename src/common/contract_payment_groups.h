#pragma once
// What was paid on a contract, by kind of payment document: statements, price adjustment, material-price difference,
// currency difference, subsidy targeting, carriage of materials (these six make the contractor's total) and the open
// prepayment debt. Each group is a prior-years list of heading codes plus a current-year one.
#include "code_set.h"

#include <optional>

namespace vartash {

enum ContractPaymentGroup : int {
    StatementsPaid = 0,
    PriceAdjustmentPaid = 1,
    MaterialDifferencePaid = 2,
    CurrencyDifferencePaid = 3,
    SubsidyTargetingPaid = 4,
    CarriagePaid = 5,   // counted in the contractor's total alone
    PrepaymentDebt = 6, // the prepayment balance, both years' parts
    ContractPaymentGroupCount = 7
};

// The groups as data. Code 70 is listed in both statement lists but counts once: it is one payment.
const CodeRule &contractPaymentGroupsRule();

struct ContractPayments {
    qint64 statements = 0;
    qint64 priceAdjustment = 0;
    qint64 materialDifference = 0;
    qint64 currencyDifference = 0;
    qint64 subsidyTargeting = 0;
    qint64 carriage = 0;
    qint64 prepaymentDebt = 0;

    // The contractor's payment documents: the five paid groups and carriage, or nullopt when they pass 64 bits.
    std::optional<qint64> checkedContractorTotal() const;
    // The same for groups known to fit together; past 64 bits the end of the range it passed, never a wrapped
    // figure.
    qint64 contractorTotal() const;
    // From per-group sums (a function of the group, e.g. a measure's categories).
    template <class F> static ContractPayments fromSums(F &&sumOf) {
        return {sumOf(StatementsPaid),         sumOf(PriceAdjustmentPaid),  sumOf(MaterialDifferencePaid),
                sumOf(CurrencyDifferencePaid), sumOf(SubsidyTargetingPaid), sumOf(CarriagePaid),
                sumOf(PrepaymentDebt)};
    }
    bool operator==(const ContractPayments &) const = default;
};

// Sums expense lines (`cod`, `mablag` as read) into the groups.
class ContractPaymentsAccumulator {
public:
    ContractPaymentsAccumulator() : acc_(contractPaymentGroupsRule(), ContractPaymentGroupCount) {}
    void add(const HeadingCode &code, qint64 amount) { acc_.add(code, amount); }
    void addLine(const QVariant &cod, const QVariant &mablag) { acc_.addLine(cod, mablag); }
    ContractPayments result() const {
        return ContractPayments::fromSums([this](int group) { return acc_.sum(group); });
    }

private:
    CodeAccumulator acc_;
};

} // namespace vartash
