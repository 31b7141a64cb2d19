#pragma once

#include "db/condition.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace vartash::db {

// The cursor a data window works through: the rows of one table (filtered and ordered) read into memory, a current
// row and an edit buffer. It keeps the data layer's rules the windows rely on:
//  - edit() / setValue() put the current row into the edit buffer; post() writes it; cancel() drops it;
//  - append() first stores a changed current row, then starts a new, empty row (the Insert state) placed after the
//    last row; post() inserts it and reads back its identity;
//  - moving (next, previous, first, last, moveTo, locate), open() and refresh() store a pending change first, or
//    drop it when the window's policy says so (setPendingPolicy), and then pendingDropped() tells the window;
//  - a window's own save path can be installed (setSaveHandler): implicit stores then run it; when one of its
//    checks refuses, the change is dropped and pendingDropped() tells the window; when the database refuses the
//    write, the change stays, errorOccurred() carries the driver's message and the move does not happen;
//  - post() finds the row by its key and by the values its changed columns had when the edit began: when another
//    user changed or deleted the row meanwhile, nothing is written, the change stays and errorOccurred() says so;
//    refresh() then re-reads, dropping the change with pendingDropped();
//  - a detail cursor follows a master on key fields (setMaster) and reopens whenever the master's current row or
//    its key values change.
// Rows are found again in the database by the identity column ("ID"/"id"), or, in tables without one, by SQLite's
// rowid or by all the original values of the row.
class RecordCursor : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)
    enum class PendingPolicy { Post, Drop };
    enum LocateOption { Exact = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    RecordCursor(QSqlDatabase db, const QString &table, QObject *parent = nullptr);
    ~RecordCursor() override;

    QString table() const { return m_table; }
    QSqlDatabase database() const { return m_db; }
    void setDatabase(QSqlDatabase db); // re-pointing; takes effect at the next open()

    // Selection; applied by the next open() or refresh().
    void setFilter(const Condition &filter);
    Condition filter() const { return m_filter; }
    void setOrderBy(const QStringList &columns); // "cod", "tarikh DESC", byDate("tarikh")
    void setColumns(const QStringList &columns); // empty = all columns of the table
    void setPendingPolicy(PendingPolicy policy) { m_policy = policy; }
    PendingPolicy pendingPolicy() const { return m_policy; }
    // The window's save path used for implicit stores (moves, append, refresh). It must call post() itself and
    // return its result; returning false drops the pending change.
    void setSaveHandler(std::function<bool(RecordCursor &)> handler) { m_saveHandler = std::move(handler); }
    const std::function<bool(RecordCursor &)> &saveHandler() const { return m_saveHandler; }
    // Values a new row starts with (set by append(); the window may set more afterwards).
    void setDefaultValues(const QVariantMap &values) { m_defaults = values; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Reading in batches, for grids over many rows: open() and refresh() read the first `rows` rows and
    // fetchMore() the next ones, as the grid scrolls; last() reads them all. 0 (the default) reads every row at once.
    void setBatchSize(int rows) { m_batch = rows; }
    bool canFetchMore() const { return m_more && m_state == State::Browse; }
    // Reads the next batch after the rows read so far; false on a database error or when none is left.
    bool fetchMore();
    bool isReadOnly() const { return m_readOnly; }

    // Opens (reads all rows) and stands on the first row. false with lastError() set on a database error.
    bool open();
    // Closes; a pending change is settled first as a move settles it (stored, or dropped with pendingDropped()).
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // Re-reads the rows (storing or dropping a pending change first) and stands on the same row again by identity
    // when it is still there, else on the nearest position.
    bool refresh();

    // The first rows under another filter and order, read on another connection (a worker thread's own, since a
    // connection serves the thread that opened it) and then shown here without reading again: prepared by
    // firstRowsRead() on an open cursor, run() anywhere, then adoptRows() here.
    struct RowsRead {
        Condition filter;
        QStringList orderBy;
        QString sql;
        QVariantList values;
        bool useRowid = false;
        int batch = 0;
        // What run() read.
        QVector<QSqlRecord> rows;
        QVector<qint64> rowids;
        bool more = false;
        QString error;
        // Reads the rows through db; false with `error` set on a database error.
        bool run(const QSqlDatabase &db);
    };
    RowsRead firstRowsRead(const Condition &filter, const QStringList &orderBy) const;
    // Takes the read's filter and order and shows its rows as refresh() would show them (a pending change settled
    // first, the same row stood on again when it is among them). False when the change could not be settled or the
    // read had failed (lastError()).
    bool adoptRows(const RowsRead &read);

    // Navigation; false when the move is refused (a pending change could not be stored) or there is no such row.
    bool first();
    bool last();
    bool next();
    bool previous();
    bool moveTo(int row);
    int position() const { return m_pos; } // -1 on an empty cursor
    int rowCount() const;                  // the rows read (an unposted appended row is not counted)
    bool isEmpty() const { return rowCount() == 0 && m_state != State::Insert; }
    bool atFirst() const;
    bool atLast() const;

    // Finds the first row whose fields equal the values (all of them), text compared exactly unless options say
    // otherwise; stands on it and returns true, or stays and returns false.
    bool locate(const QList<QPair<QString, QVariant>> &fieldValues, LocateOptions options = Exact);
    bool locate(const QString &field, const QVariant &value, LocateOptions options = Exact);
    // Row number of the first match without moving, or -1.
    int find(const QList<QPair<QString, QVariant>> &fieldValues, LocateOptions options = Exact) const;

    // Values of the current row (the edit buffer while editing or inserting).
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;  // null shows as ""
    qint64 amount(const QString &field) const; // through the amount parser, unreadable = 0
    QVariant valueAt(int row, const QString &field) const;
    QSqlRecord record() const; // current values
    QStringList fieldNames() const;
    bool hasField(const QString &field) const;
    QVariant identity() const; // the current row's identity (null for an unposted new row)
    QString identityColumn() const { return m_identityColumn; }

    // Editing.
    State state() const { return m_state; }
    bool isModified() const { return m_modified; }
    bool edit();
    // Sets a field of the edit buffer; in Browse state it first starts editing (as a data-aware control does).
    bool setValue(const QString &field, const QVariant &value);
    // Writes the edit buffer. Each value written is read by its column's declaration (db/column_contents.h): a code
    // in Latin digits without blanks around, a date by the date rule; a text of a date column that is no date
    // refuses the write naming the column (lastError(), errorOccurred()), nothing is written and the edit stays.
    // Values the row held when it was read, and a detail row's link to its master, are written as they are.
    bool post();
    void cancel();
    bool append();
    // Deletes the current row from the database and the cursor.
    bool remove();

    // Writes that change several rows, in one transaction; on failure nothing is changed and false is returned.
    // The values are read by their columns' declarations as post() reads them; a refused one writes nothing.
    // The cursor re-reads afterwards. *changed receives the number of rows changed.
    bool updateRows(const QList<QPair<QString, QVariant>> &values, const Condition &where, int *changed = nullptr);
    bool deleteRows(const Condition &where, int *changed = nullptr);
    // Runs work() inside one transaction on the cursor's database, then re-reads.
    bool inTransaction(const std::function<bool(QString *error)> &work);

    // Detail cursor: filters itself on detailField = master's masterField for each pair, on top of its own filter.
    void setMaster(RecordCursor *master, const QList<QPair<QString, QString>> &detailToMasterFields);
    RecordCursor *master() const { return m_master; }
    QList<QPair<QString, QString>> masterFields() const { return m_masterFields; }
    // While off, a detail cursor does not re-read when its master moves or changes (a save that writes the master
    // row and the detail rows in one transaction); turning it on again re-reads nothing by itself.
    void setFollowsMaster(bool follows);

    // The rows, the position and the pending edit as they are now, so that a save whose transaction was rolled
    // back can put the cursor back as it was, with the edit kept. The rows are also the original values a later
    // post finds its row by, so a rollback gives them back with the failure flags of the last post.
    struct Snapshot {
        QVector<QSqlRecord> rows;
        QVector<qint64> rowids;
        int pos = -1;
        int posBeforeInsert = -1;
        State state = State::Inactive;
        QSqlRecord buffer;
        bool modified = false;
        bool postFailed = false;
        bool changedElsewhere = false;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot &snapshot);

    QString lastError() const { return m_lastError; }
    // True after a post() that found its row changed or deleted by another user (until the next post or cancel).
    bool changedElsewhere() const { return m_changedElsewhere; }

    // The condition that a row still holds the given columns' values of a record read earlier: text exactly,
    // numbers as numbers whatever type the driver handed them over as; pictures are left out.
    static Condition originalValuesCondition(const QSqlRecord &original, const QStringList &columns);
    // The message of a save that found its row changed or deleted by another user; editors that write rows of
    // their own through the same check show it too.
    static QString changedElsewhereMessage();

signals:
    void currentChanged(int row); // another row (or the same row re-read) is now current
    void stateChanged(vartash::db::RecordCursor::State state);
    void fieldChanged(const QString &field, const QVariant &value); // a value of the edit buffer changed
    void rowsReloaded();                                            // open/refresh read the rows anew
    void rowsAboutToBeFetched(int first, int last);                 // fetchMore is adding these rows
    void rowsFetched();                                             // and has added them
    void posted();                                                  // a row was written
    void pendingDropped(const QString &reason); // a pending change was dropped (policy or refused save)
    void errorOccurred(const QString &message); // the driver's message of a failed read or write

private:
    bool reload(const QVariant &keepIdentity, int fallbackPos);
    // Reads rows from `offset` on (a batch and one more, to know whether more follow, when batching).
    bool readRows(int offset, QVector<QSqlRecord> &rows, QVector<qint64> &rowids);
    RowsRead rowsRead(const Condition &where, const QStringList &orderBy, int offset) const;
    // Shows rows read from the start, standing on the row of that identity or else on the nearest position.
    void install(QVector<QSqlRecord> rows, QVector<qint64> rowids, int found, int fallbackPos);
    bool settleBeforeReading();
    bool settlePending();
    bool storeImplicitly();
    void setState(State s);
    void setCurrent(int pos);
    void fail(const QString &message);
    bool refuseValue(const QString &message);
    bool isMasterLink(const QString &field, const QVariant &value) const;
    Condition effectiveFilter() const;
    Condition effectiveFilter(const Condition &own) const; // own, and the master's part as it stands now
    Condition rowLocator(const QSqlRecord &original, int row) const;
    void onMasterChanged();
    int fieldIndex(const QString &field) const;
    QSqlRecord readTableFields(QString *error) const;

    QSqlDatabase m_db;
    QString m_table;
    Condition m_filter;
    QStringList m_orderBy;
    QStringList m_columns;
    QStringList m_fieldNames;
    QSqlRecord m_emptyRow; // the fields of m_fieldNames as the table declares them, read once by open()
    QString m_identityColumn;
    bool m_useRowid = false;
    QVector<QSqlRecord> m_rows;
    QVector<qint64> m_rowids;
    int m_pos = -1;
    int m_posBeforeInsert = -1;
    int m_batch = 0;
    bool m_more = false;
    State m_state = State::Inactive;
    QSqlRecord m_buffer;
    bool m_modified = false;
    PendingPolicy m_policy = PendingPolicy::Post;
    std::function<bool(RecordCursor &)> m_saveHandler;
    QVariantMap m_defaults;
    bool m_readOnly = false;
    bool m_inImplicitStore = false;
    bool m_postFailed = false;       // the last post() was refused by the database
    bool m_changedElsewhere = false; // ... because another user changed or deleted the row
    RecordCursor *m_master = nullptr;
    bool m_followsMaster = true;
    QList<QPair<QString, QString>> m_masterFields;
    QMetaObject::Connection m_masterConn1, m_masterConn2;
    QString m_lastError;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RecordCursor::LocateOptions)

} // namespace vartash::db
