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

QString dateOrderKeySql(Dialect dialect, const QString &operand) {
    if (dialect == Dialect::SqlServer) {
        // Character tests under the binary collation, so that only ASCII digits count as digits.
        const QString bin = binaryCollation(dialect);
        return QStringLiteral("(CASE WHEN SUBSTRING(%1, 3, 1)%2 = N'/' AND SUBSTRING(%1, 1, 1)%2 BETWEEN N'0' AND N'9' "
                              "AND SUBSTRING(%1, 2, 1)%2 BETWEEN N'0' AND N'9' THEN (CASE WHEN SUBSTRING(%1, 1, 2)%2 < "
                              "N'60' THEN N'14' ELSE N'13' END) + %1 ELSE %1 END)%2")
            .arg(operand, bin);
    }
    return QStringLiteral("(CASE WHEN substr(%1, 3, 1) = '/' AND substr(%1, 1, 1) BETWEEN '0' AND '9' AND "
                          "substr(%1, 2, 1) BETWEEN '0' AND '9' THEN (CASE WHEN substr(%1, 1, 2) < '60' THEN '14' "
                          "ELSE '13' END) || %1 ELSE %1 END)")
        .arg(operand);
}

} // namespace vartash::db
