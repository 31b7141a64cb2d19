#include "common/contract_payment_groups.h"
#include "common/deposit_categories.h"
#include "common/prepayment_balance_rule.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vartash;

namespace {

struct GroupCase {
    const char *code; // as the line's text
    ContractPayments expected;
};

ContractPayments sumOne(const char *code, qint64 amount) {
    ContractPaymentsAccumulator acc;
    acc.add(HeadingCode::fromText(QString::fromLatin1(code)), amount);
    return acc.result();
}

} // namespace

// Each line of 100 lands in exactly the groups its code names; bounds are taken as the groups state them.
TEST(ContractPaymentGroups, CodesFallIntoTheirGroups) {
    const GroupCase cases[] = {
        {"1", {.statements = 100}},
        {"40", {.statements = 100}},
        {"70", {.statements = 100}}, // listed for both years, one payment
        {"101", {.statements = 100}},
        {"102.9", {.statements = 100}},
        {"103", {}},
        {"115", {.statements = 100}},
        {"116", {}},
        {"116.5", {.priceAdjustment = 100}},
        {"135", {.priceAdjustment = 100}},
        {"4", {.priceAdjustment = 100}},
        {"5", {.materialDifference = 100}},
        {"106", {.materialDifference = 100}},
        {"174", {.currencyDifference = 100}},
        {"178", {.currencyDifference = 100}},
        {"172", {.subsidyTargeting = 100}},
        {"170", {.subsidyTargeting = 100}},
        {"7", {.carriage = 100}},
        {"108", {.carriage = 100}},
        {"109", {}},
        {"12", {.prepaymentDebt = 100}},
        {"88.1", {.prepaymentDebt = 100}},
        {"110.5", {.prepaymentDebt = 100}},
        {"48", {.prepaymentDebt = -100}},
        {"48.1", {.prepaymentDebt = -100}},
        {"48.2", {}},
        {"176", {.prepaymentDebt = -100}},
        {"180", {}},
    };
    for (const GroupCase &c : cases) EXPECT_EQ(sumOne(c.code, 100), c.expected) << "code " << c.code;
}

// The contractor's total is the five paid groups and carriage; the prepayment debt stays out of it.
TEST(ContractPaymentGroups, ContractorTotalLeavesPrepaymentOut) {
    ContractPaymentsAccumulator acc;
    for (const auto &[code, amount] :
         {std::pair{1.0, 1000}, {3, 200}, {5, 30}, {173, 4}, {171, 5}, {8, 60}, {12, 7000}, {70, 9}})
        acc.add(HeadingCode(code), amount);
    const ContractPayments p = acc.result();
    EXPECT_EQ(p.statements, 1009);
    EXPECT_EQ(p.prepaymentDebt, 7000);
    EXPECT_EQ(p.contractorTotal(), 1009 + 200 + 30 + 4 + 5 + 60);
}

// The totals of the contract sheets near the top of the range: exact while they fit, refused past it, and the
// unchecked reading stops at the end of the range rather than wrapping to the other sign.
TEST(ContractPaymentGroups, totalsNearTheTopOfTheRangeAreExactOrRefused) {
    constexpr qint64 five = 5'000'000'000'000'000'000;
    constexpr qint64 top = std::numeric_limits<qint64>::max(), bottom = std::numeric_limits<qint64>::min();

    const ContractPayments fits{.statements = five, .priceAdjustment = five, .carriage = -five};
    EXPECT_EQ(fits.checkedContractorTotal(), five);
    const ContractPayments past{.statements = five, .subsidyTargeting = five};
    EXPECT_EQ(past.checkedContractorTotal(), std::nullopt);
    EXPECT_EQ(past.contractorTotal(), top);

    DepositFigures deposit;
    deposit.statements = five;
    deposit.material = five;
    deposit.countedTwice = five;
    EXPECT_EQ(deposit.checkedPayments(), five);
    deposit.countedTwice = -five;
    EXPECT_EQ(deposit.checkedPayments(), std::nullopt);
    deposit.statements = deposit.material = -five;
    deposit.countedTwice = five;
    EXPECT_EQ(deposit.payments(), bottom);

    EXPECT_EQ((PrepaymentBalance{five, -five}).total().value(), 0);
    EXPECT_EQ((PrepaymentBalance{five, five}).total().value(), std::nullopt);
}
