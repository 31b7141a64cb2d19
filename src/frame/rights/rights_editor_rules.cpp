/*
 * Decides what may happen to a row of the user table while a RecordCursor holds it, by comparing
 * the typed text with the values as read and by querying the table. Nothing here writes to the
 * table: completeRow() changes the cursor's fields, and refusals come back as text for the caller
 * to show. In a save, completeRow() runs first, then rowRefusal(), and stillAsRead() checks a
 * stored row inside the transaction.
 */
#include "frame/rights/rights_editor_rules.h"

#include "db/condition.h"
#include "db/record_cursor.h"
#include "frame/frame_texts.h"
#include "frame/signin/user_store.h"

namespace vartash::frame::rights_editor {

namespace {

const QString kTrue = QStringLiteral("true");

} // namespace

const QStringList &editedColumns() {
    static const QStringList columns{users::column::userName, users::column::insert, users::column::read,
                                     users::column::delet,    users::column::all,    users::column::vahed,
                                     users::column::acKardis, users::column::menu};
    return columns;
}

QStringList departments() {
    return {texts::kDeptSecretariat, texts::kDeptReview, texts::kDeptCredits,     texts::kDeptAccounts,
            texts::kDeptCheques,     texts::kDeptPms,    texts::kDeptComptroller, texts::kDeptArchive};
}

QList<GridColumn> gridColumns() {
    const QStringList yesNo{kTrue, QStringLiteral("false")};
    return {{users::column::userName, texts::kColumnUserName, {}},
            {users::column::insert, texts::kColumnInsert, yesNo},
            {users::column::read, texts::kColumnRead, yesNo},
            {users::column::delet, texts::kColumnDelete, yesNo},
            {users::column::all, texts::kColumnAll, yesNo},
            {users::column::vahed, texts::kColumnDepartment, departments()},
            {users::column::acKardis, texts::kApplicationTitle, yesNo}};
}

bool isEmptyNewRow(const db::RecordCursor &cursor) {
    if (cursor.state() != db::RecordCursor::State::Insert) return false;
    for (const QString &column : editedColumns()) {
        if (!cursor.text(column).isEmpty()) return false;
    }
    return true;
}

void completeRow(db::RecordCursor &cursor, Completion when) {
    // An appended row is let through by its Insert state, whatever its position; otherwise the
    // cursor must stand on a row.
    if (!cursor.isOpen() || (cursor.position() < 0 && cursor.state() != db::RecordCursor::State::Insert)) return;
    // Asked before anything is set: the read right given below would make a blank row look filled,
    // and the caller would try to save it instead of cancelling it.
    if (isEmptyNewRow(cursor)) return;
    auto set = [&cursor](const QString &column, const QString &text) {
        if (cursor.text(column) != text) cursor.setValue(column, text);
    };
    const QString all = cursor.text(users::column::all);
    // On save, all at "True" leaves insert and delete as they are; on exit the same text sets all
    // three rights to "true".
    if (all == kTrue || (when == Completion::OnExit && all == QLatin1String("True"))) {
        set(users::column::delet, kTrue);
        set(users::column::insert, kTrue);
        set(users::column::read, kTrue);
    }
    // A check box counts its own "True" and the grid's "true" alike.
    if (cursor.text(users::column::read).compare(kTrue, Qt::CaseInsensitive) != 0)
        set(users::column::read, QStringLiteral("True"));
}

std::optional<QString> rowRefusal(const QSqlDatabase &db, const db::RecordCursor &cursor) {
    const QString name = cursor.text(users::column::userName);
    // The administrator's label belongs to the built-in administrator alone.
    if (name == texts::kAdministratorLabel)
        return QStringLiteral("نام كاربر \"%1\" براي كاربران قابل استفاده نيست").arg(name);
    if (name.isEmpty()) return QStringLiteral("نام كاربر وارد نشده است");
    const bool isNew = cursor.state() == db::RecordCursor::State::Insert;
    // valueAt() gives the name as read and text() the name as typed. The lookup runs only for a
    // new or changed name, since an unchanged one would find its own row.
    if (isNew || name != cursor.valueAt(cursor.position(), users::column::userName).toString()) {
        QString lookupError;
        if (users::findByName(db, name, &lookupError))
            return QStringLiteral("كاربر \"%1\" قبلا تعريف شده است").arg(name);
        if (!lookupError.isEmpty()) return lookupError;
    }
    return std::nullopt;
}

bool stillAsRead(const QSqlDatabase &db, const db::RecordCursor &cursor, QString *error) {
    // Only a row in the Edit state has earlier values to compare; a new one has no record yet.
    if (cursor.state() != db::RecordCursor::State::Edit) return true;
    const int row = cursor.position();
    // The row is found by the name it was read with, so a row another administrator renamed is not taken for it.
    db::Select select;
    select.table = users::kUsersTable;
    select.columns = QStringList{users::column::userName};
    select.where = db::Condition::equals(users::column::userName, cursor.valueAt(row, users::column::userName));
    for (const QString &column : editedColumns()) {
        const QVariant read = cursor.valueAt(row, column);
        // Unchanged columns are left out, so another administrator's change to them does not block
        // the save. If read went from "true" to "False", the query asks for the old name with read
        // still "true".
        if (cursor.text(column) == read.toString()) continue;
        select.where &= db::Condition::equals(column, read, db::Condition::ValueKind::Text);
    }
    const std::optional<QVariantMap> found = select.firstRow(db, error);
    // No value means the query failed; an empty map means it ran and matched nothing, which is the
    // conflict.
    if (!found) return false;
    if (found->isEmpty()) {
        if (error) *error = db::RecordCursor::changedElsewhereMessage();
        return false;
    }
    return true;
}

std::optional<QString> deletionRefusal(const QString &storedName, const QString &signedInUser,
                                       const std::function<bool(const QString &)> &isAdministrator) {
    // An empty signedInUser switches this check off, as an empty isAdministrator does for the next
    // one.
    if (!signedInUser.isEmpty() && storedName == signedInUser)
        return QStringLiteral("كاربري كه وارد سيستم شده است نمي تواند ركورد خود را حذف كند");
    // The administrator signs in only through his own row: whoever opened the editor, it stays.
    if (isAdministrator && isAdministrator(storedName)) return QStringLiteral("ركورد مدير سيستم قابل حذف نيست");
    return std::nullopt;
}

} // namespace vartash::frame::rights_editor
