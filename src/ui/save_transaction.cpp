/*
 * Runs a window's save from the rights test to the commit. The rights test stands apart and comes
 * before the save; the audit stamp and the next number change only the cursor's row, so they
 * belong inside the `write` callback. The transaction loop calls that callback, commits, and on
 * failure has `undo` restore the cursors before it either runs the write again or reports the
 * outcome.
 */
#include "ui/save_transaction.h"

#include "db/condition.h"
#include "db/record_cursor.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "ui/notices.h"

#include <QWidget>

namespace vartash::ui {

bool rightsAllowWrite(const WindowContext &context, const std::optional<RightsRequest> &request, QWidget *window) {
    if (!request) return true;
    // A context without a rights test refuses the write, with a line in the log but no notice to
    // the user.
    if (!context.rightsTest) {
        qWarning("%s: no rights test in the context, action refused",
                 window ? qPrintable(window->objectName()) : "window");
        return false;
    }
    const RightsOutcome outcome = context.rights(*request);
    // A read-only answer refuses a write as plainly as a refusal does.
    if (outcome == RightsOutcome::RefusedNotice || outcome == RightsOutcome::ReadOnly)
        showAccessRestricted(context.registry, window);
    // A silent refusal also ends here as false, with nothing shown.
    return allowsWrite(outcome);
}

int textColumnWidth(const QString &table, const QString &column) {
    const db::Table *definition = db::findTable(table);
    const db::Column *c = definition ? definition->column(column) : nullptr;
    return c && (c->type == db::ColumnType::Text || c->type == db::ColumnType::FixedText) ? c->width : 0;
}

void writeAuditStamp(db::RecordCursor &cursor, const AuditStamp &stamp, const StampColumns &columns) {
    if (cursor.hasField(columns.user)) cursor.setValue(columns.user, stamp.user);
    if (cursor.hasField(columns.date)) cursor.setValue(columns.date, stamp.date);
    if (cursor.hasField(columns.time)) cursor.setValue(columns.time, stamp.timeText());
}

std::optional<qint64> nextNumber(const QSqlDatabase &db, const db::RecordCursor &cursor, const QString &column,
                                 const QStringList &scope, QString *error) {
    db::Condition same;
    for (const QString &scopeColumn : scope) same &= db::Condition::equals(scopeColumn, cursor.value(scopeColumn));
    QString readError;
    const std::optional<qint64> largest = db::largestNumber(db, cursor.table(), column, same, &readError);
    // The error text, not the missing number, tells a failed read from a scope without numbers:
    // the latter gives 0 + 1 = 1, while a largest number of 41 gives 42.
    if (!readError.isEmpty()) {
        *error = readError;
        return std::nullopt;
    }
    return largest.value_or(0) + 1;
}

bool writeNextNumber(const QSqlDatabase &db, db::RecordCursor &cursor, const QString &column, const QStringList &scope,
                     QString *error) {
    const std::optional<qint64> next = nextNumber(db, cursor, column, scope, error);
    if (!next) return false;
    // A column the schema registry does not know has width 0 and so gets a number, not text.
    const bool text = textColumnWidth(cursor.table(), column) > 0;
    cursor.setValue(column, text ? QVariant(QString::number(*next)) : QVariant(*next));
    return true;
}

SaveOutcome
writeInOneTransaction(const QSqlDatabase &db,
                      const std::function<bool(const QSqlDatabase &db, QString *error, bool *refused)> &write,
                      const std::function<void()> &undo, QString *error, const QList<QSqlDatabase> &alsoWritten) {
    // A deadlock victim's work was undone by the server: it runs once more from the rows as they stood.
    for (int run = 1;; ++run) {
        db::TransactionOverDatabases transaction(QList<QSqlDatabase>{db} + alsoWritten);
        // `write` has not run in this pass, so there is nothing to undo.
        if (!transaction.isActive()) {
            *error = transaction.error();
            return SaveOutcome::Failed;
        }
        // Both start afresh in each run, so a deadlock message from an earlier run cannot leak
        // into the outcome of a later one.
        QString failure;
        bool refused = false;
        const bool written = write(db, &failure, &refused);
        // A failed commit falls through to the same undo and rerun test as a failed write.
        if (written && transaction.commit()) return SaveOutcome::Saved;
        if (written)
            failure = transaction.error();
        else
            transaction.rollback();
        // Nothing was written: the cursors stand as before the save, the edit kept.
        undo();
        // The whole callback runs again, so whatever it changes outside the database must be put
        // back by `undo`.
        if (db::rerunsWrite(failure, run)) {
            db::pauseBeforeRetry(run);
            continue;
        }
        *error = failure;
        return refused ? SaveOutcome::Refused : SaveOutcome::Failed;
    }
}

} // namespace vartash::ui
