// The petty-cash report: the lines that hand out and settle one pair of heading codes, in entry order, each amount
// in the column of its heading, with the given and settled sums.
#pragma once

#include "absorption/absorption.h"
#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::expenses {

// The three pairs the window offers; the given heading is the first of the pair, the settled the second.
enum class PettyCashPair { PettyCash, Prepayment, OnAccount };

// The pair of a combo-box text, compared exactly; nullopt for any other text.
std::optional<PettyCashPair> pettyCashPairFromText(const QString &text);

// What the user narrowed the list by; an empty value is no criterion.
struct PettyCashCriteria {
    QString source;      // source code
    QString sourceTitle; // printed in the scope text
    QString plan;
    QString project;
    QString from; // a missing bound leaves the range open on that side
    QString to;
    PettyCashPair pair = PettyCashPair::PettyCash;
};

struct PettyCashRun {
    report::ReportDataset rows; // the listed lines with their county and the six amount columns
    qint64 given = 0;
    qint64 settled = 0;
    qint64 remaining = 0;                   // given less settled
    QList<absorption::WriteBackRow> writes; // the lines' scratch columns, written after the computation
};

class PettyCashRules {
public:
    // The lines the criteria select (the pair's two codes and any code between them), read once in entry order.
    // A given, settled or remaining sum past 64 bits is refused: nullopt with *error naming it.
    static std::optional<PettyCashRun> run(const QSqlDatabase &db, const PettyCashCriteria &criteria,
                                           const ReportProgress &progress, QString *error);
    // " در منبع " + title, " در طرح " + plan, " در پروژه " + project, each only when given.
    static QString scopeText(const QString &sourceTitle, const QString &plan, const QString &project);
    // The template of a pair.
    static QString templateName(PettyCashPair pair);
};

} // namespace vartash::expenses
