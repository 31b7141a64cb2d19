#pragma once
// The amounts of a contract payment statement: the gross amount and the value added tax of a remittance (by heading
// code), the insurance premium on the gross amount and the income tax withheld by payment date.
#include "code_set.h"

#include <QString>

namespace vartash {

enum StatementCategory : int { StatementGross = 0, StatementValueAddedTax = 1, StatementCategoryCount = 2 };

const CodeRule &statementAmountRule();

// The insurance premium, 6.6 % of the gross amount, exact in integers, a half to the even rial.
qint64 insurancePremium(qint64 gross);

// The tax withheld from a payment in percent by its date text ("yy/mm/dd", compared in century order): none from 95/03/04,
// 3 % from 91/06/19, 5 % before.
int taxWithheldPercent(const QString &date);
// That percentage of the gross amount, a half to the even rial.
qint64 taxWithheld(const QString &date, qint64 gross);

} // namespace vartash
