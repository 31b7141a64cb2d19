// A SQLite file holding a role's tables, built once per test run and copied for each test that asks.
#pragma once

#include "db/connections.h"
#include "db/schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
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

} // namespace vartash::testing
