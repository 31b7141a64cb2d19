#include "db/record_cursor.h"

#include "common/amount.h"
#include "db/column_contents.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace vartash::db {

namespace {

const QString kRowid = QStringLiteral("__vartash_rowid");

bool isTextVariant(const QVariant &v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar;
}

// Exact comparison of a stored value with a wanted one: text by code points (or as the options say), numbers by
// value, null only with null.
bool matchesValue(const QVariant &stored, const QVariant &wanted, RecordCursor::LocateOptions options) {
    if (wanted.isNull()) return stored.isNull();
    if (stored.isNull()) return false;
    if (isTextVariant(wanted)) {
        const QString s = stored.toString();
        const QString w = wanted.toString();
        const Qt::CaseSensitivity cs =
            options.testFlag(RecordCursor::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (options.testFlag(RecordCursor::PartialKey)) return s.startsWith(w, cs);
        return s.compare(w, cs) == 0;
    }
    bool okS = false, okW = false;
    const qlonglong si = stored.toLongLong(&okS);
    const qlonglong wi = wanted.toLongLong(&okW);
    if (okS && okW && stored.toDouble() == double(si) && wanted.toDouble() == double(wi)) return si == wi;
    const double sd = stored.toDouble(&okS);
    const double wd = wanted.toDouble(&okW);
    if (okS && okW) return sd == wd;
    return stored.toString() == wanted.toString();
}

// How a value read back from a column compares in a condition: by the column's type, not the variant's.
Condition::ValueKind kindOfField(const QSqlField &field) {
    switch (field.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return Condition::ValueKind::Text;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return Condition::ValueKind::Number;
    default:
        return Condition::ValueKind::ByValue;
    }
}

const QString kChangedByAnotherUser = QStringLiteral("اين ركورد توسط كاربر ديگري تغيير كرده يا حذف شده است");

} // namespace

QString RecordCursor::changedElsewhereMessage() {
    return kChangedByAnotherUser;
}

Condition RecordCursor::originalValuesCondition(const QSqlRecord &original, const QStringList &columns) {
    Condition c;
    for (const QString &column : columns) {
        const int i = original.indexOf(column);
        if (i < 0) continue;
        const QVariant v = original.value(i);
        // Pictures cannot be compared by SQL Server; the key and the other columns still find the row.
        if (v.typeId() == QMetaType::QByteArray || original.field(i).metaType().id() == QMetaType::QByteArray) continue;
        c &= Condition::equals(column, v, kindOfField(original.field(i)));
    }
    return c;
}

RecordCursor::RecordCursor(QSqlDatabase db, const QString &table, QObject *parent)
    : QObject(parent), m_db(std::move(db)), m_table(table) {}

RecordCursor::~RecordCursor() = default;

void RecordCursor::setDatabase(QSqlDatabase db) {
    m_db = std::move(db);
}
void RecordCursor::setFilter(const Condition &filter) {
    m_filter = filter;
}
void RecordCursor::setOrderBy(const QStringList &columns) {
    m_orderBy = columns;
}
void RecordCursor::setColumns(const QStringList &columns) {
    m_columns = columns;
}

void RecordCursor::fail(const QString &message) {
    m_lastError = message;
    emit errorOccurred(message);
}

void RecordCursor::setState(State s) {
    if (m_state == s) return;
    m_state = s;
    emit stateChanged(s);
}

void RecordCursor::setCurrent(int pos) {
    m_pos = pos;
    emit currentChanged(pos);
}

Condition RecordCursor::effectiveFilter() const {
    return effectiveFilter(m_filter);
}

Condition RecordCursor::effectiveFilter(const Condition &own) const {
    Condition c = own;
    if (m_master) {
        // A master without a current row shows no detail rows.
        const bool masterHasRow = m_master->isOpen() &&
                                  (m_master->position() >= 0 || m_master->state() == State::Insert) &&
                                  !(m_master->state() == State::Browse && m_master->rowCount() == 0);
        if (!masterHasRow) return c && Condition::in(QString(), {});
        for (const auto &[detailField, masterField] : m_masterFields)
            c &= Condition::equals(detailField, m_master->value(masterField));
    }
    return c;
}

int RecordCursor::fieldIndex(const QString &field) const {
    return m_fieldNames.indexOf(field);
}

bool RecordCursor::open() {
    if (!m_db.isOpen()) {
        fail(QStringLiteral("پايگاه داده باز نيست"));
        return false;
    }
    // Reopening stores (or, by the window's policy, drops and tells) a pending change first; a change that cannot
    // be stored keeps the cursor as it is.
    if (!settlePending()) return false;
    if (m_state != State::Inactive) close();
    const Table *def = findTable(m_table);
    m_identityColumn = def ? def->identityColumn() : QString();
    QString error;
    const QSqlRecord all = readTableFields(&error);
    if (all.isEmpty()) {
        fail(error);
        return false;
    }
    if (m_identityColumn.isEmpty() && !def) {
        for (const QString &name : {QStringLiteral("ID"), QStringLiteral("id")})
            if (all.indexOf(name) >= 0 && all.field(name).isAutoValue()) m_identityColumn = name;
    }
    m_fieldNames.clear();
    if (m_columns.isEmpty()) {
        for (int i = 0; i < all.count(); ++i) m_fieldNames << all.fieldName(i);
    } else {
        m_fieldNames = m_columns;
        if (!m_identityColumn.isEmpty() && !m_fieldNames.contains(m_identityColumn))
            m_fieldNames.prepend(m_identityColumn);
    }
    m_emptyRow = QSqlRecord();
    for (const QString &f : std::as_const(m_fieldNames)) {
        QSqlField field = all.field(f);
        if (field.name().isEmpty()) {
            fail(QStringLiteral("ستون %1 در جدول %2 نيست").arg(f, m_table));
            return false;
        }
        field.clear();
        m_emptyRow.append(field);
        m_emptyRow.setNull(f);
    }
    m_useRowid = m_identityColumn.isEmpty() && dialectOf(m_db) == Dialect::Sqlite;
    return reload(QVariant(), 0);
}

QSqlRecord RecordCursor::readTableFields(QString *error) const {
    QSqlRecord all = m_db.record(m_table);
    if (!all.isEmpty()) return all;
    // The driver says nothing of why it found no fields: a statement over the table tells a table that is missing
    // from a database another workstation keeps locked.
    const Dialect d = dialectOf(m_db);
    QSqlQuery q(m_db);
    QString why;
    if (execBound(q, QStringLiteral("SELECT * FROM ") + quoteIdentifier(d, m_table) + QStringLiteral(" WHERE 1 = 0"),
                  {}, &why)) {
        all = q.record();
        if (!all.isEmpty()) return all;
    }
    if (why == databaseBusyText() || why == lockTimeoutText() || why == deadlockText())
        *error = QStringLiteral("ستونهاي جدول %1 خوانده نشد.\n").arg(m_table) + why;
    else
        *error = QStringLiteral("جدول %1 در پايگاه داده وجود ندارد").arg(m_table);
    return QSqlRecord();
}

void RecordCursor::close() {
    // A pending change is stored or dropped as a move would settle it, never cleared unseen; one the database
    // refuses is dropped with the close and the window told.
    if ((m_state == State::Edit || m_state == State::Insert) && m_modified && !settlePending())
        emit pendingDropped(m_lastError);
    m_rows.clear();
    m_rowids.clear();
    m_buffer = QSqlRecord();
    m_modified = false;
    m_pos = -1;
    m_more = false;
    setState(State::Inactive);
}

RecordCursor::RowsRead RecordCursor::rowsRead(const Condition &where, const QStringList &orderBy, int offset) const {
    const Dialect d = dialectOf(m_db);
    QStringList cols;
    if (m_useRowid) cols << QStringLiteral("rowid AS ") + quoteIdentifier(d, kRowid);
    for (const QString &f : m_fieldNames) cols << quoteIdentifier(d, f);
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  quoteIdentifier(d, m_table) + where.whereClause(d);
    QStringList order;
    for (const QString &o : orderBy) order << orderTermSql(d, o, m_table);
    // Without an order of its own the cursor keeps the table's stored order.
    if (order.isEmpty() && !m_identityColumn.isEmpty())
        order << quoteIdentifier(d, m_identityColumn);
    else if (order.isEmpty() && m_useRowid)
        order << QStringLiteral("rowid");
    // Batches need a stable order: the identity breaks ties of the chosen columns.
    if (m_batch > 0 && !m_identityColumn.isEmpty() && !orderBy.isEmpty()) order << quoteIdentifier(d, m_identityColumn);
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    QVariantList values = where.values(d);
    if (m_batch > 0) {
        if (d == Dialect::SqlServer) {
            if (order.isEmpty()) sql += QStringLiteral(" ORDER BY (SELECT NULL)");
            sql += QStringLiteral(" OFFSET ? ROWS FETCH NEXT ? ROWS ONLY");
            values << offset << m_batch + 1;
        } else {
            sql += QStringLiteral(" LIMIT ? OFFSET ?");
            values << m_batch + 1 << offset;
        }
    }
    RowsRead read;
    read.sql = sql;
    read.values = values;
    read.useRowid = m_useRowid;
    read.batch = m_batch;
    return read;
}

bool RecordCursor::RowsRead::run(const QSqlDatabase &db) {
    rows.clear();
    rowids.clear();
    more = false;
    error.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!execBound(q, sql, values, &error)) return false;
    while (q.next()) {
        QSqlRecord rec = q.record();
        if (useRowid) {
            rowids << rec.value(0).toLongLong();
            rec.remove(0);
        }
        rows << rec;
    }
    more = batch > 0 && rows.size() > batch;
    if (more) {
        rows.removeLast();
        if (useRowid) rowids.removeLast();
    }
    return true;
}

bool RecordCursor::readRows(int offset, QVector<QSqlRecord> &rows, QVector<qint64> &rowids) {
    RowsRead read = rowsRead(effectiveFilter(), m_orderBy, offset);
    if (!read.run(m_db)) {
        fail(read.error);
        return false;
    }
    m_more = read.more;
    rows += read.rows;
    rowids += read.rowids;
    return true;
}

RecordCursor::RowsRead RecordCursor::firstRowsRead(const Condition &filter, const QStringList &orderBy) const {
    RowsRead read = rowsRead(effectiveFilter(filter), orderBy, 0);
    read.filter = filter;
    read.orderBy = orderBy;
    return read;
}

bool RecordCursor::adoptRows(const RowsRead &read) {
    if (m_state == State::Inactive) return false;
    if (!settleBeforeReading()) return false;
    m_filter = read.filter;
    m_orderBy = read.orderBy;
    if (!read.error.isEmpty()) {
        fail(read.error);
        return false;
    }
    int found = -1;
    const QVariant keep = identity();
    if (!keep.isNull() && !m_identityColumn.isEmpty())
        for (int i = 0; i < read.rows.size() && found < 0; ++i)
            if (matchesValue(read.rows[i].value(m_identityColumn), keep, Exact)) found = i;
    m_more = read.more;
    install(read.rows, read.rowids, found, m_pos);
    return true;
}

bool RecordCursor::fetchMore() {
    if (!canFetchMore()) return false;
    QVector<QSqlRecord> rows;
    QVector<qint64> rowids;
    if (!readRows(int(m_rows.size()), rows, rowids)) return false;
    if (rows.isEmpty()) return false;
    const int first = int(m_rows.size());
    emit rowsAboutToBeFetched(first, first + int(rows.size()) - 1);
    m_rows += rows;
    m_rowids += rowids;
    emit rowsFetched();
    return true;
}

bool RecordCursor::reload(const QVariant &keepIdentity, int fallbackPos) {
    QVector<QSqlRecord> rows;
    QVector<qint64> rowids;
    if (!readRows(0, rows, rowids)) return false;
    // Read in batches, the rows are read on up to the row stood on, wherever it lies.
    const bool byIdentity = !keepIdentity.isNull() && !m_identityColumn.isEmpty();
    int found = -1;
    for (int from = 0;;) {
        if (byIdentity)
            for (int i = from; i < rows.size() && found < 0; ++i)
                if (matchesValue(rows[i].value(m_identityColumn), keepIdentity, Exact)) found = i;
        if (!m_more || (byIdentity ? found >= 0 : fallbackPos < rows.size())) break;
        from = int(rows.size());
        QVector<QSqlRecord> more;
        QVector<qint64> moreIds;
        if (!readRows(from, more, moreIds)) return false;
        if (more.isEmpty()) break;
        rows += more;
        rowids += moreIds;
    }
    install(std::move(rows), std::move(rowids), found, fallbackPos);
    return true;
}

void RecordCursor::install(QVector<QSqlRecord> rows, QVector<qint64> rowids, int found, int fallbackPos) {
    m_rows = std::move(rows);
    m_rowids = std::move(rowids);
    m_buffer = QSqlRecord();
    m_modified = false;
    int pos = m_rows.isEmpty() ? -1 : qBound(0, fallbackPos, int(m_rows.size()) - 1);
    if (found >= 0) pos = found;
    m_state = State::Inactive; // re-announced below
    setState(State::Browse);
    emit rowsReloaded();
    setCurrent(pos);
}

bool RecordCursor::settleBeforeReading() {
    if (settlePending()) return true;
    if (!m_changedElsewhere) return false;
    // The row was changed or deleted by another user: re-reading is how the user sees what is stored now, so the
    // edit goes, and the user is told.
    cancel();
    emit pendingDropped(kChangedByAnotherUser);
    return true;
}

bool RecordCursor::refresh() {
    if (m_state == State::Inactive) return open();
    if (!settleBeforeReading()) return false;
    return reload(identity(), m_pos);
}

int RecordCursor::rowCount() const {
    return int(m_rows.size());
}
bool RecordCursor::atFirst() const {
    return m_pos <= 0;
}
bool RecordCursor::atLast() const {
    return m_pos < 0 || (m_pos >= int(m_rows.size()) - 1 && !m_more);
}

bool RecordCursor::storeImplicitly() {
    if (m_inImplicitStore) return post();
    m_inImplicitStore = true;
    bool ok;
    if (m_saveHandler) {
        m_postFailed = false;
        ok = m_saveHandler(*this);
        if (m_postFailed && (m_state == State::Edit || m_state == State::Insert)) {
            // The database refused the write: the edit stays, the driver's message has been shown, and the
            // move does not happen.
            m_inImplicitStore = false;
            return false;
        }
        if (!ok || m_state == State::Edit || m_state == State::Insert) {
            // The window's save path refused: the change is dropped and the window tells the user.
            const QString reason = m_lastError;
            if (m_state == State::Edit || m_state == State::Insert) cancel();
            m_inImplicitStore = false;
            emit pendingDropped(reason);
            return true;
        }
    } else {
        ok = post();
    }
    m_inImplicitStore = false;
    return ok;
}

bool RecordCursor::settlePending() {
    if (m_state != State::Edit && m_state != State::Insert) return true;
    if (!m_modified) {
        cancel();
        return true;
    }
    if (m_policy == PendingPolicy::Drop) {
        cancel();
        emit pendingDropped(QString());
        return true;
    }
    return storeImplicitly();
}

bool RecordCursor::moveTo(int row) {
    if (m_state == State::Inactive) return false;
    if (!settlePending()) return false;
    if (row < 0 || row >= m_rows.size()) return false;
    setCurrent(row);
    return true;
}

bool RecordCursor::first() {
    return moveTo(0);
}
bool RecordCursor::last() {
    if (!settlePending()) return false;
    while (canFetchMore() && fetchMore()) {}
    return moveTo(int(m_rows.size()) - 1);
}

bool RecordCursor::next() {
    if (!settlePending()) return false;
    // Past the rows read so far, the next batch is read.
    if (m_pos + 1 >= m_rows.size() && canFetchMore()) fetchMore();
    return moveTo(m_pos + 1);
}

bool RecordCursor::previous() {
    if (!settlePending()) return false;
    return moveTo(m_pos - 1);
}

int RecordCursor::find(const QList<QPair<QString, QVariant>> &fieldValues, LocateOptions options) const {
    for (const auto &fv : fieldValues)
        if (fieldIndex(fv.first) < 0) return -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        bool all = true;
        for (const auto &[field, wanted] : fieldValues)
            if (!matchesValue(m_rows[i].value(field), wanted, options)) {
                all = false;
                break;
            }
        if (all) return i;
    }
    return -1;
}

bool RecordCursor::locate(const QList<QPair<QString, QVariant>> &fieldValues, LocateOptions options) {
    if (m_state == State::Inactive) return false;
    if (!settlePending()) return false;
    int row = find(fieldValues, options);
    if (row < 0 && canFetchMore()) {
        // The rows not read yet are looked through too.
        while (canFetchMore() && fetchMore()) {}
        row = find(fieldValues, options);
    }
    if (row < 0) return false;
    setCurrent(row);
    return true;
}

bool RecordCursor::locate(const QString &field, const QVariant &value, LocateOptions options) {
    return locate({{field, value}}, options);
}

QVariant RecordCursor::value(const QString &field) const {
    if (m_state == State::Edit || m_state == State::Insert) return m_buffer.value(field);
    if (m_pos < 0 || m_pos >= m_rows.size()) return QVariant();
    return m_rows[m_pos].value(field);
}

QString RecordCursor::text(const QString &field) const {
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

qint64 RecordCursor::amount(const QString &field) const {
    return vartash::amountFromVariant(value(field));
}

QVariant RecordCursor::valueAt(int row, const QString &field) const {
    if (row < 0 || row >= m_rows.size()) return QVariant();
    return m_rows[row].value(field);
}

QSqlRecord RecordCursor::record() const {
    if (m_state == State::Edit || m_state == State::Insert) return m_buffer;
    if (m_pos < 0 || m_pos >= m_rows.size()) return QSqlRecord();
    return m_rows[m_pos];
}

QStringList RecordCursor::fieldNames() const {
    return m_fieldNames;
}
bool RecordCursor::hasField(const QString &field) const {
    return fieldIndex(field) >= 0;
}

QVariant RecordCursor::identity() const {
    if (m_identityColumn.isEmpty()) return QVariant();
    return value(m_identityColumn);
}

bool RecordCursor::edit() {
    if (m_state == State::Edit || m_state == State::Insert) return true;
    if (m_state == State::Inactive) {
        fail(QStringLiteral("جدول باز نيست"));
        return false;
    }
    if (m_readOnly) {
        fail(QStringLiteral("اين اطلاعات فقط خواندني است"));
        return false;
    }
    if (m_rows.isEmpty()) return append(); // editing an empty table starts a new row, as the data-aware controls do
    m_buffer = m_rows[m_pos];
    m_modified = false;
    setState(State::Edit);
    return true;
}

bool RecordCursor::setValue(const QString &field, const QVariant &value) {
    if (fieldIndex(field) < 0) {
        fail(QStringLiteral("ستون %1 در جدول %2 نيست").arg(field, m_table));
        return false;
    }
    if (m_state != State::Edit && m_state != State::Insert && !edit()) return false;
    const QVariant old = m_buffer.value(field);
    if (old == value && old.isNull() == value.isNull()) return true;
    m_buffer.setValue(field, value);
    if (value.isNull()) m_buffer.setNull(field);
    m_modified = true;
    emit fieldChanged(field, value);
    return true;
}

Condition RecordCursor::rowLocator(const QSqlRecord &original, int row) const {
    if (!m_identityColumn.isEmpty())
        return Condition::equals(m_identityColumn, original.value(m_identityColumn), Condition::ValueKind::Number);
    if (m_useRowid && row >= 0 && row < m_rowids.size())
        return Condition::equals(QStringLiteral("rowid"), m_rowids[row]);
    QStringList all;
    for (int i = 0; i < original.count(); ++i) all << original.fieldName(i);
    return originalValuesCondition(original, all);
}

namespace {

// A write refused because another workstation holds the file is tried again under the write retry policy, as a
// transaction's begin and commit are: a post outside a transaction (a single row in autocommit) then waits its turn
// like a save inside one. A refused statement changed nothing, so trying it again is safe; inside a transaction
// that took the write lock at its begin the refusal does not happen.
template <typename Write> auto whileBusy(Write write, const QString &error) -> decltype(write()) {
    const int attempts = qMax(1, writeRetryPolicy().attempts);
    for (int attempt = 1;; ++attempt) {
        const auto result = write();
        if (result >= 0 || attempt >= attempts || error != databaseBusyText()) return result;
        pauseBeforeRetry(attempt);
    }
}

} // namespace

bool RecordCursor::post() {
    if (m_state == State::Browse || m_state == State::Inactive) return true;
    m_postFailed = false;
    m_changedElsewhere = false;
    QString error;
    if (m_state == State::Edit) {
        if (!m_modified) {
            m_buffer = QSqlRecord();
            setState(State::Browse);
            return true;
        }
        const QSqlRecord &original = m_rows[m_pos];
        QList<QPair<QString, QVariant>> changes;
        QStringList changedColumns;
        // Only the columns changed since the row was read are written, each read by its declaration; what the row
        // held is left as it is, in whatever shape it was stored.
        QSqlRecord buffer = m_buffer;
        for (const QString &f : std::as_const(m_fieldNames)) {
            if (f == m_identityColumn) continue;
            const QVariant a = original.value(f);
            if (a.isNull() == m_buffer.value(f).isNull() && a == m_buffer.value(f)) continue;
            const std::optional<QVariant> b = valueToStore(m_table, f, m_buffer.value(f), &error);
            if (!b) return refuseValue(error);
            buffer.setValue(f, *b);
            if (a.isNull() != b->isNull() || a != *b) {
                changes << qMakePair(f, *b);
                changedColumns << f;
            }
        }
        m_buffer = buffer;
        if (!changes.isEmpty()) {
            // The row is found by its key and by what the changed columns held when the edit began, so a change
            // another user saved meanwhile is never overwritten.
            const Condition where = rowLocator(original, m_pos) && originalValuesCondition(original, changedColumns);
            const int n = whileBusy(
                [&] {
                    return updateWhere(m_db, m_table, changes, where, &error, m_identityColumn.isEmpty(),
                                       WriteValues::AsStored);
                },
                error);
            if (n < 0) {
                m_postFailed = true;
                fail(error);
                return false;
            }
            if (n == 0) {
                m_postFailed = true;
                m_changedElsewhere = true;
                fail(kChangedByAnotherUser);
                return false;
            }
        }
        m_rows[m_pos] = m_buffer;
    } else { // Insert
        QList<QPair<QString, QVariant>> values;
        QSqlRecord buffer = m_buffer;
        for (const QString &f : std::as_const(m_fieldNames)) {
            if (f == m_identityColumn) continue;
            QVariant v = m_buffer.value(f);
            if (v.isNull()) continue;
            // A detail row's link to its master is stored as the master row holds it, so the row stays its
            // detail; every other value is read by its column's declaration.
            if (!isMasterLink(f, v)) {
                const std::optional<QVariant> read = valueToStore(m_table, f, v, &error);
                if (!read) return refuseValue(error);
                v = *read;
                buffer.setValue(f, v);
            }
            values << qMakePair(f, v);
        }
        m_buffer = buffer;
        const qint64 newId =
            whileBusy([&] { return insertRow(m_db, m_table, values, &error, WriteValues::AsStored); }, error);
        if (newId < 0) {
            m_postFailed = true;
            fail(error);
            return false;
        }
        QSqlRecord rec = m_buffer;
        if (!m_identityColumn.isEmpty()) rec.setValue(m_identityColumn, newId);
        m_rows << rec;
        if (m_useRowid) m_rowids << newId;
        m_pos = int(m_rows.size()) - 1;
    }
    // Read the written row back so the values are those the database holds.
    const int pos = m_pos;
    if (!m_identityColumn.isEmpty() || m_useRowid) {
        const Dialect d = dialectOf(m_db);
        QStringList cols;
        for (const QString &f : std::as_const(m_fieldNames)) cols << quoteIdentifier(d, f);
        const Condition where = rowLocator(m_rows[pos], pos);
        QSqlQuery q(m_db);
        if (execBound(q,
                      QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                          quoteIdentifier(d, m_table) + where.whereClause(d),
                      where.values(d), &error) &&
            q.next())
            m_rows[pos] = q.record();
    }
    m_buffer = QSqlRecord();
    m_modified = false;
    setState(State::Browse);
    emit posted();
    setCurrent(pos);
    return true;
}

bool RecordCursor::refuseValue(const QString &message) {
    // Nothing is written and the edit stays for correction, as when the database refuses the write.
    m_postFailed = true;
    fail(message);
    return false;
}

bool RecordCursor::isMasterLink(const QString &field, const QVariant &value) const {
    if (!m_master) return false;
    for (const auto &[detailField, masterField] : m_masterFields)
        if (detailField == field) {
            const QVariant held = m_master->value(masterField);
            return held.isNull() == value.isNull() && held == value;
        }
    return false;
}

void RecordCursor::cancel() {
    m_changedElsewhere = false;
    if (m_state == State::Insert) {
        m_buffer = QSqlRecord();
        m_modified = false;
        setState(State::Browse);
        setCurrent(m_rows.isEmpty() ? -1 : qBound(0, m_posBeforeInsert, int(m_rows.size()) - 1));
    } else if (m_state == State::Edit) {
        m_buffer = QSqlRecord();
        m_modified = false;
        setState(State::Browse);
        setCurrent(m_pos); // the fields show the stored values again
    }
}

bool RecordCursor::append() {
    if (m_state == State::Inactive) {
        fail(QStringLiteral("جدول باز نيست"));
        return false;
    }
    if (m_readOnly) {
        fail(QStringLiteral("اين اطلاعات فقط خواندني است"));
        return false;
    }
    // A changed current row is stored first, whatever the move policy says.
    if (m_state == State::Edit || m_state == State::Insert) {
        if (!m_modified)
            cancel();
        else if (!storeImplicitly())
            return false;
    }
    // The fields read when the cursor opened: a new row never depends on reading the table's columns again, which
    // waits behind another workstation's write.
    if (m_emptyRow.count() != m_fieldNames.size()) {
        fail(QStringLiteral("ستونهاي جدول %1 خوانده نشده است؛ رديف تازه ساخته نشد").arg(m_table));
        return false;
    }
    QSqlRecord buffer = m_emptyRow;
    for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it)
        if (buffer.indexOf(it.key()) >= 0) buffer.setValue(it.key(), it.value());
    if (m_master)
        for (const auto &[detailField, masterField] : m_masterFields)
            if (buffer.indexOf(detailField) >= 0) buffer.setValue(detailField, m_master->value(masterField));
    m_posBeforeInsert = m_pos;
    m_buffer = buffer;
    m_modified = false;
    setState(State::Insert);
    setCurrent(int(m_rows.size()));
    return true;
}

bool RecordCursor::remove() {
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_readOnly) {
        fail(QStringLiteral("اين اطلاعات فقط خواندني است"));
        return false;
    }
    if (m_state == State::Edit) {
        m_buffer = QSqlRecord();
        m_modified = false;
        setState(State::Browse);
    }
    if (m_pos < 0 || m_pos >= m_rows.size()) return false;
    QString error;
    const int n = deleteWhere(m_db, m_table, rowLocator(m_rows[m_pos], m_pos), &error, m_identityColumn.isEmpty());
    if (n < 0) {
        fail(error);
        return false;
    }
    m_rows.remove(m_pos);
    if (m_useRowid) m_rowids.remove(m_pos);
    setCurrent(m_rows.isEmpty() ? -1 : qMin(m_pos, int(m_rows.size()) - 1));
    return true;
}

bool RecordCursor::inTransaction(const std::function<bool(QString *error)> &work) {
    if (!settlePending()) return false;
    bool ok = false;
    {
        Transaction tx(m_db);
        if (!tx.isActive()) {
            fail(tx.error());
            return false;
        }
        QString error;
        if (!work(&error)) {
            tx.rollback();
            fail(error);
        } else if (!tx.commit()) {
            fail(tx.error());
        } else {
            ok = true;
        }
    }
    reload(identity(), m_pos);
    return ok;
}

bool RecordCursor::updateRows(const QList<QPair<QString, QVariant>> &values, const Condition &where, int *changed) {
    if (changed) *changed = 0;
    QList<QPair<QString, QVariant>> read = values;
    QString refusal;
    if (!readValuesToStore(m_table, read, &refusal)) {
        fail(refusal);
        return false;
    }
    int count = 0;
    const bool ok = inTransaction([&](QString *error) {
        count = updateWhere(m_db, m_table, read, where, error, false, WriteValues::AsStored);
        return count >= 0;
    });
    if (changed) *changed = ok ? count : 0;
    return ok;
}

bool RecordCursor::deleteRows(const Condition &where, int *changed) {
    int count = 0;
    const bool ok = inTransaction([&](QString *error) {
        count = deleteWhere(m_db, m_table, where, error);
        return count >= 0;
    });
    if (changed) *changed = ok ? count : 0;
    return ok;
}

void RecordCursor::setMaster(RecordCursor *master, const QList<QPair<QString, QString>> &detailToMasterFields) {
    disconnect(m_masterConn1);
    disconnect(m_masterConn2);
    m_master = master;
    m_masterFields = detailToMasterFields;
    if (!master) return;
    m_masterConn1 = connect(master, &RecordCursor::currentChanged, this, [this](int) { onMasterChanged(); });
    m_masterConn2 = connect(master, &RecordCursor::fieldChanged, this, [this](const QString &field, const QVariant &) {
        for (const auto &pair : std::as_const(m_masterFields))
            if (pair.second == field) {
                onMasterChanged();
                return;
            }
    });
}

void RecordCursor::setFollowsMaster(bool follows) {
    m_followsMaster = follows;
}

RecordCursor::Snapshot RecordCursor::snapshot() const {
    return Snapshot{m_rows,   m_rowids,   m_pos,        m_posBeforeInsert, m_state,
                    m_buffer, m_modified, m_postFailed, m_changedElsewhere};
}

void RecordCursor::restore(const Snapshot &snapshot) {
    m_rows = snapshot.rows;
    m_rowids = snapshot.rowids;
    m_posBeforeInsert = snapshot.posBeforeInsert;
    m_buffer = snapshot.buffer;
    m_modified = snapshot.modified;
    // A refusal by the database since the snapshot is kept: the row is back as it was, but the store that asked for
    // it must still learn that the write failed (and keep the edit rather than drop it).
    m_postFailed = m_postFailed || snapshot.postFailed;
    m_changedElsewhere = snapshot.changedElsewhere;
    m_state = snapshot.state == State::Browse ? State::Inactive : State::Browse; // re-announced below
    setState(snapshot.state);
    emit rowsReloaded();
    setCurrent(snapshot.pos);
}

void RecordCursor::onMasterChanged() {
    if (m_state == State::Inactive || !m_followsMaster) return;
    if (!settlePending()) return;
    reload(QVariant(), 0);
}

} // namespace vartash::db

#include "moc_record_cursor.cpp"
