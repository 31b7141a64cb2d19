// A per-year and a contracts database in memory with the tables the expense windows read, helpers that put rows in
// and read them back, and a signed-in session with the expense windows registered and stand-ins that record what
// the browser hands the windows it opens.
#pragma once

#include "builtin_values.h"
#include "common/persian_date.h"
#include "db/schema.h"
#include "expenses/expenses_context.h"
#include "frame/startup/session.h"
#include "frame/startup/session_context.h"
#include "ui/notices.h"
#include "ui/window_registry.h"
#include "schema_file.h"
#include "signed_in_session.h"
#include "stand_in_window.h"
#include "ui_test_support.h"

#include <QDialog>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace expenses_test {

using vartash::testing::StandInWindow;
using vartash::ui::testing::child;

using namespace vartash;
using Values = QList<QPair<QString, QVariant>>;

inline const QString kUser = QStringLiteral("رضايي");

// Opens two in-memory SQLite databases for a test, one with the per-year tables and one with the
// contracts table, and drops both connections afterwards. Rows go in through insert() or line(),
// which hand back the new row's ID, and that ID is what read() takes to look at a single column
// later. A helper that meets an SQL error records a test failure but carries on, so the first
// reported failure is the one to look at.
class ExpenseDatabases : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt keeps connections in a process-wide list by name, so the counter gives the tests of
        // one run names of their own: the first opens expenses_year_1 and expenses_contracts_1,
        // the second expenses_year_2 and so on.
        static int counter = 0;
        const int n = ++counter;
        perYear = open(QStringLiteral("expenses_year_%1").arg(n),
                       {"zir_form_sabt_hazina", "atbar_ablagi", "sabt_takhsis", "list_proje", "Manb", "sharkat",
                        "paymankar", "payam", "rokesh_peymani"});
        contracts = open(QStringLiteral("expenses_contracts_%1").arg(n), {"gharardadha"});
    }

    void TearDown() override {
        for (QSqlDatabase *db : {&perYear, &contracts}) {
            // The name is fetched first because the handle is emptied before the connection is
            // removed; Qt warns that a connection is still in use when removeDatabase() runs while
            // a handle to it is alive.
            const QString name = db->connectionName();
            *db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
    }

    static QSqlDatabase open(const QString &name, const QStringList &tables) {
        QString error;
        QSqlDatabase db = vartash::testing::openWithTables(name, QStringLiteral(":memory:"), tables, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
        return db;
    }

    // Table and column names become part of the SQL text, while the values are bound and may hold
    // quotes or percent signs, as the plan 5'% does. At least one pair is needed, since an empty
    // column list is not valid SQL.
    static qint64 insert(const QSqlDatabase &db, const QString &table, const Values &values) {
        QStringList columns, marks;
        for (const auto &[column, value] : values) {
            columns << QStringLiteral("\"%1\"").arg(column);
            marks << QStringLiteral("?");
        }
        QSqlQuery query(db);
        query.prepare(
            QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')));
        for (const auto &[column, value] : values) query.addBindValue(value);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        return query.lastInsertId().toLongLong();
    }

    // An expense line of project P, source 1, plan T1, chapter 10100, unless `more` says otherwise.
    qint64 line(double code, qint64 amount, const Values &more = {}) {
        Values values{{QStringLiteral("proje"), QStringLiteral("P")},
                      {QStringLiteral("manb"), QStringLiteral("1")},
                      {QStringLiteral("barname"), QStringLiteral("T1")},
                      {QStringLiteral("riz_fasl"), QStringLiteral("10100")},
                      {QStringLiteral("cod"), code},
                      {QStringLiteral("mablag"), amount}};
        // An entry for a default column replaces its value in place and another column is
        // appended, so the INSERT names a column once. The search also covers columns appended
        // before, so the last of two entries wins: tarikh 05/02/01 followed by tarikh 06/01/01
        // stores 06/01/01.
        for (const auto &[column, value] : more) {
            bool replaced = false;
            for (auto &pair : values)
                if (pair.first == column) {
                    pair.second = value;
                    replaced = true;
                }
            if (!replaced) values << qMakePair(column, value);
        }
        return insert(perYear, QStringLiteral("zir_form_sabt_hazina"), values);
    }

    QVariant read(const QSqlDatabase &db, const QString &table, const QString &column, qint64 id) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE ID = ?").arg(column, table));
        q.addBindValue(id);
        // A missing row fails the test here, and the caller then gets an invalid value that reads
        // as 0 or as empty text.
        EXPECT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        return q.value(0);
    }

    int count(const QSqlDatabase &db, const QString &table) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)));
        q.next();
        return q.value(0).toInt();
    }

    QSqlDatabase perYear;
    QSqlDatabase contracts;
};

class ExpenseWindows : public ExpenseDatabases {
protected:
    void SetUp() override {
        ExpenseDatabases::SetUp();
        signIn(QStringLiteral("true"), QStringLiteral("true"));
        // The clock and the session's date of day name the same day, the 15th of the third month
        // of 1405; change them together.
        clock.setPersian(1405, 3, 15);
        session.organisation.dateOfDay = QStringLiteral("1405/03/15");
        session.windows = registry.get();
        // The context gets functions, not handles or a fixed name. They read the fixture's members
        // when called, so a test can still set restrictedUser after SetUp has run.
        expenses::ExpensesContext context{frame::makeWindowContext(session, clock), [this] { return perYear; },
                                          [this] { return contracts; }, [this] { return restrictedUser; }};
        context.form.confirmationCodeMatches = [](const QString &typed) {
            return typed == vartash::testing::confirmationCode();
        };
        ui::registerNoticeWindows(*registry);
        expenses::registerExpenseWindows(*registry, context);
    }

    void TearDown() override {
        // The registry goes before the databases, because the windows registered in it reach the
        // connections through the functions given in SetUp.
        registry.reset();
        ExpenseDatabases::TearDown();
    }

    // A test may call this again after SetUp to change the rights of the session; the values are
    // the texts "true" and "false", insert right first.
    void signIn(const QString &insert, const QString &delet, const QString &name = kUser) {
        vartash::testing::signIn(session, name, insert, delet);
    }

    StandInWindow *standIn(const QString &name) { return vartash::testing::standIn(*registry, name); }

    // Types into an edit (after emptying it) and presses Enter there.
    void enter(QWidget *window, const QString &editName, const QString &text) {
        auto *edit = child<QLineEdit>(window, editName);
        edit->setFocus();
        edit->clear();
        ui::testing::typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    frame::Session session;
    TestClock clock;
    QString restrictedUser;
    std::unique_ptr<ui::WindowRegistry> registry = std::make_unique<ui::WindowRegistry>();
};

} // namespace expenses_test
