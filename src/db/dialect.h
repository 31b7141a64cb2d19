#pragma once

#include <QSqlDatabase>
#include <QString>

namespace vartash::db {

// The two engines the program speaks to; SQL text that differs between them asks for one of these.
enum class Dialect { Sqlite, SqlServer };

// Dialect of an open or configured connection, from its Qt driver name (QSQLITE or QODBC).
Dialect dialectOf(const QSqlDatabase &db);

// Quotes a table or column name for the dialect ("name" for SQLite, [name] for SQL Server), so names such as
// `user name`, `computer-name`, `date` or `5beme_karfarma` are always safe.
QString quoteIdentifier(Dialect dialect, const QString &name);
// Same, through the connection's own driver.
QString quoteIdentifier(const QSqlDatabase &db, const QString &name);

// The collation clause that makes a text comparison exact, code point by code point ("" on SQLite, whose
// default BINARY collation already is).
QString binaryCollation(Dialect dialect);

// The SQL form of dateOrderKey (src/common) over an operand (a quoted column): a "yy/mm/dd" text gets its century in
// front ("14" for 00..59, "13" for 60..99), any other text is its own key; the result compares code point by code
// point (binary collation on SQL Server). Its constants are fixed ASCII texts of the rule, no values.
QString dateOrderKeySql(Dialect dialect, const QString &operand);

} // namespace vartash::db
