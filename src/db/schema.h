#pragma once

#include "db/connections.h"
#include "db/dialect.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vartash::db {

// Column types of the system's tables.
enum class ColumnType {
    Identity,  // auto-incremented whole number, read-only for the program
    Integer,   // 32-bit
    Decimal,   // numeric(precision,0): amounts (18) and numeric codes (18 or 19)
    Text,      // nvarchar(width): Unicode text
    FixedText, // char(width): fixed-width single-byte text
    DateTime,
    Float,
    Image,  // picture data
    BigInt, // 64-bit integer
};

struct Column {
    QString name; // exactly as spelled in the database
    ColumnType type = ColumnType::Text;
    int width = 50; // text width, or decimal precision
    bool isAmount() const { return type == ColumnType::Decimal || type == ColumnType::BigInt; }
};

struct Table {
    QString name;
    DatabaseRole database = DatabaseRole::PerYear;
    QList<Column> columns;
    const Column *column(const QString &name) const; // exact name
    QString identityColumn() const;                  // "ID", "id" or empty when the table has none
};

// Every table of the system as data, in a stable order.
const QList<Table> &allTables();
const Table *findTable(const QString &name);
// The tables that live in the given database (the earlier years hold the per-year tables).
QList<const Table *> tablesOf(DatabaseRole role);

// Column type in the dialect's DDL ("nvarchar(50)", "decimal(18,0)", "int IDENTITY(1,1) NOT NULL PRIMARY KEY" ...).
QString columnTypeSql(const Column &column, Dialect dialect);
// CREATE TABLE text for one table.
QString createTableSql(const Table &table, Dialect dialect);
// ALTER TABLE ... ADD text for one column.
QString addColumnSql(const Table &table, const Column &column, Dialect dialect);

// Column names present in the database table (empty when the table does not exist).
QStringList existingColumns(const QSqlDatabase &db, const QString &table);

struct SchemaResult {
    QStringList createdTables;
    QStringList addedColumns; // "table.column"
    QStringList createdIndexes;
    QStringList widenedColumns; // "table.column"
    QString error;              // the driver's message of the statement that failed; later statements not run
    bool ok() const { return error.isEmpty(); }
};

// Creates the missing tables of a database and adds the missing columns of the existing ones. Running it again
// changes nothing.
SchemaResult ensureSchema(const QSqlDatabase &db, DatabaseRole role);

// Adds the columns of the registry that a table lacks (the main window's schema upgrade); a missing table is
// left alone. Stops at the first failing statement.
SchemaResult addMissingColumns(const QSqlDatabase &db, const Table &table);
SchemaResult addMissingColumns(const QSqlDatabase &db, const Table &table, const QStringList &columns);

// Declared width of a text column as the engine enforces it; nullopt when it enforces none (SQLite, nvarchar(max))
// or the column is not text, or on a read error (then *error is set).
std::optional<int> textColumnWidth(const QSqlDatabase &db, const QString &table, const QString &column,
                                   QString *error = nullptr);
// Statements that widen the text columns of a table narrower in the database (existing widths by column name)
// than in the registry. SQLite enforces no widths, so there it gives none.
QStringList widenColumnsSql(const Table &table, const QHash<QString, int> &existingWidths, Dialect dialect);
// Widens every text column of the database's tables that is narrower than the registry's (the wider
// `user_pas`.`password` that holds a salted hash, on databases made before it). Part of the schema upgrade.
SchemaResult widenNarrowColumns(const QSqlDatabase &db, DatabaseRole role);

// A secondary index the system's queries rely on; created when missing, in both dialects.
struct Index {
    QString table;
    QString name; // unique in the database
    QStringList columns;
    // On SQLite only: further columns kept in the index after its key, so that a grouped read finds them without
    // the row. The index then takes a name of its own, and replaces the one of its key columns alone.
    QStringList carried;
    // On SQLite only: the condition of a partial index, which holds only the rows that meet it (the index does not
    // exist on other databases).
    QString where;

    QString nameOn(Dialect dialect) const;
    QStringList columnsOn(Dialect dialect) const;
};
// Every declared index, in a stable order.
const QList<Index> &allIndexes();
// On SQLite, the lines of `zir_form_sabt_hazina` whose amount is stored other than as a whole number or null, and
// the partial index that holds only them (a query names the condition as it stands to read from it).
QString oddAmountCondition();
const Index &oddAmountsIndex();
// CREATE INDEX text that does nothing when the index already exists.
QString createIndexSql(const Index &index, Dialect dialect);
// Whether the database holds the index, under its name on the database's dialect.
bool indexExists(const QSqlDatabase &db, const Index &index);
// Creates the declared indexes of the database's tables that are missing; tables absent from the database are
// skipped. Stops at the first failing statement.
SchemaResult ensureIndexes(const QSqlDatabase &db, DatabaseRole role);

// Amount columns are read with vartash::amountFromVariant (common/amount.h) whatever type the driver returns,
// and written back as vartash::plainAmount text.

} // namespace vartash::db
