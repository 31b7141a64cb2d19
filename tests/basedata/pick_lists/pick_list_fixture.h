// A small database with one row in each pick list's table, the real lists built over it, and a recording stand-in
// for the windows that ask them.
#pragma once

#include "basedata/pick_lists/pick_list_registration.h"
#include "db/condition.h"
#include "db/connections.h"
#include "db/schema.h"
#include "schema_file.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"

#include <QAbstractItemView>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>

// Failures show texts, not bytes.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace picklist_testing {

using namespace vartash;

// Records what a pick list does to it, one line per call: "text Edit1=12", "column cod=12", "focus Edit1",
// "run Button7", "flag Button10", "hide CheckBox1", "drop".
class RecordingTarget : public ui::PickTarget {
public:
    explicit RecordingTarget(QString name, QSet<QString> shown = {})
        : m_name(std::move(name)), m_shown(std::move(shown)) {}
    QStringList log;
    bool readOnly = false;

    QString pickCallerName() const override { return m_name; }
    void setControlText(const QString &control, const QString &text) override { log << "text " + control + "=" + text; }
    bool writeColumn(const QString &column, const QString &text) override {
        if (readOnly) return false;
        log << "column " + column + "=" + text;
        return true;
    }
    bool isControlShown(const QString &control) const override { return m_shown.contains(control); }
    void focusControl(const QString &control) override { log << "focus " + control; }
    void runAction(const QString &action) override { log << "run " + action; }
    void raiseFlag(const QString &flag) override { log << "flag " + flag; }
    void hideControl(const QString &control) override { log << "hide " + control; }
    void dropPendingEdit() override { log << QStringLiteral("drop"); }

private:
    QString m_name;
    QSet<QString> m_shown;
};

class PickListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        static int counter = 0;
        connectionName = QStringLiteral("picklists%1").arg(++counter);
        db::ConnectionTarget connection;
        connection.sqliteFile = dir.filePath(QStringLiteral("data.sqlite"));
        QString error;
        ASSERT_TRUE(db::openConnection(connectionName, connection, &error)) << error.toStdString();
        database = QSqlDatabase::database(connectionName);
        QSqlQuery(database).exec(
            QStringLiteral("PRAGMA synchronous = OFF")); // a throwaway file: no waiting for the disk
        database.transaction();
        error = vartash::testing::createTables(
            database, {"shahr", "Sarfasl", "Fosol", "cod_hazine", "list_asnad", "sharkat", "paymankar", "ajrae_payman",
                       "zemanat_name", "nazer", "vazyat_proje", "vagozari_proje", "gharardadha", "Tarh", "Manb",
                       "list_proje", "noe_vahed", "cod_zabt", "atbar_ablagi"});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        database.commit();
        context.confirmationCodeMatches = [](const QString &code) { return code == QLatin1String("1234"); };
        context.rightsTest = [](const ui::RightsRequest &) { return ui::RightsOutcome::Allowed; };
    }

    void TearDown() override {
        lists.clear();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }

    void insert(const QString &table, const QList<QPair<QString, QVariant>> &values) {
        QString error;
        ASSERT_GE(db::insertRow(database, table, values, &error), 0) << error.toStdString();
    }

    // The list of a name, built once per test over the fixture's database.
    ui::PickListDialog &list(const QString &name) {
        auto &slot = lists[name];
        if (!slot) {
            const QSqlDatabase db = database;
            slot.reset(basedata::createPickList(name, context, [db](db::DatabaseRole) { return db; }));
        }
        return *slot;
    }

    // Asks the list and, once it is shown, runs `drive` on it (answering, typing, pressing keys ...).
    std::optional<ui::PickChoice> ask(const ui::PickRequest &request, std::function<void(ui::PickListDialog &)> drive) {
        ui::PickListDialog &dialog = list(request.listName());
        QTimer::singleShot(0, &dialog, [&dialog, drive] {
            if (!dialog.isVisible()) return;
            drive(dialog);
            if (dialog.isVisible()) // a drive that left the list open ends it, so the test does not hang
                QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
        });
        return dialog.ask(request);
    }

    static void accept(ui::PickListDialog &dialog) { clickButton(dialog, "BitBtn1"); }
    static void cancel(ui::PickListDialog &dialog) { clickButton(dialog, "BitBtn2"); }
    static void clickButton(ui::PickListDialog &dialog, const char *name);
    // The grid's rows as "code|title" (or its first two shown columns).
    static QStringList shownRows(ui::PickListDialog &dialog);
    static QAbstractItemView *gridView(ui::PickListDialog &dialog);

    QTemporaryDir dir;
    QString connectionName;
    QSqlDatabase database;
    ui::WindowContext context;
    std::map<QString, std::unique_ptr<ui::PickListDialog>> lists;
};

} // namespace picklist_testing
