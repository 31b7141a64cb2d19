#pragma once
// The handover and final-statement lists of the contracts: which contract rows a list walks, how each is marked from
// its positive expense lines, what it prints. The lines are read once for all walked rows; the markers (`t`, and
// `t2` or `t1`) are written in one transaction afterwards and the print comes from the computation, so a marker
// left by another list never lists a contract here.
#include "common/code_set.h"
#include "contracts/contract_report.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace vartash::contracts {

enum class FinalContractList {
    Provisional, // handed over provisionally, listed without a final-statement line
    Final,       // handed over finally, listed without a final-statement line, with the last line's date
    Payments,    // dated from 87/01/01, listed with a final-statement payment and the statement total
};

// The contract rows a list walks.
db::Condition finalContractRows(FinalContractList list);

// The heading codes of a final-statement payment, and the codes whose lines make up the statement total (a line
// of a code in both of the total's lists, as 70 is, counts once).
CodeRule finalStatementCodes();
CodeRule statementTotalCodes();

// The outcome of a list that marks the rows it walks with "p" in `t`.
struct MarkedListRun {
    QString error;           // the driver's message; nothing was written then
    QList<QVariantMap> rows; // the rows this run marked, one line a contract number, in contract-number order
    int walked = 0;          // contract rows marked or cleared
    bool ok() const { return error.isEmpty(); }
};
using FinalContractRun = MarkedListRun;

// Whether a row carries the listed marker "p" in `t`, and the marker itself.
bool isListed(const QVariantMap &row);
QString listedMarker();
// Only expense lines of a positive amount are read by the marking lists.
db::Condition positiveLines();
// Runs the request (its columns write `t` first) and keeps the rows this run listed.
MarkedListRun runMarkedList(const QSqlDatabase &contracts, const QSqlDatabase &lines,
                            const ContractReportRequest &request, const ContractProgress &progress);

// Marks every walked row from the lines of `lines` (only lines of a positive amount count) and lists the marked.
FinalContractRun runFinalContractList(const QSqlDatabase &contracts, const QSqlDatabase &lines, FinalContractList list,
                                      const ContractProgress &progress = {});

// The columns the lists' templates print.
QStringList finalContractColumns();

} // namespace vartash::contracts
