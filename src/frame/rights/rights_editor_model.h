// The rows of `user_pas` as the rights editor shows them: every column but the password, each row written when
// it is left, saved or closed.
#pragma once

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

#include <functional>

namespace vartash::frame {

class RightsEditorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Grid columns in order.
    enum Column { UserName, Insert, Read, Delete, All, Department, SignIn, ColumnCount };

    explicit RightsEditorModel(QObject *parent = nullptr);

    // The database column of a grid column, and the choices of its pick list (empty for free text).
    static QString columnName(int column);
    static QStringList pickList(int column);
    static QStringList departments();

    // Reads the table again; false with *error.
    bool load(const QSqlDatabase &db, QString *error);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A value of a row by database column (also `menu`, which has no grid column).
    QString value(int row, const QString &column) const;
    void setValue(int row, const QString &column, const QString &text);

    bool isDirty(int row) const;
    bool isNew(int row) const;

    // Adds an empty row at the end; returns its number.
    int appendRow();

    // Completes a row as the editor's save and exit do: "all" given grants insert, delete and read (at exit also
    // when written "True" by a check box), and a row always gets the read right. An appended row nobody filled is
    // left alone.
    enum class Completion { OnSave, OnExit };
    void completeRow(int row, Completion when);

    enum class PostResult { Written, Unchanged, Dropped, Refused, NeedsPassword };
    // Writes a changed row: a new one is inserted; a stored one gets only its changed columns, found by its stored
    // name and by what those columns held when it was read, so that a change another administrator saved meanwhile
    // is never overwritten. An appended row left empty is dropped. A row the table cannot take (the administrator's
    // label, an empty or duplicate name, a driver error) is refused: *error says why and the row returns to what is
    // stored. A row changed, renamed or deleted by another administrator since it was read is refused with the
    // record cursor's conflict message, and the row shows what the table now holds (or goes, when it is gone).
    // A new user is written only with a password: until setNewUserPassword() gave one, the row stays as typed and
    // NeedsPassword is returned.
    PostResult postRow(int row, QString *error);
    // The password a new row is written with (kept only as its hash); an empty password is refused.
    bool setNewUserPassword(int row, const QString &password, QString *error);
    // Deletes a row from the table (a row not yet written just goes). The signed-in user's own row and the built-in
    // administrator's row are refused.
    bool deleteRow(int row, QString *error);
    // The `user name` of the signed-in user, whose row cannot be deleted here.
    void setSignedInUser(const QString &userName) { m_signedInUser = userName; }
    // Tells the built-in administrator's sign-in name, whose row cannot be deleted here, signed in or not.
    void setAdministratorTest(std::function<bool(const QString &)> isAdministrator) {
        m_isAdministrator = std::move(isAdministrator);
    }

    QSqlDatabase database() const { return m_db; }

private:
    struct Row {
        QString storedName; // the `user name` as stored; rows are found by it
        QHash<QString, QString> values;
        QHash<QString, QString> stored;
        QHash<QString, QVariant> read; // the values as the table held them (nulls kept), for the conflict check
        QString passwordHash;          // the hash a new row is written with
        bool isNew = false;
    };
    void revert(int row);
    // Reads the row again by its stored name after a write or a conflict; a row that is gone leaves the grid.
    void reread(int row);

    QSqlDatabase m_db;
    QVector<Row> m_rows;
    QString m_signedInUser;
    std::function<bool(const QString &)> m_isAdministrator;
};

} // namespace vartash::frame
