#include "db/schema.h"

#include "db/condition.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlField>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>
#include <mutex>

namespace vartash::db {

const Column *Table::column(const QString &columnName) const {
    for (const Column &c : columns)
        if (c.name == columnName) return &c;
    return nullptr;
}

QString Table::identityColumn() const {
    for (const Column &c : columns)
        if (c.type == ColumnType::Identity) return c.name;
    return QString();
}

const Table *findTable(const QString &name) {
    for (const Table &t : allTables())
        if (t.name == name) return &t;
    return nullptr;
}

QList<const Table *> tablesOf(DatabaseRole role) {
    const DatabaseRole wanted = role == DatabaseRole::EarlierYear ? DatabaseRole::PerYear : role;
    QList<const Table *> out;
    for (const Table &t : allTables())
        if (t.database == wanted) out << &t;
    return out;
}

QString columnTypeSql(const Column &column, Dialect dialect) {
    const bool server = dialect == Dialect::SqlServer;
    switch (column.type) {
    case ColumnType::Identity:
        return server ? QStringLiteral("int IDENTITY(1,1) NOT NULL PRIMARY KEY")
                      : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Integer:
        return server ? QStringLiteral("int") : QStringLiteral("INTEGER");
    case ColumnType::BigInt:
        return server ? QStringLiteral("bigint") : QStringLiteral("BIGINT");
    case ColumnType::Decimal:
        return QStringLiteral("decimal(%1,0)").arg(column.width);
    case ColumnType::Text:
        if (server && column.width > 4000) return QStringLiteral("nvarchar(max)");
        return QStringLiteral("nvarchar(%1)").arg(column.width);
    case ColumnType::FixedText:
        return QStringLiteral("char(%1)").arg(column.width);
    case ColumnType::DateTime:
        return server ? QStringLiteral("datetime") : QStringLiteral("DATETIME");
    case ColumnType::Float:
        return server ? QStringLiteral("float") : QStringLiteral("FLOAT");
    case ColumnType::Image:
        return server ? QStringLiteral("image") : QStringLiteral("BLOB");
    }
    return QString();
}

QString createTableSql(const Table &table, Dialect dialect) {
    QStringList cols;
    for (const Column &c : table.columns)
        cols << quoteIdentifier(dialect, c.name) + QLatin1Char(' ') + columnTypeSql(c, dialect);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoteIdentifier(dialect, table.name), cols.join(QStringLiteral(", ")));
}

QString addColumnSql(const Table &table, const Column &column, Dialect dialect) {
    // SQL Server's ALTER TABLE ... ADD takes no COLUMN keyword; SQLite requires it.
    return QStringLiteral("ALTER TABLE %1 ADD %2%3 %4")
        .arg(quoteIdentifier(dialect, table.name), dialect == Dialect::Sqlite ? QStringLiteral("COLUMN ") : QString(),
             quoteIdentifier(dialect, column.name), columnTypeSql(column, dialect));
}

namespace {

bool tableExists(const QSqlDatabase &db, const QString &name) {
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString &t : tables)
        if (t.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool run(const QSqlDatabase &db, const QString &sql, QString *error) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

} // namespace

QStringList existingColumns(const QSqlDatabase &db, const QString &table) {
    QStringList out;
    if (!tableExists(db, table)) return out;
    const QSqlRecord rec = db.record(table);
    for (int i = 0; i < rec.count(); ++i) out << rec.fieldName(i);
    return out;
}

SchemaResult addMissingColumns(const QSqlDatabase &db, const Table &table, const QStringList &columns) {
    SchemaResult result;
    if (!tableExists(db, table.name)) {
        result.error = QStringLiteral("جدول %1 در پايگاه داده وجود ندارد").arg(table.name);
        return result;
    }
    const QStringList present = existingColumns(db, table.name);
    const Dialect dialect = dialectOf(db);
    for (const Column &c : table.columns) {
        if (!columns.isEmpty() && !columns.contains(c.name)) continue;
        if (present.contains(c.name, Qt::CaseInsensitive)) continue;
        if (c.type == ColumnType::Identity)
            continue; // an identity cannot be added to a table that has rows; the table keeps what it has
        if (!run(db, addColumnSql(table, c, dialect), &result.error)) return result;
        result.addedColumns << table.name + QLatin1Char('.') + c.name;
    }
    return result;
}

SchemaResult addMissingColumns(const QSqlDatabase &db, const Table &table) {
    return addMissingColumns(db, table, QStringList());
}

namespace {

// The schema this program declares for a role's file (its tables and every index), as one number. An embedded file
// keeps the number of the last schema that checked it in its `user_version`: a file whose number is this program's
// was made or brought up to date by this very schema, so a start need not check it table by table again (a file
// another build of the program checked has another number and is checked in full).
int computeSchemaMark(DatabaseRole role) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const Table *t : tablesOf(role)) hash.addData(createTableSql(*t, Dialect::Sqlite).toUtf8());
    for (const Index &ix : allIndexes()) hash.addData(createIndexSql(ix, Dialect::Sqlite).toUtf8());
    const QByteArray digest = hash.result();
    const int mark = int(quint32(quint8(digest[0])) << 23 | quint32(quint8(digest[1])) << 15 |
                         quint32(quint8(digest[2])) << 7 | quint32(quint8(digest[3])) >> 1);
    return mark == 0 ? 1 : mark; // 0 is the number of a file no schema has checked
}

// The number of a role's schema is worked out once per run: a start checks several files of one role.
int schemaMark(DatabaseRole role) {
    static std::mutex guard;
    static std::map<DatabaseRole, int> marks;
    const std::lock_guard<std::mutex> lock(guard);
    const auto known = marks.find(role);
    if (known != marks.end()) return known->second;
    const int mark = computeSchemaMark(role);
    marks.emplace(role, mark);
    return mark;
}

std::optional<int> storedSchemaMark(const QSqlDatabase &db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return std::nullopt;
    return q.value(0).toInt();
}

} // namespace

SchemaResult ensureSchema(const QSqlDatabase &db, DatabaseRole role) {
    SchemaResult result;
    const Dialect dialect = dialectOf(db);
    const int mark = dialect == Dialect::Sqlite ? schemaMark(role) : 0;
    if (mark != 0 && storedSchemaMark(db) == mark) return result;
    QSet<QString> present;
    for (const QString &name : db.tables(QSql::Tables)) present.insert(name.toLower());
    // One transaction for the whole schema: a first start writes the file once, and a failure leaves no half-made
    // database behind.
    QSqlDatabase connection = db;
    const bool inTransaction = connection.transaction();
    for (const Table *t : tablesOf(role)) {
        if (!present.contains(t->name.toLower())) {
            if (!run(db, createTableSql(*t, dialect), &result.error)) break;
            result.createdTables << t->name;
            continue;
        }
        SchemaResult added = addMissingColumns(db, *t);
        result.addedColumns << added.addedColumns;
        if (!added.ok()) {
            result.error = added.error;
            break;
        }
    }
    if (result.ok()) {
        const SchemaResult indexes = ensureIndexes(db, role);
        result.createdIndexes = indexes.createdIndexes;
        result.error = indexes.error;
    }
    // The number is written with the schema it stands for, in the same transaction.
    if (result.ok() && mark != 0) run(db, QStringLiteral("PRAGMA user_version = %1").arg(mark), &result.error);
    if (!inTransaction) return result;
    if (!result.ok()) {
        connection.rollback();
        result.createdTables.clear();
        result.addedColumns.clear();
        result.createdIndexes.clear();
    } else if (!connection.commit()) {
        result.error = connection.lastError().text();
        connection.rollback();
        result.createdTables.clear();
        result.addedColumns.clear();
        result.createdIndexes.clear();
    }
    return result;
}

std::optional<int> textColumnWidth(const QSqlDatabase &db, const QString &table, const QString &column,
                                   QString *error) {
    if (dialectOf(db) == Dialect::Sqlite) return std::nullopt;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!execBound(q,
                   QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
                                  "WHERE TABLE_NAME = ? AND COLUMN_NAME = ?"),
                   {table, column}, error) ||
        !q.next() || q.value(0).isNull())
        return std::nullopt;
    const int width = q.value(0).toInt();
    return width > 0 ? std::optional<int>(width) : std::nullopt;
}

namespace {

// Text columns of the registry that the database holds narrower (a width of -1 is nvarchar(max)).
QList<const Column *> narrowColumns(const Table &table, const QHash<QString, int> &existingWidths) {
    QList<const Column *> out;
    for (const Column &c : table.columns) {
        const auto width = existingWidths.constFind(c.name);
        if (c.type == ColumnType::Text && width != existingWidths.constEnd() && *width > 0 && *width < c.width)
            out << &c;
    }
    return out;
}

} // namespace

QStringList widenColumnsSql(const Table &table, const QHash<QString, int> &existingWidths, Dialect dialect) {
    QStringList out;
    if (dialect == Dialect::Sqlite) return out;
    for (const Column *c : narrowColumns(table, existingWidths))
        out << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3")
                   .arg(quoteIdentifier(dialect, table.name), quoteIdentifier(dialect, c->name),
                        columnTypeSql(*c, dialect));
    return out;
}

SchemaResult widenNarrowColumns(const QSqlDatabase &db, DatabaseRole role) {
    SchemaResult result;
    const Dialect dialect = dialectOf(db);
    if (dialect == Dialect::Sqlite) return result;
    // One read of every text column's width; -1 stands for nvarchar(max).
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(
            QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
                           "WHERE CHARACTER_MAXIMUM_LENGTH IS NOT NULL"))) {
        result.error = q.lastError().text();
        return result;
    }
    QHash<QString, QHash<QString, int>> widths;
    while (q.next()) widths[q.value(0).toString()].insert(q.value(1).toString(), q.value(2).toInt());
    for (const Table *t : tablesOf(role)) {
        const QStringList statements = widenColumnsSql(*t, widths.value(t->name), dialect);
        const QList<const Column *> columns = narrowColumns(*t, widths.value(t->name));
        for (qsizetype i = 0; i < statements.size(); ++i) {
            if (!run(db, statements[i], &result.error)) return result;
            result.widenedColumns << t->name + QLatin1Char('.') + columns[i]->name;
        }
    }
    return result;
}

} // namespace vartash::db
