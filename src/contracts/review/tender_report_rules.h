#pragma once
// The tender report of one project: per contract what was paid by kind of document and whether its final statement
// was paid, then the year's remaining credit per credit source of the project. The contract rows' columns `t`,
// `t_1` .. `t_6` and the credit rows' `jam_pardakht` are written after the computation, both databases or neither.
#include "contracts/contract_report.h"
#include "report/report_data.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace vartash::contracts {

struct TenderReportRun {
    QString error;                // the driver's message; nothing was written then
    QList<QVariantMap> contracts; // one a contract number, with t and t_1 .. t_6
    QList<QVariantMap> sources;   // the project's credit rows, with jam_pardakht and mande_atbar
    bool ok() const { return error.isEmpty(); }
};

TenderReportRun runTenderReport(const QSqlDatabase &contracts, const QSqlDatabase &perYear, const QString &project,
                                const ContractProgress &progress = {});

// The cards, then the sources, as the template's one dataset (`section` 1 for a card, 2 for a source).
report::ReportDataset tenderReportDataset(const TenderReportRun &run);

} // namespace vartash::contracts
