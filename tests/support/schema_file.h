// A SQLite file holding a role's tables, built once per test run and copied for each test that asks; or a database
// with only the few registry tables a test names.
#pragma once

#include "db/connections.h"
#include "db/schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

namespace vartash::testing {

// Copies the role's model file to `path` and opens it on a connection named `name` (exact LIKE, no syncing), with
// the driver's connect options given (a busy timeout, for a test that writes from two connections).
inline QSqlDatabase openSchemaFile(const QString &path, const QString &name, db::DatabaseRole role,
                                   const QString &connectOptions = QString()) {
    static QTemporaryDir models;
    const QString model = models.filePath(QStringLiteral("%1.sqlite").arg(int(role)));
    if (!QFile::exists(model)) {
        const QString builder = QStringLiteral("schema_file_model");
        {
            QSqlDatabase t = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), builder);
            t.setDatabaseName(model);
            t.open();
            QSqlQuery(t).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            db::ensureSchema(t, role);
            t.close();
        }
        QSqlDatabase::removeDatabase(builder);
    }
    QFile::copy(model, path);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(path);
    d.setConnectOptions(connectOptions);
    d.open();
    QSqlQuery(d).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    QSqlQuery(d).exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
    return d;
}

// Makes the registry's tables named in `d`, as the schema defines them. Gives the first table that could not be made
// with the reason, or an empty text when all were made.
inline QString createTables(const QSqlDatabase &d, const QStringList &tables) {
    for (const QString &table : tables) {
        const db::Table *def = db::findTable(table);
        if (!def) return QStringLiteral("no table %1 in the registry").arg(table);
        QSqlQuery create(d);
        if (!create.exec(db::createTableSql(*def, db::Dialect::Sqlite)))
            return table + QStringLiteral(": ") + create.lastError().text();
    }
    return QString();
}

// Opens `path` (":memory:" for a database in memory) on a connection named `name` and makes the registry's tables
// named there, nothing else. *error holds what failed, and stays empty otherwise.
inline QSqlDatabase openWithTables(const QString &name, const QString &path, const QStringList &tables,
                                   QString *error) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(path);
    *error = d.open() ? createTables(d, tables) : d.lastError().text();
    return d;
}

} // namespace vartash::testing
