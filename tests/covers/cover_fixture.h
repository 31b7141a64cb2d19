#pragma once
// A per-year SQLite file with the registry's tables, and helpers that write expense lines and credit rows.
#include "db/condition.h"
#include "db/schema.h"
#include "schema_file.h"
#include "stand_in_window.h"
#include "ui/window_registry.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class CoverYear : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        static int counter = 0;
        name = QStringLiteral("covers_year_%1").arg(++counter);
        db = vartash::testing::openSchemaFile(dir.filePath(QStringLiteral("year.sqlite")), name,
                                              vartash::db::DatabaseRole::PerYear);
        ASSERT_TRUE(db.isOpen());
    }

    void TearDown() override {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // One expense line of a project and contract with a heading code, an amount and a credit source.
    void line(const QString &project, double code, qint64 amount, const QString &source = QStringLiteral("1"),
              const QString &contract = QStringLiteral("G-1")) {
        QString error;
        ASSERT_GT(vartash::db::insertRow(db, QStringLiteral("zir_form_sabt_hazina"),
                                         {{QStringLiteral("proje"), project},
                                          {QStringLiteral("gharardad"), contract},
                                          {QStringLiteral("manb"), source},
                                          {QStringLiteral("cod"), code},
                                          {QStringLiteral("mablag"), amount}},
                                         &error, vartash::db::WriteValues::AsStored),
                  0)
            << error.toStdString();
    }

    void credit(const QString &project, qint64 amount) {
        QString error;
        ASSERT_GT(vartash::db::insertRow(db, QStringLiteral("atbar_ablagi"),
                                         {{QStringLiteral("proje"), project}, {QStringLiteral("jam_atabr"), amount}},
                                         &error, vartash::db::WriteValues::AsStored),
                  0)
            << error.toStdString();
    }

    QTemporaryDir dir;
    QString name;
    QSqlDatabase db;
};

// The windows another helper builds are stand-ins here, and a modal opening of one ends at once.
using vartash::testing::StandInWindow;
inline constexpr StandInWindow::WhenModal kStandInCloses = StandInWindow::WhenModal::Closes;
