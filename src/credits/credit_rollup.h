// The plan credit rows rebuilt from the project credit rows: every pair of plan number and credit source that
// occurs among the project rows gets a plan row, and every plan row receives the per-slot sums of its projects.
//
//   credits::CreditRollUp rollUp(db);
//   const credits::RollUpOutcome done = rollUp.run(credits::CreditRollUp::CleanUpFirst);
//   if (!done.ok()) ui::showWarning(this, done.error);
//
// Each stored amount is read as its whole number (amountFromVariant: "1,000" is 1000, a fraction or a figure past
// 64 bits counts 0) and the sums are checked: a slot sum or a total past the 18 digits of its column refuses the
// roll-up naming the figure, the plan and the source. Everything is checked before anything is written, and the
// writes run in one transaction, so a failure leaves every row as it was. Pairs compare exactly (letter forms and
// trailing blanks count); a missing plan number or source is a value of its own, so such a pair gets one plan row
// rather than one on every run.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace vartash::credits {

struct RollUpOutcome {
    int projectRowsRemoved = 0; // clean-up: project rows without a project code
    int planRowsRemoved = 0;    // clean-up: plan rows without a plan number
    int planRowsAppended = 0;
    int planRowsWritten = 0;
    QString error; // the driver's message, or the refusal of a sum; nothing was changed then
    bool ok() const { return error.isEmpty(); }
};

class CreditRollUp {
public:
    enum Steps { RollUpOnly, CleanUpFirst };

    explicit CreditRollUp(QSqlDatabase db);

    // With CleanUpFirst, the exit routine of the agreement windows: the rows without keys go first. Then the
    // missing plan rows are appended (codes and titles of the pair's first project row in table order) and every
    // plan row gets its 30 slot sums and three totals; a pair without project rows gets zeros. The projects'
    // notes are not part of the plan totals.
    RollUpOutcome run(Steps steps = RollUpOnly);
    // The roll-up alone, inside a transaction the caller holds on the same database and commits.
    RollUpOutcome runWithinTransaction();

private:
    RollUpOutcome apply(Steps steps);
    QSqlDatabase m_db;
};

} // namespace vartash::credits
