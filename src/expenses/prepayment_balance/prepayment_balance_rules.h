// Prepayment balances by contract: each selected contract row's prior-years and current prepayment balance from
// the expense lines of its contract number (and its source and plan, as the selection asks), and the creation of
// contract rows for contract numbers that expense lines carry but the contract table lacks.
#pragma once

#include "absorption/absorption.h"
#include "common/prepayment_balance_rule.h"
#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::expenses {

// The contracts a run walks; an empty value is no criterion. A contract's lines are those of its number and, for
// each criterion given, of its own source or plan.
struct PrepaymentSelection {
    QString source;
    QString plan;
};

struct ContractBalance {
    qint64 id = 0;
    QString garardad;
    QString barname;
    QString proje;
    QVariantList printed; // the row's columns as the template reads them, balances last
    PrepaymentBalance balance;
};

struct PrepaymentRun {
    QList<ContractBalance> contracts;       // every selected row, in table order
    QList<absorption::WriteBackRow> writes; // `t`, `t2`, `t3` of every selected row
    report::ReportDataset printed;          // one row per contract number with a balance, its last row's values
};

class PrepaymentBalanceRules {
public:
    // Reads the selected contract rows and the lines of their numbers once, grouped by contract number, source and
    // plan. A balance or total past 64 bits is refused: nullopt with *error naming it and its contract.
    static std::optional<PrepaymentRun> run(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                            const PrepaymentSelection &selection, const ReportProgress &progress,
                                            QString *error);

    // Appends a contract row for each contract number, project, plan and source that lines carry and no contract
    // row has (null and empty count alike, so a second run finds the rows of the first), in one transaction.
    // Returns the rows created, or -1 with *error set.
    static int createMissingContracts(const QSqlDatabase &perYear, const QSqlDatabase &contracts, QString *error);
};

} // namespace vartash::expenses
