#pragma once
// Statement 15/2, the payments of the contracts: for every contractual cover whose remittance date lies in a range,
// the net paid N (codes 1, 2, 180), the value-added base V (codes 167, 168, 169, 175, 179) over the lines of its
// contract number and remittance, and the VAT and levy from the fifth of V. The figures are stored with the covers
// and printed from memory, so the print never depends on the write.
#include "common/money_arithmetic.h"
#include "report/report_data.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace vartash::covers {

struct StatementSheet {
    qint64 id = 0;
    QString contract, contractCode, remittance, date, statementType;
    qint64 taxWithheld = 0;  // 5malyat
    qint64 net = 0;          // mablagh_khales
    qint64 vat = 0;          // arzesh
    qint64 levy = 0;         // arzesh_avarez
    QVariantMap contractRow; // the register's first row of the contract number and code
};

struct StatementResult {
    QList<StatementSheet> sheets;
    QString error; // a date message, a figure past its column or the driver's message; nothing was written then
    bool ok() const { return error.isEmpty(); }
};

class ContractPaymentStatement {
public:
    static QString templatePath();
    // The fifth of V, whole (toward zero), times 3.6 and 2.4, each to the nearest rial (no half can occur).
    static WideAmount vatOf(qint64 valueAddedBase);
    static WideAmount levyOf(qint64 valueAddedBase);

    // The sheets of the range by `ID`, each with its figures; the lines are read in one grouped pass. A date that is
    // no "yy/mm/dd" stops with the date check's message.
    static StatementResult compute(const QSqlDatabase &perYear, const QSqlDatabase &contracts, const QString &from,
                                   const QString &to);
    // The three figures of every sheet, in one transaction; the driver's message, or empty.
    static QString store(const QSqlDatabase &perYear, const QList<StatementSheet> &sheets);
    // What the template reads besides the organisation row.
    static report::ReportData reportData(const QList<StatementSheet> &sheets);
};

} // namespace vartash::covers
