#pragma once

#include "db/dialect.h"
#include "db/editions.h"
#include "db/schema.h"
#include "template_installation.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

// A fresh embedded installation in a temporary folder, with its own connection names.
class EmbeddedInstallation : public ::testing::Test, protected vartash::testing::CopiedInstallation {
protected:
    void SetUp() override {
        QString error;
        // A copy of the template installation; opening it finds everything in place.
        ASSERT_TRUE(open(QStringLiteral("test"), &error)) << error.toStdString();
        perYear = connections->perYear();
        ASSERT_TRUE(perYear.isOpen()) << connections->lastError().toStdString();
    }

    void TearDown() override {
        perYear = QSqlDatabase();
        close();
    }

    QSqlDatabase perYear;
};

// How many rows the table holds; -1 when it cannot be read.
inline qint64 tableRowCount(const QSqlDatabase &db, const QString &table) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + vartash::db::quoteIdentifier(db, table));
    return q.next() ? q.value(0).toLongLong() : -1;
}
