#include "db/dialect.h"

#include <QSqlDriver>

namespace vartash::db {

Dialect dialectOf(const QSqlDatabase &db) {
    return db.driverName() == QLatin1String("QSQLITE") ? Dialect::Sqlite : Dialect::SqlServer;
}

QString quoteIdentifier(Dialect dialect, const QString &name) {
    if (dialect == Dialect::SqlServer) {
        QString inner = name;
        inner.replace(QLatin1Char(']'), QLatin1String("]]"));
        return QLatin1Char('[') + inner + QLatin1Char(']');
    }
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString quoteIdentifier(const QSqlDatabase &db, const QString &name) {
    // The QODBC driver quotes with "..." which SQL Server accepts only under QUOTED_IDENTIFIER; brackets always work.
    if (db.driverName() == QLatin1String("QODBC")) return quoteIdentifier(Dialect::SqlServer, name);
    // Not the SQLite driver's own escaping: it hands back unquoted a name holding "[" and "]", or one already
    // starting or ending with a double quote.
    return quoteIdentifier(Dialect::Sqlite, name);
}

QString binaryCollation(Dialect dialect) {
    return dialect == Dialect::SqlServer ? QStringLiteral(" COLLATE Latin1_General_BIN2") : QString();
}

} // namespace vartash::db
