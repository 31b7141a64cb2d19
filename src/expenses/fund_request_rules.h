// The request of funds from the treasury for one credit source: for every plan of the source with a credit, the
// amount due is the allocation minus what was received; the plans with something due are listed in plan sort
// order with their sum.
#pragma once

#include "absorption/absorption.h"
#include "report/report_data.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::expenses {

struct FundRequestRun {
    report::ReportDataset listed;           // barname, onvan_barname, jam_pardakht of the plans with a positive due
    qint64 sum = 0;                         // of the listed plans
    QList<absorption::WriteBackRow> writes; // `jam_pardakht` of every plan of the source with a credit
    int plans = 0;                          // plans of the source with a credit
};

class FundRequestRules {
public:
    // The source's title when a source of that code exists (the code compared as a whole number); nullopt when
    // none does or the code is no number; *error set on a database error.
    static std::optional<QString> sourceTitle(const QSqlDatabase &db, const QString &code, QString *error);
    static std::optional<FundRequestRun> run(const QSqlDatabase &db, const QString &sourceCode, QString *error);
};

} // namespace vartash::expenses
