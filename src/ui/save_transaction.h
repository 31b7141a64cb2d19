// The steps every data window's save takes, whichever kit base it is built on (the record form with its bound
// fields, the grid form typed into its grid): the rights test before a write, the audit stamp, the next free code
// read inside the save's transaction, and the write itself in one transaction that waits for a busy database and
// is run again for a deadlock victim, leaving the typed row as it was when it fails.
#pragma once

#include "ui/window_context.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::ui {

// How a save ended: written, stopped by a check (the user was told why), or failed in the database (the driver's
// message was shown and the edit is kept).
enum class SaveOutcome { Saved, Refused, Failed };

// The rights test of a write or delete; nullopt runs none. A refusal or a read-only answer shows the
// access-restricted notice over `window`; only a plain "allowed" lets the write go on.
bool rightsAllowWrite(const WindowContext &context, const std::optional<RightsRequest> &request, QWidget *window);

// The width of a text column in the schema registry; 0 for other columns and unknown tables.
int textColumnWidth(const QString &table, const QString &column);

// The audit stamp's user, date and time written into the cursor's row, each where the table has its column.
struct StampColumns {
    QString user = QStringLiteral("user_sabt");
    QString date = QStringLiteral("date_sabt");
    QString time = QStringLiteral("time_sabt");
};
void writeAuditStamp(db::RecordCursor &cursor, const AuditStamp &stamp, const StampColumns &columns = {});

// The largest number of `column` + 1 (among the rows whose `scope` columns equal the cursor's row), read through
// `db`; nullopt with *error when the read failed.
std::optional<qint64> nextNumber(const QSqlDatabase &db, const db::RecordCursor &cursor, const QString &column,
                                 const QStringList &scope, QString *error);
// Writes that number into the cursor's row, as text where the column is a text column. Run inside the save's
// transaction, no other workstation takes the same number.
bool writeNextNumber(const QSqlDatabase &db, db::RecordCursor &cursor, const QString &column, const QStringList &scope,
                     QString *error);

// One save of a data window. `write` runs inside a transaction on `db` (and on each database of `alsoWritten`, the
// write locks of all taken before anything is written, all kept or none) and returns false with *error when the
// database refused (or with *refused set when one of the window's checks stopped it; an empty *error then means the
// check told the user itself). Whenever nothing was written, `undo` puts the cursors back as they stood before the
// save, so the typed row is kept. A deadlock victim's work is run once more. Returns the outcome and, unless
// Saved, the message for the user in *error (empty when there is nothing more to say); nothing is shown here.
SaveOutcome
writeInOneTransaction(const QSqlDatabase &db,
                      const std::function<bool(const QSqlDatabase &db, QString *error, bool *refused)> &write,
                      const std::function<void()> &undo, QString *error, const QList<QSqlDatabase> &alsoWritten = {});

} // namespace vartash::ui
