// A per-year database in memory with the tables of the notification and distribution windows, a session whose
// rights a test sets, the registry with the notices and the pick lists the windows ask, and helpers for rows.
#pragma once

#include "common/amount.h"
#include "db/condition.h"
#include "db/schema.h"
#include "basedata/pick_lists/pick_list_registration.h"
#include "notifications/notification_registration.h"
#include "ui/notices.h"
#include "ui/pick_list_dialog.h"
#include "ui/window_registry.h"
#include "schema_file.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace notifications_test {

using vartash::ui::testing::child;

using namespace vartash;
using Values = QList<QPair<QString, QVariant>>;

// Texts typed into an amount of the grids, with the number each is stored as (nullopt: refused with the row kept):
// every script's digits, thousands groups, a negative, and what no amount reads as exactly.
struct TypedAmountCase {
    // Held as UTF-8 in the source, so the Persian and Arabic digits are typed as real characters.
    const char *typed;
    std::optional<qint64> stored;
};
// Grouping is strict: each group after the first has three digits, one kind of separator runs
// through the whole text, and a grouped number does not begin with a zero. So "2,500" is stored as
// 2500, while "12,34", "1,234٬567" and "0,500" are refused.
inline const QList<TypedAmountCase> kTypedAmountCases{{"1000", 1000},
                                                      {"2,500", 2500},
                                                      {"۷۰۰", 700},
                                                      {"٧٠٠", 700},
                                                      {"۱٬۲۳۴", 1234},
                                                      {"-500", -500},
                                                      {"1.5", std::nullopt},
                                                      {"12a", std::nullopt},
                                                      {"12,34", std::nullopt},
                                                      {"1,2,3", std::nullopt},
                                                      {"1,234٬567", std::nullopt},
                                                      {"۱,۲۳۴۵", std::nullopt},
                                                      {"1٬2345", std::nullopt},
                                                      {"7 7", std::nullopt},
                                                      {"0,500", std::nullopt},
                                                      {"01,234", std::nullopt},
                                                      {"00,500", std::nullopt}};

// SetUp opens the tables, then fills the context, then registers the windows with it. The
// context's callbacks capture the fixture and read its members when called, so they must not be
// called after it is gone.
class NotificationsDb : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt keeps connections in one table by name for the whole process, so the counter gives
        // each test a name of its own.
        static int counter = 0;
        connectionName = QStringLiteral("notifications_test_%1").arg(++counter);
        QString error;
        // A :memory: database lives only as long as its connection, so each test starts from empty
        // tables.
        db = vartash::testing::openWithTables(connectionName, QStringLiteral(":memory:"),
                                              {"zir_form_ablagh", "tozie_tarh", "tozie_tarh_takhsis", "Tarh", "Manb",
                                               "list_proje", "atbar_ablagi", "zir_form_sabt_hazina", "masolin"},
                                              &error);
        // A fatal assertion, because the inserts and registrations below need the tables.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        insert(QStringLiteral("masolin"), {{"nam_dasgah1", QStringLiteral("اداره كل")},
                                           {"nam_dasgah2", QStringLiteral("دفتر بودجه")},
                                           {"date", QStringLiteral("1405/02/03")}});
        context.databaseOverride = ui::ownDatabases([this] { return db; });
        // The flags are read at each request, so a test can withdraw a right after SetUp. Any
        // right other than Insert follows deleteRight.
        context.rightsTest = [this](const ui::RightsRequest &request) {
            const bool withheld = request.right == ui::Right::Insert ? !insertRight : !deleteRight;
            return withheld ? ui::RightsOutcome::RefusedNotice : ui::RightsOutcome::Allowed;
        };
        // A plain pointer: the fixture's unique_ptr keeps ownership of the registry.
        context.registry = registry.get();
        ui::registerNoticeWindows(*registry);
        // Puts the template and data of each print into printed, where tests can inspect them
        // without a preview window.
        context.preview = [this](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            printed.push_back({t, d});
        };
        // Copied only after rights, registry and preview are set, so the pick lists share them and
        // differ only in how they find their database.
        ui::WindowContext lists = context;
        // Role and second argument are ignored: whichever database a pick list asks for, it gets
        // this one.
        lists.databaseOverride = [this](db::DatabaseRole, const QString &) { return db; };
        basedata::registerPickLists(*registry, lists);
        notifications::registerNotificationWindows(*registry, context);
    }

    void TearDown() override {
        // Order matters: the windows go first, as they may still use the database. The handle is
        // then closed and replaced by an empty one, since Qt warns when a connection is removed
        // while a handle to it remains.
        registry.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }

    // Returns the new row's ID. A negative ID marks a failure, which fails the test but lets it
    // run on.
    qint64 insert(const QString &table, const Values &values) {
        QString error;
        const qint64 id = db::insertRow(db, table, values, &error);
        EXPECT_GE(id, 0) << error.toStdString();
        return id;
    }
    // The condition goes into the SQL as written, so callers quote their own text values. An empty
    // one leaves out the WHERE clause.
    QList<QSqlRecord> rows(const QString &table, const QString &where = {}) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM \"%1\"%2 ORDER BY ID")
                                   .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)))
            << query.lastError().text().toStdString();
        QList<QSqlRecord> out;
        while (query.next()) out << query.record();
        return out;
    }
    // Gives the first column of the first row, or an invalid variant when there is none. That is
    // why it also serves for statements such as DELETE, and why isNull() alone cannot tell a NULL
    // from a missing row.
    QVariant value(const QString &sql) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

    // Every column of a stored row as "how the database holds it:value" ("integer:2500", "text:2,500", "null:"), to
    // compare a row before and after.
    QMap<QString, QString> storedRow(const QString &table, qint64 id) {
        QMap<QString, QString> out;
        // value(0) of an empty list is an empty record, so an unknown ID gives an empty map and
        // not a crash.
        const QSqlRecord row = rows(table, QStringLiteral("ID = %1").arg(id)).value(0);
        for (int i = 0; i < row.count(); ++i) {
            const QString column = row.fieldName(i);
            // Asks SQLite for the storage class, because the text of a value alone cannot tell the
            // integer 2500 from the text "2500".
            const QString kind =
                value(QStringLiteral("SELECT typeof(%1) FROM \"%2\" WHERE ID = %3").arg(column, table).arg(id))
                    .toString();
            out.insert(column, kind + u':' + row.value(i).toString());
        }
        return out;
    }

    static QString text(QWidget *window, const QString &name) { return child<QLineEdit>(window, name)->text(); }
    // Focuses the box, replaces its text as typed, and presses Enter when asked.
    static void type(QWidget *window, const QString &name, const QString &typed, bool enter = false) {
        auto *edit = child<QLineEdit>(window, name);
        edit->setFocus();
        edit->selectAll();
        // Typing nothing would leave the selected text in place, so an empty string is entered by
        // deleting the selection.
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            ui::testing::typeText(edit, typed);
        if (enter) QTest::keyClick(edit, Qt::Key_Return);
    }
    // As with a user's click, a disabled button does not react.
    static void click(QWidget *window, const QString &name) { child<QAbstractButton>(window, name)->click(); }

    bool insertRight = true;
    bool deleteRight = true;
    QString connectionName;
    QSqlDatabase db;
    std::unique_ptr<ui::WindowRegistry> registry = std::make_unique<ui::WindowRegistry>();
    ui::WindowContext context;
    // Prints pile up over a test in the order they were made, so back() is the latest.
    std::vector<ui::ReportPrint> printed;
};

} // namespace notifications_test

// Declared in the namespace of QString, where GoogleTest's argument-dependent lookup finds it,
// also when Qt is built inside a namespace. Failures then show readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
