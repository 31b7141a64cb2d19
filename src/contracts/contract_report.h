#pragma once
// The contract reports' shared step: contract rows chosen by a condition, the expense lines of their contract
// numbers summed under code rules in one run of the absorption engine (the lines live in the per-year database,
// the rows in the contracts database, so they meet here by contract number, never in SQL), the rows' computed
// columns written in one transaction afterwards, and the rows handed on for printing.
//
//   ContractReportRequest r;
//   r.rows = db::Condition::equals("onvan_vazeyat_proje", texts::kStatusArticle46);
//   r.measures = {absorption::Measure::codes(prepaymentBalanceRule())};
//   r.columns = {{"pish", [](const QVariantMap &, const absorption::KeyFigures &f) {
//       return absorption::storedAmount(f.measures[0].total); }}};
//   const ContractReportResult res = runContractReport(contracts, perYear, r);
//   dataset = contractDataset(lastRowOfEachContract(res.rows));
#include "absorption/absorption.h"
#include "db/condition.h"
#include "report/report_data.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vartash::contracts {

// Progress of a run: steps done of steps in all.
using ContractProgress = std::function<void(qint64 done, qint64 total)>;

// A computed column of a contract row: its value from the row and the figures of the row's contract number.
struct ContractColumn {
    QString column;
    std::function<QVariant(const QVariantMap &row, const absorption::KeyFigures &figures)> value;
    QString caption = {}; // the print's heading of the figure, for a refusal; the column is not printed when empty
};

struct ContractReportRequest {
    db::Condition rows;     // which contract rows
    QStringList rowColumns; // the columns read (ID and garardad always); empty reads every column
    QStringList orderBy = {QStringLiteral("garardad"), QStringLiteral("ID")};
    db::Condition lines;                 // which expense lines count at all (besides the number)
    QList<absorption::Measure> measures; // summed per contract number
    std::optional<absorption::DateWindow> dateWindow;
    QStringList edgeColumns;       // line columns read from each number's first and last line by `ID`
    QList<ContractColumn> columns; // written into every chosen row, after the computation
    // What the print could not show of the rows as they would be written (its totals past 64 bits), as the refusal
    // to give; checked after the columns' widths and before anything is written. None when empty.
    std::function<QString(const QList<QVariantMap> &rows)> printRefusal;
};

struct ContractReportResult {
    QString error;                                  // the driver's message; nothing was written then
    QList<QVariantMap> rows;                        // every chosen row, in order, with the computed columns as written
    QHash<QString, absorption::KeyFigures> figures; // by contract number
    int rowsWritten = 0;

    bool ok() const { return error.isEmpty(); }
    // The figures of a contract number; zeros when it has no line.
    absorption::KeyFigures figuresOf(const QString &number) const;
};

// Reads the chosen rows, computes, checks that every computed figure fits its column and that the print can show
// the rows, then writes; a refusal leaves every row as it was. A row without a contract number meets the lines
// without one.
ContractReportResult runContractReport(const QSqlDatabase &contracts, const QSqlDatabase &perYear,
                                       const ContractReportRequest &request, const ContractProgress &progress = {});

// The contract number of a row as the lines carry it (a null number reads as the empty text).
QString contractNumberOf(const QVariantMap &row);

// Consecutive rows of one contract number print as one line, with the values of the last of them.
QList<QVariantMap> lastRowOfEachContract(const QList<QVariantMap> &rows);

// The rows as a dataset for a template: the given columns, in order (every column of the first row when none).
report::ReportDataset contractDataset(const QList<QVariantMap> &rows, const QStringList &columns = {});

} // namespace vartash::contracts
