// Payments by expense coding: the total paid of the legacy numbering (170, 171, 173 and 178 counted like 2) per
// expense code, against the code's amount; or the lines of one expense code with their total.
#pragma once

#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>

#include <optional>

namespace vartash::reports::analysis {

struct ExpenseCodesRequest {
    QString source;  // the lines' `manb`; empty: every source
    QString plan;    // `barname`
    QString project; // `proje`
    QString code;    // `cod_hazine` (the detail report)
    ReportDates dates;
};

class ExpenseCodesRules {
public:
    // Writes `jam` of every expense code in one transaction (cleared when no line passes the criteria) and returns
    // the codes whose amount or total is not zero, in code order. Codes compare as written.
    static std::optional<report::ReportDataset> representative(const QSqlDatabase &db,
                                                               const ExpenseCodesRequest &request,
                                                               const ReportProgress &progress, QString *error);
    // The total paid over the lines of the criteria (codes compared as numbers).
    static std::optional<qint64> detailTotal(const QSqlDatabase &db, const ExpenseCodesRequest &request,
                                             QString *error);
    // The lines of the criteria (without the dates), in code order.
    static std::optional<report::ReportDataset> detailLines(const QSqlDatabase &db, const ExpenseCodesRequest &request,
                                                            QString *error);
};

} // namespace vartash::reports::analysis
