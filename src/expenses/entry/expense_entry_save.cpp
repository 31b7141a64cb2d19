/*
 * Saves an expense entry: a main line held in a cursor, plus the split lines typed with it. The
 * input is checked first, then saveOnce is tried until it succeeds or no rerun is allowed. Within
 * one transaction over the per-year and contracts databases, the main line is completed and
 * posted, its stored values are copied into a row for each split, and a mark on the project's
 * contracts is emptied. A failed attempt puts the cursor back as it was. The negative balance
 * warning is separate and works from balance cells alone.
 */
#include "expenses/entry/expense_entry_save.h"

#include "common/amount.h"
#include "common/persian_date.h"
#include "db/condition.h"
#include "db/record_cursor.h"
#include "db/transaction.h"
#include "expenses/expense_entry_texts.h"

namespace vartash::expenses {

namespace {

using Values = QList<QPair<QString, QVariant>>;

const QString kCreditRows = QStringLiteral("atbar_ablagi");
const QString kContractRows = QStringLiteral("gharardadha");

// A null that still has the integer type, so the column is emptied rather than set to 0.
QVariant nullMark() {
    return QVariant(QMetaType::fromType<int>());
}

} // namespace

QList<SplitLine> splitsToWrite(const SplitLines &splits) {
    QList<SplitLine> written;
    for (const SplitLine &split : splits) {
        if (!split.complete()) break;
        written << split;
    }
    return written;
}

// Checks every split up to the first refusal, including those splitsToWrite would leave out. A
// blank code passes here. The index given back counts from 0 while the message counts from 1: a
// bad third line sets *line to 2 and is named as 3. When code and amount are both bad, the code is
// reported and *amountRefused is false.
QString splitRefusal(const SplitLines &splits, int *line, bool *amountRefused) {
    for (int i = 0; i < int(splits.size()); ++i) {
        const SplitLine &split = splits[i];
        const QString number = QString::number(i + 1);
        const bool badCode = !split.code.trimmed().isEmpty() && !readTypedCode(split.code);
        const TypedAmount amount = readTypedAmount(split.amount);
        if (!badCode && amount.ok()) continue;
        if (line) *line = i;
        if (amountRefused) *amountRefused = !badCode;
        // The arg overload with several strings fills the placeholders in one pass, so a typed
        // "%1" is not itself taken for a placeholder.
        if (badCode) return entry_texts::kSplitCodeRefused.arg(number, split.code);
        return entry_texts::kSplitAmountRefused.arg(number, split.amount, amountRefusalText(amount.refusal));
    }
    return QString();
}

// Returns an empty string when the main line may be saved. The order of the checks decides which
// message the user sees: missing fields first, then the code, then the date.
QString ExpenseEntrySave::refusal(const db::RecordCursor &line) {
    if (line.text(QStringLiteral("riz_fasl")).trimmed().isEmpty() ||
        line.text(QStringLiteral("cod")).trimmed().isEmpty())
        return entry_texts::kIncompleteLine;
    // The heading code is a number column: a code that is not digits would be stored as text no total counts.
    if (!readTypedCode(line.text(QStringLiteral("cod")))) return entry_texts::kNoSuchHeading;
    const DateCheckResult date = checkPersianDate(line.text(QStringLiteral("tarikh")));
    return date.ok() ? QString() : date.message;
}

bool ExpenseEntrySave::applyCopies(const QSqlDatabase &perYear, db::RecordCursor &line, const EntrySaveInput &input,
                                   QString *error) {
    const ExpensePlacement &p = input.placement;
    // A code typed in Persian digits is stored as the number it reads as.
    if (const std::optional<qint64> code = readTypedCode(line.text(QStringLiteral("cod"))))
        line.setValue(QStringLiteral("cod"), double(*code));
    // With an unchanged placement the line takes the browser's project and source; otherwise it
    // keeps the ones it already holds. This must come before the credit lookup, which reads both
    // back from the line.
    if (!input.placementChanged) {
        line.setValue(QStringLiteral("proje"), p.project);
        line.setValue(QStringLiteral("onvan_proje"), p.projectTitle);
        line.setValue(QStringLiteral("manb"), p.source);
        line.setValue(QStringLiteral("onvan_manb"), p.sourceTitle);
    }
    const std::optional<QVariantMap> credit =
        creditPlacement(perYear, line.text(QStringLiteral("proje")), line.text(QStringLiteral("manb")), error);
    if (!credit) return false;
    // A line whose project and source have no credit row gets empty plan fields and county.
    line.setValue(QStringLiteral("barname"), credit->value(QStringLiteral("barname")).toString());
    line.setValue(QStringLiteral("onvan_barname"), credit->value(QStringLiteral("onvan_barname")).toString());
    line.setValue(QStringLiteral("giranda"), credit->value(QStringLiteral("shahrstan")).toString());
    // A contract already on the line wins; the placement's contract only fills an empty one.
    if (line.text(QStringLiteral("gharardad")).isEmpty() && !p.contract.isEmpty())
        line.setValue(QStringLiteral("gharardad"), p.contract);
    line.setValue(QStringLiteral("sherkat"), p.company);
    line.setValue(QStringLiteral("peymankar"), p.contractor);
    line.setValue(QStringLiteral("chek"), nullMark());
    line.setValue(QStringLiteral("user_sabt"), input.stamp.user);
    line.setValue(QStringLiteral("date_sabt"), input.stamp.date);
    line.setValue(QStringLiteral("time_sabt"), input.stamp.timeText());
    return true;
}

bool ExpenseEntrySave::writeSplits(const QSqlDatabase &perYear, const QSqlRecord &mainRow, const EntrySaveInput &input,
                                   int *written, QString *error) {
    // The columns a split takes over from the main line. Code, title, amount and payment type come
    // from the split itself, and the mark and the stamp are set anew below.
    static const QStringList shared = {
        QStringLiteral("proje"),         QStringLiteral("onvan_proje"), QStringLiteral("manb"),
        QStringLiteral("onvan_manb"),    QStringLiteral("barname"),     QStringLiteral("onvan_barname"),
        QStringLiteral("giranda"),       QStringLiteral("riz_fasl"),    QStringLiteral("tarikh"),
        QStringLiteral("havala"),        QStringLiteral("t_havale"),    QStringLiteral("sharh"),
        QStringLiteral("sorat_vazyat"),  QStringLiteral("gharardad"),   QStringLiteral("sherkat"),
        QStringLiteral("peymankar"),     QStringLiteral("cod_hazine"),  QStringLiteral("onvan_hazine"),
        QStringLiteral("sharh_pardakht")};
    int count = 0;
    for (const SplitLine &split : splitsToWrite(input.splits)) {
        Values values;
        for (const QString &column : shared) values << qMakePair(column, QVariant(mainRow.value(column).toString()));
        // Only lines splitRefusal passed reach here; a code or amount that still does not read stops the save.
        const std::optional<qint64> code = readTypedCode(split.code);
        const TypedAmount amount = readTypedAmount(split.amount);
        // error is written without a null test here, so callers must pass a valid pointer.
        if (!code || !amount.value) {
            *error = splitRefusal(input.splits);
            return false;
        }
        values << qMakePair(QStringLiteral("cod"), QVariant(double(*code)))
               << qMakePair(QStringLiteral("sarfasl"), QVariant(split.title))
               << qMakePair(QStringLiteral("mablag"), QVariant(*amount.value))
               << qMakePair(QStringLiteral("noe_pardakht"), QVariant(split.paymentType))
               << qMakePair(QStringLiteral("chek"), nullMark())
               << qMakePair(QStringLiteral("user_sabt"), QVariant(input.stamp.user))
               << qMakePair(QStringLiteral("date_sabt"), QVariant(input.stamp.date))
               << qMakePair(QStringLiteral("time_sabt"), QVariant(input.stamp.timeText()));
        // The shared values are the main line's as it was stored (its post read them), so they go as they are.
        if (db::insertRow(perYear, kExpenseLinesTable, values, error, db::WriteValues::AsStored) < 0) return false;
        ++count;
    }
    // The count is handed out only after all the splits went in; an early return leaves *written
    // as it was.
    if (written) *written = count;
    return true;
}

EntrySaveResult ExpenseEntrySave::save(db::RecordCursor &line, const EntrySaveInput &input,
                                       const QSqlDatabase &contracts) {
    EntrySaveResult result;
    result.message = refusal(line);
    if (result.message.isEmpty()) result.message = splitRefusal(input.splits);
    if (!result.message.isEmpty()) return result;
    // The loop has no limit of its own: rerunsWrite ends it, judging by the error message and the
    // run number, which starts at 1. The input checks stay outside because a rerun uses the same
    // input.
    for (int run = 1;; ++run) {
        result = saveOnce(line, input, contracts);
        if (result.saved || !db::rerunsWrite(result.message, run)) return result;
        db::pauseBeforeRetry(run);
    }
}

EntrySaveResult ExpenseEntrySave::saveOnce(db::RecordCursor &line, const EntrySaveInput &input,
                                           const QSqlDatabase &contracts) {
    EntrySaveResult result;
    const QSqlDatabase perYear = line.database();
    // Taken before applyCopies changes the line, so that a failed attempt can be undone in the
    // cursor as well as in the databases and a rerun starts from the same values.
    const db::RecordCursor::Snapshot before = line.snapshot();
    db::TransactionOverDatabases transaction({perYear, contracts});
    if (!transaction.isActive()) {
        result.message = transaction.error();
        return result;
    }
    QString error;
    bool ok = applyCopies(perYear, line, input, &error);
    if (ok && !line.post()) {
        ok = false;
        error = line.lastError();
    }
    // The post has to come first, because the splits copy their shared columns from the record as
    // it stands after it. Each step runs only if the ones before it succeeded.
    ok = ok && writeSplits(perYear, line.record(), input, &result.splitRows, &error);
    // Without a valid contracts database this step is skipped and counts as done.
    ok = ok && (!contracts.isValid() ||
                clearContractMarks(transaction.connection(contracts), line.text(QStringLiteral("proje")), &error));
    if (ok && transaction.commit()) {
        result.saved = true;
        return result;
    }
    // If ok is still true here, the steps went through and the commit itself failed, so the
    // transaction holds the message; otherwise error was filled by the step that failed.
    if (ok)
        error = transaction.error();
    else
        transaction.rollback();
    line.restore(before);
    result.message = error;
    // The splits may have been counted before a later step failed: two inserted rows followed by a
    // failed commit must report 0, not 2.
    result.splitRows = 0;
    return result;
}

// Reads the plan and county from the first credit row, by ID, of the project and source. No value
// means the read failed, while an empty map means there is no such row, which applyCopies accepts.
std::optional<QVariantMap> ExpenseEntrySave::creditPlacement(const QSqlDatabase &perYear, const QString &project,
                                                             const QString &source, QString *error) {
    const db::Condition creditRow = db::Condition::equals(QStringLiteral("proje"), project) &&
                                    db::Condition::equals(QStringLiteral("cod_manb"), source);
    QString readError;
    std::optional<QVariantMap> credit =
        db::Select{kCreditRows,
                   {QStringLiteral("barname"), QStringLiteral("onvan_barname"), QStringLiteral("shahrstan")},
                   creditRow,
                   {QStringLiteral("ID")},
                   1}
            .firstRow(perYear, &readError);
    if (!credit && error) *error = readError;
    return credit;
}

// A text is filled only for a balance below zero, so zero gives no warning. For the project and
// the chapter the sign is tested in one cell and the text taken from another: a negative Edit55
// shows Edit24, and a negative Edit56 shows Edit25. The two contract balances use the same cell
// for both, and are looked at only when the line has a contract.
NegativeBalanceWarning negativeBalanceWarning(const BalanceCells &cells, const ExpenseLine &line) {
    NegativeBalanceWarning warning;
    if (cells.amount(QStringLiteral("Edit55")) < 0) warning.projectRemaining = cells.text(QStringLiteral("Edit24"));
    if (cells.amount(QStringLiteral("Edit56")) < 0) {
        warning.chapterRemaining = cells.text(QStringLiteral("Edit25"));
        warning.chapter = line.chapter;
    }
    if (!line.contract.isEmpty()) {
        if (cells.amount(QStringLiteral("Edit37")) < 0)
            warning.contractRemaining = cells.text(QStringLiteral("Edit37"));
        if (cells.amount(QStringLiteral("Edit67")) < 0)
            warning.contractProjectRemaining = cells.text(QStringLiteral("Edit67"));
    }
    return warning;
}

// Empties the mark on all the project's contract rows, not just the line's own contract. Only a
// negative result is a failure, so a project without contracts does not stop the save.
bool ExpenseEntrySave::clearContractMarks(const QSqlDatabase &contracts, const QString &project, QString *error) {
    return db::updateWhere(contracts, kContractRows, {{QStringLiteral("chek"), QVariant(QMetaType::fromType<int>())}},
                           db::Condition::equals(QStringLiteral("proje"), project), error) >= 0;
}

} // namespace vartash::expenses
