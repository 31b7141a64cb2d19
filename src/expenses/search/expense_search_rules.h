#pragma once
// What the expense search computes and writes without its window: the condition of an empty-records button, the
// total of the found lines and the repair of a project's plan from its credit rows.
#include "db/condition.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::expenses {

// The lines whose value of `column` is empty: null or the empty text; an amount also when it is 0; a heading code
// only when it is null.
db::Condition emptyFieldCondition(const QString &column);

// The two totals the search prints: the paid-amount rule over the found lines (170 to 171 all count, 166 does not)
// and the plain sum of their amounts.
struct SearchTotals {
    qint64 byHeadings = 0;
    qint64 byLines = 0;
};
// Both totals of the lines `lines` selects, read in one snapshot; nullopt with *error on a database error.
std::optional<SearchTotals> searchTotals(const QSqlDatabase &db, const db::Condition &lines, QString *error);

struct PlanRepair {
    enum Outcome { NoNumber, NoAgreement, Repaired, Failed };
    Outcome outcome = NoNumber;
    int linesChanged = 0;
    QString error; // the driver's message when Failed
};
// Writes into every line of the project the plan number and title of the credit row of its project and source
// (empty when that source has none), in one transaction. Nothing is written when the number is empty or the
// project's first line has no credit row (also when the project has no lines).
PlanRepair repairProjectPlans(const QSqlDatabase &db, const QString &project);

} // namespace vartash::expenses
