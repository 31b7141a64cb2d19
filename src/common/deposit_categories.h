#pragma once
// What has been paid against a contract, by payment category, and the contractor's open debts: the figures of the
// deposit refund sheet, whose first five categories are also the payment totals of the insurance statement.
#include "code_set.h"

#include <functional>
#include <optional>

namespace vartash {

enum DepositCategory : int {
    DepositStatements = 0, // work statements
    DepositSubsidies = 1,  // targeted subsidies
    DepositCurrency = 2,   // currency rate difference
    DepositAdjustment = 3, // price adjustment
    DepositMaterial = 4,   // material price difference
    DepositOnAccount = 5,  // on-account debt
    DepositPrepayment = 6, // prepayment debt
    DepositInKind = 7,     // in-kind stock debt
    DepositTwice = 8,      // payment lines that stand in two payment categories (code 5: adjustment and material)
    DepositCategoryCount = 9
};

// The rule as data. Code 70 lies once among the statements; code 5 stands in both the adjustment and the material
// line, and the second category keeps it apart so that the sum of the payments counts it once.
const CodeRule &depositCategoryRule();

struct DepositFigures {
    qint64 statements = 0;
    qint64 subsidies = 0;
    qint64 currency = 0;
    qint64 adjustment = 0;
    qint64 material = 0;
    qint64 onAccount = 0;
    qint64 prepayment = 0;
    qint64 inKind = 0;
    qint64 countedTwice = 0; // the part of the payment lines above that stands on two of them

    // The category sums as some accumulator holds them.
    static DepositFigures fromCategories(const std::function<qint64(int category)> &sum);

    // The sum of the payment lines, each line once, or nullopt when it passes 64 bits.
    std::optional<qint64> checkedPayments() const;
    // The same for categories known to fit together; past 64 bits the end of the range it passed, never a wrapped
    // figure.
    qint64 payments() const;
    // The 10 % retention of the payments, to the nearest rial, a half to the even rial.
    qint64 retention() const;
    bool operator==(const DepositFigures &) const = default;
};

} // namespace vartash
