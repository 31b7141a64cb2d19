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

class NotificationsDb : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        connectionName = QStringLiteral("notifications_test_%1").arg(++counter);
        QString error;
        db = vartash::testing::openWithTables(connectionName, QStringLiteral(":memory:"),
                                              {"zir_form_ablagh", "tozie_tarh", "tozie_tarh_takhsis", "Tarh", "Manb",
                                               "list_proje", "atbar_ablagi", "zir_form_sabt_hazina", "masolin"},
                                              &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        insert(QStringLiteral("masolin"), {{"nam_dasgah1", QStringLiteral("اداره كل")},
                                           {"nam_dasgah2", QStringLiteral("دفتر بودجه")},
                                           {"date", QStringLiteral("1405/02/03")}});
        context.perYear = [this] { return db; };
        context.form.rightsTest = [this](const ui::RightsRequest &request) {
            const bool withheld = request.right == ui::Right::Insert ? !insertRight : !deleteRight;
            return withheld ? ui::RightsOutcome::RefusedNotice : ui::RightsOutcome::Allowed;
        };
        context.form.registry = registry.get();
        ui::registerNoticeWindows(*registry);
        reports.perYear = [this] { return db; };
        reports.preview = [this](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            printed.push_back({t, d});
        };
        context.preview = reports.preview;
        basedata::registerPickLists(*registry, context.form, [this](db::DatabaseRole) { return db; });
        notifications::registerNotificationWindows(*registry, context, reports);
    }

    void TearDown() override {
        registry.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }

    qint64 insert(const QString &table, const Values &values) {
        QString error;
        const qint64 id = db::insertRow(db, table, values, &error);
        EXPECT_GE(id, 0) << error.toStdString();
        return id;
    }
    QList<QSqlRecord> rows(const QString &table, const QString &where = {}) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM \"%1\"%2 ORDER BY ID")
                                   .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)))
            << query.lastError().text().toStdString();
        QList<QSqlRecord> out;
        while (query.next()) out << query.record();
        return out;
    }
    QVariant value(const QString &sql) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

    static QString text(QWidget *window, const QString &name) { return child<QLineEdit>(window, name)->text(); }
    // Focuses the box, replaces its text as typed, and presses Enter when asked.
    static void type(QWidget *window, const QString &name, const QString &typed, bool enter = false) {
        auto *edit = child<QLineEdit>(window, name);
        edit->setFocus();
        edit->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            ui::testing::typeText(edit, typed);
        if (enter) QTest::keyClick(edit, Qt::Key_Return);
    }
    static void click(QWidget *window, const QString &name) { child<QAbstractButton>(window, name)->click(); }

    bool insertRight = true;
    bool deleteRight = true;
    QString connectionName;
    QSqlDatabase db;
    std::unique_ptr<ui::WindowRegistry> registry = std::make_unique<ui::WindowRegistry>();
    notifications::NotificationsContext context;
    ui::ReportWindowContext reports;
    std::vector<ui::ReportPrint> printed;
};

} // namespace notifications_test

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
