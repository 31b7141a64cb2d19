#pragma once
// The figures of one contract's deposit refund sheet: the contract row of the typed number and every expense line
// of the year carrying that number, summed by payment category and debt.
#include "common/deposit_categories.h"
#include "report/report_data.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vartash::contracts {

struct DepositRefundSheet {
    bool found = false;   // a contract row carries the number
    QVariantMap contract; // the first such row
    DepositFigures figures;
    QString error; // the driver's message; nothing else is set then

    // Finds the contract (the number compared exactly, as a bound value) and sums its lines.
    static DepositRefundSheet compute(const QSqlDatabase &contracts, const QSqlDatabase &perYear,
                                      const QString &number);
    // The one row the sheet prints: the contract's header columns and every figure.
    report::ReportDataset dataset() const;
};

} // namespace vartash::contracts
