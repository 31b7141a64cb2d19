#pragma once
// The contract search's criteria as bound conditions: every typed text is a value, never SQL.
#include "db/condition.h"

#include <QString>

namespace vartash::contracts {

// The sixteen criteria as typed; empty ones add nothing.
struct ContractCriteria {
    QString project, projectTitle, plan, planTitle, sourceTitle, subject, contract;
    QString fromDate, toDate;                  // the range counts only with a to-date; a missing from-date is ''
    QString initialAmount, extraWork, grandTotal; // whole numbers; unreadable text finds nothing
    QString company, contractor, supervisor;
    QString companyCode; // a whole number; unreadable text finds nothing
    QString handoverType; // exactly as stored
};

db::Condition contractSearchCondition(const ContractCriteria &criteria);

} // namespace vartash::contracts
