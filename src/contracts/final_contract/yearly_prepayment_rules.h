#pragma once
// The yearly prepayment list: the contracts signed in one fiscal year ("89", "88", "87") with the prepayment paid
// (heading code 12) and settled (code 13) on their positive expense lines. Lines are read once for every walked row;
// `t`, `t1` and `t2` are written in one transaction afterwards and the print comes from the computation.
#include "common/code_set.h"
#include "contracts/final_contract/final_contract_rules.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace vartash::contracts {

// The contract rows of a named year by their date text: "89" has no upper bound (later contracts are listed too),
// the earlier years run from "/01/01" to "/12/30" of their year.
db::Condition yearlyPrepaymentRows(const QString &year);

// Code 12 in category 0 (paid), code 13 in category 1 (settled).
CodeRule prepaymentCodes();

// The listed rows carry `t1` (paid) and `t2` (settled).
using YearlyPrepaymentRun = MarkedListRun;

YearlyPrepaymentRun runYearlyPrepayment(const QSqlDatabase &contracts, const QSqlDatabase &lines, const QString &year,
                                        const ContractProgress &progress = {});

QStringList yearlyPrepaymentColumns();

} // namespace vartash::contracts
