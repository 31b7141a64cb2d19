#pragma once
// A per-year SQLite file in a temporary folder, with every table and index of the registry.
#include "db/condition.h"
#include "db/schema.h"
#include "schema_file.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline QSqlDatabase openYearFile(const QString &path, const QString &connectionName) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    db.open();
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF")); // a test file need not survive a crash
    return db;
}

// One expense line with the given columns, stored as given (older shapes included); the test fails when the database
// refuses it.
inline void insertExpenseLine(const QSqlDatabase &db, const QList<QPair<QString, QVariant>> &values) {
    QString error;
    ASSERT_GE(vartash::db::insertRow(db, QStringLiteral("zir_form_sabt_hazina"), values, &error,
                                     vartash::db::WriteValues::AsStored),
              0)
        << error.toStdString();
}

class YearFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        static int counter = 0;
        name = QStringLiteral("absorption_test_%1").arg(++counter);
        path = dir.filePath(QStringLiteral("year.sqlite"));
        db = vartash::testing::openSchemaFile(path, name, vartash::db::DatabaseRole::PerYear,
                                              QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        ASSERT_TRUE(db.isOpen());
    }

    void TearDown() override {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    QTemporaryDir dir;
    QString name;
    QString path;
    QSqlDatabase db;
};
