#pragma once
// The handover-status lists: contracts provisionally handed over without a final statement (15/6), those with a
// prepayment still owed (15/7) and the works list of handover type "5" with the amount paid so far (15/11). Each
// run reads the lines once by contract number, writes its marker and amount columns of the rows it walks in one
// transaction, and prints the rows its own run chose, one line a contract number.
#include "common/code_set.h"
#include "contracts/contract_report.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vartash::contracts {

// Markers of `t4`: the contract belongs to the list, or it does not.
inline const QString kListed = QStringLiteral("o");
inline const QString kNotListed = QStringLiteral("n");

// The statement texts of a final statement, compared exactly.
QStringList finalStatementTexts();
// The balance still owed on prepayments (one category, signed).
const CodeRule &prepaymentDebtRule();
// The amount paid so far on a contract (one category).
const CodeRule &paidSoFarRule();

struct HandoverListRun {
    QString error;
    QList<QVariantMap> rows; // what prints: one line a contract number, in print order
    int rowsWritten = 0;
    bool ok() const { return error.isEmpty(); }
};

// Contracts provisionally handed over (or under article 48) since the first year, with no final statement line.
HandoverListRun runUndeliveredList(const QSqlDatabase &contracts, const QSqlDatabase &perYear,
                                   const ContractProgress &progress = {});

enum class DebtOrder { AsStored, ByContract, ByCompany };
// The order the main window asks for through the hidden box: "1" by contract, "2" by company.
DebtOrder debtOrderOf(const QString &handedOver);
// Contracts of the four handover statuses since the first year whose prepayment balance is above 0 (`t3`).
HandoverListRun runPrepaymentDebtList(const QSqlDatabase &contracts, const QSqlDatabase &perYear, DebtOrder order,
                                      const ContractProgress &progress = {});

// Contracts of handover type "5" dated within the typed bounds (in century order), with the amount paid so far
// (`t_1`); only contracts with a contractor name print, each with its contract amount `jam_kol_peyman`.
HandoverListRun runWorksList(const QSqlDatabase &contracts, const QSqlDatabase &perYear, const QString &from,
                             const QString &to, const ContractProgress &progress = {});

} // namespace vartash::contracts
