#pragma once
// The save of one expense line without widgets: the checks that refuse it before anything is written, the copies
// the line takes (placement, plan and county of its credit row, contract, parties, audit stamp, an empty mark) and
// the split lines written as rows of their own, all in one transaction.
#include "common/audit_stamp.h"
#include "common/money_arithmetic.h"
#include "expenses/balance_rule.h"
#include "expenses/expense_line.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <array>
#include <optional>

namespace vartash::db {
class RecordCursor;
}

namespace vartash::expenses {

// One further heading code of a payment, written as a row of its own.
struct SplitLine {
    QString code;        // heading code as typed or looked up
    QString title;       // heading title
    QString amount;      // amount text, read as whole rials
    QString paymentType; // document type title
    bool complete() const { return !code.trimmed().isEmpty() && !amount.trimmed().isEmpty(); }
};
using SplitLines = std::array<SplitLine, 3>;

// Why the split lines may not be saved: a heading code that is not digits (Persian and Arabic-Indic digits count)
// or an amount the amount box would refuse, on any line where something was typed; empty when they may.
// *line (when given) is the 0-based split line refused and *amountRefused whether its amount was.
QString splitRefusal(const SplitLines &splits, int *line = nullptr, bool *amountRefused = nullptr);
// The split lines a save writes: line 1 when it is complete, line 2 when lines 1 and 2 are, line 3 when all are.
QList<SplitLine> splitsToWrite(const SplitLines &splits);

struct EntrySaveInput {
    ExpensePlacement placement;    // the browser's project, source, contract, company and contractor
    bool placementChanged = false; // project, source or plan were picked in the entry window: the line keeps its own
    SplitLines splits;
    AuditStamp stamp;
};

struct EntrySaveResult {
    bool saved = false;
    QString message; // the refusal (the date check's or the incomplete line's) or the driver's message
    int splitRows = 0;
};

class ExpenseEntrySave {
public:
    // Why the row being edited may not be saved: an empty chapter or heading code, a heading code that is not a
    // number, then the date check's message; empty when it may be saved.
    static QString refusal(const db::RecordCursor &line);
    // Puts the save's copies into the row's edit buffer; false with *error when the credit row could not be read.
    static bool applyCopies(const QSqlDatabase &perYear, db::RecordCursor &line, const EntrySaveInput &input,
                            QString *error);
    // Inserts the split rows, repeating the written main row's shared values; call inside the save's transaction.
    static bool writeSplits(const QSqlDatabase &perYear, const QSqlRecord &mainRow, const EntrySaveInput &input,
                            int *written, QString *error);
    // The whole save for a caller without a form: refusal, copies, the row and its splits, and the contract marks of
    // the line's project in `contracts` (none without it), in one transaction over both databases. On a failure
    // nothing is written in either and the row's edit is kept.
    static EntrySaveResult save(db::RecordCursor &line, const EntrySaveInput &input,
                                const QSqlDatabase &contracts = QSqlDatabase());
    // The plan number, plan title and county of the credit row of a project and source (empty texts when there is
    // none); nullopt with *error on a database error.
    static std::optional<QVariantMap> creditPlacement(const QSqlDatabase &perYear, const QString &project,
                                                      const QString &source, QString *error);
    // Empties the mark column of the project's contract rows; call inside the save's transaction.
    static bool clearContractMarks(const QSqlDatabase &contracts, const QString &project, QString *error);

private:
    // One run of the save's transaction; on a failure the row stands as before it, with its edit.
    static EntrySaveResult saveOnce(db::RecordCursor &line, const EntrySaveInput &input, const QSqlDatabase &contracts);
};

// The warning after a save: the amounts of its four rows, each empty when its remainder is not negative.
struct NegativeBalanceWarning {
    QString projectRemaining;         // row 1: the project's overall remaining as shown
    QString chapterRemaining;         // row 2: the project's remaining in the line's chapter as shown
    QString chapter;                  // row 2: the line's chapter
    QString contractRemaining;        // row 3: the contract's remaining by contract
    QString contractProjectRemaining; // row 4: the contract's remaining by project
    bool shown() const {
        return !projectRemaining.isEmpty() || !chapterRemaining.isEmpty() || !contractRemaining.isEmpty() ||
               !contractProjectRemaining.isEmpty();
    }
};

// Reads the browser's working cells after its recompute; the contract rows only for a line with a contract.
NegativeBalanceWarning negativeBalanceWarning(const BalanceCells &cells, const ExpenseLine &line);

} // namespace vartash::expenses
