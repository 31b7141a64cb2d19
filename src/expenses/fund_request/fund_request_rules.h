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
    report::ReportDataset listed; // barname, onvan_barname, jam_pardakht of the plans with a positive due
    qint64 sum = 0;               // of the listed plans
    // `jam_pardakht` of every plan of the source with a credit, and `sort` of every plan row whose stored key is
    // not its plan number's
    QList<absorption::WriteBackRow> writes;
    int plans = 0; // plans of the source with a credit
};

struct FundRequestSource {
    qint64 code = 0; // `Manb.Cod`
    QString title;   // `Manb.Manb`
};

class FundRequestRules {
public:
    // The source of a typed code, read once as a whole number ("01" and "1" are source 1); nullopt when no source
    // has it or the text is no number; *error set on a database error.
    static std::optional<FundRequestSource> findSource(const QSqlDatabase &db, const QString &typed, QString *error);
    // The source's plans, chosen by the code as the plan credit rows hold it (plain digits). A plan's due or the
    // sum past 64 bits is refused: nullopt with *error naming it, and nothing to write.
    static std::optional<FundRequestRun> run(const QSqlDatabase &db, qint64 sourceCode, QString *error);
};

} // namespace vartash::expenses
