// A per-year database (in memory, or in a file where a second connection must see it) with the credit tables and what the credit windows look up, and helpers that
// put rows in and read them back.
#pragma once

#include "db/schema.h"
#include "schema_file.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace credits_test {

using Values = QList<QPair<QString, QVariant>>;

class CreditsDb : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        connectionName = QStringLiteral("credits_test_%1").arg(++counter);
        QString error;
        db = vartash::testing::openWithTables(
            connectionName, onDisk ? folder.filePath(QStringLiteral("year.sqlite")) : QStringLiteral(":memory:"),
            {"atbar_ablagi", "sabt_takhsis", "Tarh", "Manb", "list_proje", "zir_form_sabt_hazina", "masolin", "shahr"},
            &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
        if (onDisk) pragma.exec(QStringLiteral("PRAGMA synchronous = OFF")); // a test's file need not survive a crash
        // The contracts live in a database of their own.
        contracts = vartash::testing::openWithTables(connectionName + QStringLiteral("_contracts"),
                                                     QStringLiteral(":memory:"), {"gharardadha"}, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    void TearDown() override {
        db = QSqlDatabase();
        contracts = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        QSqlDatabase::removeDatabase(connectionName + QStringLiteral("_contracts"));
    }

    // Set before SetUp by a fixture whose window reads through a connection of its own.
    bool onDisk = false;
    QTemporaryDir folder;

    qint64 insert(const QString &table, const Values &values) { return insertInto(db, table, values); }

    qint64 insertInto(const QSqlDatabase &into, const QString &table, const Values &values) {
        QStringList columns, marks;
        for (const auto &[column, value] : values) {
            columns << QStringLiteral("\"%1\"").arg(column);
            marks << QStringLiteral("?");
        }
        QSqlQuery query(into);
        query.prepare(
            QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')));
        for (const auto &[column, value] : values) query.addBindValue(value);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        return query.lastInsertId().toLongLong();
    }

    qint64 project(const QString &proje, const QString &plan, const QString &source, const Values &more = {}) {
        return insert(QStringLiteral("atbar_ablagi"), Values{{QStringLiteral("proje"), proje},
                                                             {QStringLiteral("barname"), plan},
                                                             {QStringLiteral("cod_manb"), source}} +
                                                          more);
    }

    // Every row of a table, as column -> value maps, in stored order.
    QList<QSqlRecord> rows(const QString &table, const QString &where = {}, const QVariantList &values = {}) {
        return rowsOf(db, table, where, values);
    }

    QList<QSqlRecord> rowsOf(const QSqlDatabase &from, const QString &table, const QString &where = {},
                             const QVariantList &values = {}) {
        QSqlQuery query(from);
        query.prepare(QStringLiteral("SELECT * FROM \"%1\"%2 ORDER BY ID")
                          .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        for (const QVariant &value : values) query.addBindValue(value);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        QList<QSqlRecord> out;
        while (query.next()) out << query.record();
        return out;
    }

    int count(const QString &table) { return int(rows(table).size()); }

    QString connectionName;
    QSqlDatabase db;
    QSqlDatabase contracts;
};

} // namespace credits_test
