// The payment detail of a project: the expense lines the criteria select, in the chosen order, and their net paid
// amount by this report's own list of heading codes.
#pragma once

#include "common/code_set.h"
#include "db/condition.h"
#include "report/report_data.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::reports {

struct PaymentCriteria {
    QString project;    // empty: every project
    QString sourceCode; // each of the three below counts only when its box is ticked and holds text
    bool sourceTicked = true;
    QString chapter;
    bool chapterTicked = false;
    QString payee; // found anywhere in `sharh_pardakht`, literally
    bool payeeTicked = false;
    bool byOrderNumber = true; // "حواله": by `havala`; otherwise by `tarikh`
};

struct PaymentDetail {
    report::ReportDataset lines;
    qint64 netPaid = 0;
};

class PaymentDetailRules {
public:
    // The report's own list: one category, added and subtracted codes.
    static const CodeRule &netPaidRule();
    static db::Condition lines(const PaymentCriteria &criteria);
    // Whether any expense line carries the project code.
    static std::optional<bool> projectExists(const QSqlDatabase &db, const QString &project, QString *error);
    // The printed lines and their net paid; nullopt with the driver's message.
    static std::optional<PaymentDetail> run(const QSqlDatabase &db, const PaymentCriteria &criteria, QString *error);
};

} // namespace vartash::reports
