// The rules of the rights editor over `user_pas`: which columns it shows (never the password), how a row is
// completed at save and exit, which rows the table cannot take or lose, and the check that a stored row still holds
// what the editor read before its change is written. No widgets.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vartash::db {
class RecordCursor;
}

namespace vartash::frame::rights_editor {

// Every column the editor reads and writes; `password` is never read.
const QStringList &editedColumns();

// A column of the editor's grid: the database's name, the editor's title and the pick list (empty for free text).
struct GridColumn {
    QString field;
    QString title;
    QStringList choices;
};
QList<GridColumn> gridColumns();
QStringList departments();

// Completes the cursor's current row as the editor's save and exit do: "all" given grants insert, delete and read
// (at exit also when written "True" by a check box), and a row always gets the read right. A new row nobody
// filled is left alone.
enum class Completion { OnSave, OnExit };
void completeRow(db::RecordCursor &cursor, Completion when);

// A new row in which nothing was typed.
bool isEmptyNewRow(const db::RecordCursor &cursor);

// Why the table cannot take the row being typed: the administrator's label, an empty name, a name another row
// already has; nullopt when it can.
std::optional<QString> rowRefusal(const QSqlDatabase &db, const db::RecordCursor &cursor);

// Whether the stored row being edited is still, under the name it was read with, what the editor read in the
// columns it changed; false (*error says why) when another administrator changed, renamed or deleted it meanwhile.
bool stillAsRead(const QSqlDatabase &db, const db::RecordCursor &cursor, QString *error);

// Why a stored user's row cannot be deleted here: the signed-in user's own row, or the built-in administrator's.
std::optional<QString> deletionRefusal(const QString &storedName, const QString &signedInUser,
                                       const std::function<bool(const QString &)> &isAdministrator);

} // namespace vartash::frame::rights_editor
