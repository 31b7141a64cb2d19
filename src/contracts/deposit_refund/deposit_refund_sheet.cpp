/*
 * Turns one contract number into the figures of its refund sheet, then into a one-row dataset for
 * printing. compute runs a single report request for the contract row and its category sums, and
 * dataset flattens the result without touching the database again. An error and a missing contract
 * come back as different states of the same struct, so callers test error first and found second.
 */
#include "contracts/deposit_refund/deposit_refund_sheet.h"

#include "contracts/contract_report.h"

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {
// Serves both as the columns requested from the contract row and as the first columns printed; a
// name added here is therefore fetched and printed together.
const QStringList kHeader = {u"garardad"_s,    u"barname"_s,       u"onvan_barname"_s,  u"proje"_s,
                             u"onvan_proje"_s, u"onvan_sharkat"_s, u"onvan_paymankar"_s};
}

DepositRefundSheet DepositRefundSheet::compute(const QSqlDatabase &contracts, const QSqlDatabase &perYear,
                                               const QString &number) {
    ContractReportRequest request;
    request.rows = db::Condition::equals(u"garardad"_s, number.isNull() ? u""_s : number);
    request.rowColumns = kHeader;
    // Fixes which row counts as the first when several carry the same number.
    request.orderBy = {u"ID"_s};
    request.measures = {absorption::Measure::codes(depositCategoryRule())};
    const ContractReportResult result = runContractReport(contracts, perYear, request);
    DepositRefundSheet sheet;
    if (!result.ok()) {
        sheet.error = result.error;
        return sheet;
    }
    // Leaves found false with an empty error, which is how the caller tells an unknown number from
    // a failed query.
    if (result.rows.isEmpty()) return sheet;
    sheet.found = true;
    sheet.contract = result.rows.first();
    // Index 0 is the only measure put in the request above; adding another before it would shift
    // this index.
    const absorption::MeasureFigures sums = result.figuresOf(number).measures.value(0);
    sheet.figures = DepositFigures::fromCategories([&sums](int c) { return sums.category(c); });
    return sheet;
}

report::ReportDataset DepositRefundSheet::dataset() const {
    const QStringList figureColumns = {u"statements"_s, u"subsidies"_s, u"currency"_s,   u"adjustment"_s, u"material"_s,
                                       u"payments"_s,   u"retention"_s, u"on_account"_s, u"prepayment"_s, u"in_kind"_s};
    report::ReportDataset data(kHeader + figureColumns);
    QVariantMap row;
    for (const QString &c : kHeader) row.insert(c, contract.value(c));
    // Paired with figureColumns by position: index 5, for example, puts payments() under
    // "payments". Both lists hold ten entries and must grow together, since the loop below is
    // bounded by the names alone.
    const qint64 values[] = {figures.statements, figures.subsidies,  figures.currency,    figures.adjustment,
                             figures.material,   figures.payments(), figures.retention(), figures.onAccount,
                             figures.prepayment, figures.inKind};
    for (int i = 0; i < figureColumns.size(); ++i) row.insert(figureColumns.at(i), values[i]);
    data.addRow(row);
    return data;
}

} // namespace vartash::contracts
