/*
 * Holds the rights rows of the user table in memory for a grid and writes them back one row at a
 * time. load() gives each row three copies of its record: the text on screen, the text last stored
 * and the raw values as read. Edits change the first through setValue(), isDirty() compares it
 * with the second, and postRow() turns the difference into an insert or a guarded update, after
 * which reread() brings the copies level. A new user goes through appendRow(), edits,
 * setNewUserPassword() and postRow(). Writes, rereads and deletes use the connection given to
 * load(), so that call comes first.
 */
#include "frame/rights/rights_editor_model.h"

#include "db/condition.h"
#include "db/record_cursor.h"
#include "frame/frame_texts.h"
#include "frame/signin/user_store.h"
#include "ui/data_grid.h"

#include <QSqlQuery>

namespace vartash::frame {

namespace {

// Every column the editor reads and writes; `password` is never read.
const QStringList &editedColumns() {
    // The first seven entries follow the Column enum, UserName to SignIn, and setValue() relies on
    // that to turn a name into a grid column. menu comes last at index 7, which equals
    // ColumnCount, so a change to it is announced for the whole row.
    static const QStringList columns{users::column::userName, users::column::insert, users::column::read,
                                     users::column::delet,    users::column::all,    users::column::vahed,
                                     users::column::acKardis, users::column::menu};
    return columns;
}

// A row as the table holds it, in the order of editedColumns().
void readInto(const QSqlQuery &query, QHash<QString, QString> *values, QHash<QString, QVariant> *read) {
    // Values are taken by position, so the query must have selected editedColumns() in this very
    // order. A NULL becomes empty text in values but stays a null QVariant in read, which the
    // conflict check in postRow() compares with.
    for (int i = 0; i < editedColumns().size(); ++i) {
        values->insert(editedColumns().at(i), query.value(i).toString());
        read->insert(editedColumns().at(i), query.value(i));
    }
}

} // namespace

RightsEditorModel::RightsEditorModel(QObject *parent) : QAbstractTableModel(parent) {}

QString RightsEditorModel::columnName(int column) {
    switch (column) {
    case UserName:
        return users::column::userName;
    case Insert:
        return users::column::insert;
    case Read:
        return users::column::read;
    case Delete:
        return users::column::delet;
    case All:
        return users::column::all;
    case Department:
        return users::column::vahed;
    case SignIn:
        return users::column::acKardis;
    default:
        return QString();
    }
}

QStringList RightsEditorModel::departments() {
    return {texts::kDeptSecretariat, texts::kDeptReview, texts::kDeptCredits,     texts::kDeptAccounts,
            texts::kDeptCheques,     texts::kDeptPms,    texts::kDeptComptroller, texts::kDeptArchive};
}

QStringList RightsEditorModel::pickList(int column) {
    switch (column) {
    case Insert:
    case Read:
    case Delete:
    case All:
    case SignIn:
        return {QStringLiteral("true"), QStringLiteral("false")};
    case Department:
        return departments();
    default:
        return {};
    }
}

bool RightsEditorModel::load(const QSqlDatabase &db, QString *error) {
    // The reset brackets both the clearing and the filling, so views drop their old indexes. A
    // failed query leaves the model empty, with db already kept for later calls.
    beginResetModel();
    m_db = db;
    m_rows.clear();
    db::Select select;
    select.table = users::kUsersTable;
    select.columns = editedColumns();
    QSqlQuery query(db);
    const bool ok = select.exec(db, query, error);
    while (ok && query.next()) {
        Row row;
        readInto(query, &row.values, &row.read);
        row.stored = row.values;
        row.storedName = row.values.value(users::column::userName);
        m_rows.append(row);
    }
    endResetModel();
    return ok;
}

void RightsEditorModel::clear() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int RightsEditorModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RightsEditorModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RightsEditorModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return value(index.row(), columnName(index.column()));
}

bool RightsEditorModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    setValue(index.row(), columnName(index.column()), value.toString());
    return true;
}

QVariant RightsEditorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The grid finds its columns by the database's names, while the titles stay the editor's own.
    if (orientation == Qt::Horizontal && role == ui::kFieldNameRole) return columnName(section);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case UserName:
        return texts::kColumnUserName;
    case Insert:
        return texts::kColumnInsert;
    case Read:
        return texts::kColumnRead;
    case Delete:
        return texts::kColumnDelete;
    case All:
        return texts::kColumnAll;
    case Department:
        return texts::kColumnDepartment;
    case SignIn:
        return texts::kApplicationTitle;
    default:
        return {};
    }
}

Qt::ItemFlags RightsEditorModel::flags(const QModelIndex &index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QString RightsEditorModel::value(int row, const QString &column) const {
    if (row < 0 || row >= m_rows.size()) return QString();
    return m_rows.at(row).values.value(column);
}

void RightsEditorModel::setValue(int row, const QString &column, const QString &text) {
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).values.value(column) == text) return;
    m_rows[row].values.insert(column, text);
    const int gridColumn = int(editedColumns().indexOf(column));
    if (gridColumn >= 0 && gridColumn < ColumnCount)
        emit dataChanged(index(row, gridColumn), index(row, gridColumn));
    else
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

bool RightsEditorModel::isDirty(int row) const {
    // Compares content, not history: a cell changed from "false" to "true" and back again leaves a
    // stored row clean. A new row counts as dirty even when empty, so that postRow() gets to drop
    // it.
    return row >= 0 && row < m_rows.size() && (m_rows.at(row).isNew || m_rows.at(row).values != m_rows.at(row).stored);
}

bool RightsEditorModel::isNew(int row) const {
    return row >= 0 && row < m_rows.size() && m_rows.at(row).isNew;
}

void RightsEditorModel::completeRow(int row, Completion when) {
    if (row < 0 || row >= m_rows.size()) return;
    // Without this exit the read right set below would fill a blank new row, and postRow() would
    // refuse it for its missing name instead of dropping it.
    if (m_rows.at(row).isNew) {
        bool empty = true;
        for (int c = 0; c < ColumnCount; ++c) empty = empty && value(row, columnName(c)).isEmpty();
        if (empty) return;
    }
    const QString all = value(row, users::column::all);
    // With all at "true", delete, insert and read become "true". With "True" on save this block is
    // skipped and only read is completed, while on exit all three are set.
    if (all == QLatin1String("true") || (when == Completion::OnExit && all == QLatin1String("True"))) {
        setValue(row, users::column::delet, QStringLiteral("true"));
        setValue(row, users::column::insert, QStringLiteral("true"));
        setValue(row, users::column::read, QStringLiteral("true"));
    }
    // A check box counts its own "True" and the grid's "true" alike.
    if (value(row, users::column::read).compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
        setValue(row, users::column::read, QStringLiteral("True"));
}

int RightsEditorModel::appendRow() {
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    Row fresh;
    fresh.isNew = true;
    for (const QString &column : editedColumns()) fresh.values.insert(column, QString());
    fresh.stored = fresh.values;
    m_rows.append(fresh);
    endInsertRows();
    return row;
}

void RightsEditorModel::revert(int row) {
    // The row must be in range; postRow() checks that before any path leads here. A new row has
    // nothing stored to go back to, so undoing it removes it.
    if (m_rows.at(row).isNew) {
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        return;
    }
    m_rows[row].values = m_rows.at(row).stored;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void RightsEditorModel::reread(int row) {
    Row &r = m_rows[row];
    db::Select select;
    select.table = users::kUsersTable;
    select.columns = editedColumns();
    select.where = db::Condition::equals(users::column::userName, r.storedName);
    QSqlQuery query(m_db);
    if (select.exec(m_db, query) && query.next()) {
        r.values.clear();
        r.read.clear();
        readInto(query, &r.values, &r.read);
        r.stored = r.values;
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

RightsEditorModel::PostResult RightsEditorModel::postRow(int row, QString *error) {
    if (row < 0 || row >= m_rows.size() || !isDirty(row)) return PostResult::Unchanged;
    Row &r = m_rows[row];
    // A copy, since revert() may remove the row that r refers to; each path that calls revert() or
    // reread() returns without touching r again.
    const QString name = r.values.value(users::column::userName);
    if (r.isNew) {
        bool empty = true;
        // This looks at menu as well, so a new row with only menu set is not dropped but goes on
        // to the name checks.
        for (const QString &text : std::as_const(r.values)) empty = empty && text.isEmpty();
        if (empty) {
            revert(row);
            return PostResult::Dropped;
        }
    }
    // Undoing differs by row: a refused new row leaves the grid, while a refused stored row shows
    // its last stored text again.
    auto refuse = [&](const QString &why) {
        if (error) *error = why;
        revert(row);
        return PostResult::Refused;
    };
    // The administrator's label belongs to the built-in administrator alone.
    if (name == texts::kAdministratorLabel)
        return refuse(QStringLiteral("نام كاربر \"%1\" براي كاربران قابل استفاده نيست").arg(name));
    if (name.isEmpty()) return refuse(QStringLiteral("نام كاربر وارد نشده است"));
    // A stored row keeping its name skips the lookup, which would find the row itself: changing
    // the rights of "user1" looks nothing up, renaming it to "user2" does.
    if (name != r.storedName || r.isNew) {
        QString lookupError;
        if (users::findByName(m_db, name, &lookupError))
            return refuse(QStringLiteral("كاربر \"%1\" قبلا تعريف شده است").arg(name));
        if (!lookupError.isEmpty()) return refuse(lookupError);
    }

    // A user is never created without a password: the editor asks for it first.
    if (r.isNew && r.passwordHash.isEmpty()) return PostResult::NeedsPassword;

    QList<QPair<QString, QVariant>> values;
    QString driverError;
    if (r.isNew) {
        for (const QString &column : editedColumns()) values.append({column, r.values.value(column)});
        values.append({users::column::password, r.passwordHash});
        if (db::insertRow(m_db, users::kUsersTable, values, &driverError) < 0) return refuse(driverError);
    } else {
        // Only what this editor changed is written, on the row as it was read: a right another administrator
        // withdrew meanwhile is not given back, and a row renamed or deleted meanwhile is not taken as saved.
        db::Condition where = db::Condition::equals(users::column::userName, r.storedName);
        for (const QString &column : editedColumns()) {
            // If insert went from "false" to "true" for "user1", values holds only insert =
            // "true", and where asks for "user1" with insert still "false". Had someone else
            // altered it, no row would match and changed would be 0.
            if (r.values.value(column) == r.stored.value(column)) continue;
            values.append({column, r.values.value(column)});
            where &= db::Condition::equals(column, r.read.value(column), db::Condition::ValueKind::Text);
        }
        const int changed = db::updateWhere(m_db, users::kUsersTable, values, where, &driverError);
        if (changed < 0) return refuse(driverError);
        // Zero rows is a conflict and not a driver error, so reread() is used here: revert() would
        // bring back the old copy, which the table no longer holds.
        if (changed == 0) {
            if (error) *error = db::RecordCursor::changedElsewhereMessage();
            reread(row);
            return PostResult::Refused;
        }
    }
    r.isNew = false;
    r.passwordHash.clear();
    // This must come before reread(), which searches by storedName; after a rename the old name
    // would match nothing and the saved row would leave the grid.
    r.storedName = name;
    // The row is read back, as the record cursor does, so the grid shows what the table holds, changes another
    // administrator made to other columns included.
    reread(row);
    return PostResult::Written;
}

bool RightsEditorModel::setNewUserPassword(int row, const QString &password, QString *error) {
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).isNew) return false;
    if (password.isEmpty()) {
        if (error) *error = texts::kPasswordRejected;
        return false;
    }
    const QString hash = users::hashPassword(password);
    // An empty hash is refused here because postRow() reads an empty passwordHash as no password
    // given.
    if (hash.isEmpty()) {
        if (error) *error = QStringLiteral("رمز عبور رمزنگاري نشد");
        return false;
    }
    m_rows[row].passwordHash = hash;
    return true;
}

bool RightsEditorModel::deleteRow(int row, QString *error) {
    if (row < 0 || row >= m_rows.size()) return false;
    if (!m_rows.at(row).isNew && !m_signedInUser.isEmpty() && m_rows.at(row).storedName == m_signedInUser) {
        if (error) *error = QStringLiteral("كاربري كه وارد سيستم شده است نمي تواند ركورد خود را حذف كند");
        return false;
    }
    // The administrator signs in only through his own row: whoever opened the editor, it stays.
    if (!m_rows.at(row).isNew && m_isAdministrator && m_isAdministrator(m_rows.at(row).storedName)) {
        if (error) *error = QStringLiteral("ركورد مدير سيستم قابل حذف نيست");
        return false;
    }
    // Only a negative result is a failure. Zero deleted rows passes, so a row that is already gone
    // from the table leaves the grid too.
    if (!m_rows.at(row).isNew &&
        db::deleteWhere(m_db, users::kUsersTable,
                        db::Condition::equals(users::column::userName, m_rows.at(row).storedName), error) < 0)
        return false;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    return true;
}

} // namespace vartash::frame
