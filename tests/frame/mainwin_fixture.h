// A signed-in session over two SQLite files (per-year and contracts), the window registry with the notices and the
// main-window family, and stand-ins for the screens other subsystems build.
#pragma once

#include "common/persian_date.h"
#include "db/connections.h"
#include "db/schema.h"
#include "frame/mainwindow/main_window.h"
#include "frame/mainwindow/main_window_registration.h"
#include "frame/startup/session.h"
#include "ui/notices.h"
#include "signed_in_session.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mainwin_test {

using namespace vartash;
using namespace vartash::frame;

// A screen of a later subsystem: records how the navigation opened it.
class FakeScreen : public QDialog, public ui::OpenOptionsReceiver {
public:
    explicit FakeScreen(const QString &name) { setObjectName(name); }
    // Keeps only the latest options but counts every call, so a second opening with equal options
    // can still be told from the first.
    void applyOpenOptions(const ui::OpenOptions &options) override {
        lastOptions = options;
        ++prepared;
    }
    ui::OpenOptions lastOptions;
    int prepared = 0;
    int shows = 0;
    bool shownModal = false;

protected:
    // shows counts all showings, while shownModal describes the latest one only. The zero timer
    // puts done() off until the event loop runs, after the dialog has finished showing; with this
    // as its context, the call is dropped if the screen is destroyed first.
    void showEvent(QShowEvent *event) override {
        QDialog::showEvent(event);
        ++shows;
        shownModal = isModal() || windowModality() != Qt::NonModal;
        // A modal stand-in closes itself so the test goes on.
        if (shownModal) QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
    }
};

using vartash::ui::testing::whenModalShown;

// Presses the button of a message box whose role matches.
inline void pressButton(QWidget *modal, const QString &objectName) {
    // The match is by object name. With no such button nothing is clicked and the box stays open.
    if (auto *button = modal->findChild<QAbstractButton *>(objectName)) button->click();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Qt keeps database connections by name for the whole process, and adding a name again
        // replaces the earlier connection. The count gives each test its own: the first passes
        // mainwin_1, the second mainwin_2.
        static int counter = 0;
        ++counter;
        // The session's connections find the open in-memory databases by their names.
        settings = std::make_unique<db::InstallationSettings>(dir.path());
        session.databases =
            std::make_shared<db::Connections>(nullptr, *settings, QString(), QStringLiteral("mainwin_%1").arg(counter));
        perYearName = session.databases->connectionName(db::DatabaseRole::PerYear);
        contractsName = session.databases->connectionName(db::DatabaseRole::Contracts);
        // In SQLite every connection to :memory: is a database of its own, so the two roles share
        // no tables although the file name is the same. Both must be open, with their schema,
        // before the first insert below.
        openDatabase(perYearName, QStringLiteral(":memory:"), db::DatabaseRole::PerYear);
        openDatabase(contractsName, QStringLiteral(":memory:"), db::DatabaseRole::Contracts);

        exec(QStringLiteral("INSERT INTO masolin (sal, [date]) VALUES ('05', '05/09/23')"));
        addUser(QStringLiteral("ali"), QStringLiteral("true"), QStringLiteral("1"), QString(), QStringLiteral("False"));
        addUser(QStringLiteral("sara"), QStringLiteral("true"), QStringLiteral("1"), QString(),
                QStringLiteral("False"));

        // 14 December 2026 is 23 Azar 1405 in the Persian calendar, the same day as the 05/09/23
        // stored above and set in the session below. Change them together.
        clock.set(QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15)));
        session.installationDir = dir.path();
        session.edition.id = QStringLiteral("vorn");
        session.edition.matched = true;
        session.edition.mainWindowCaption = QStringLiteral("vartash test");
        session.connections.perYear = perYearName;
        session.connections.contracts = contractsName;
        session.organisation.fiscalYear = QStringLiteral("05");
        session.organisation.dateOfDay = QStringLiteral("05/09/23");
        session.windows = &registry;
        // Reads the row that addUser stored above, so the user must exist first. The session rows
        // that follow take their date from the session, which is why it is filled before them.
        signIn(QStringLiteral("ali"));
        addSessionRow(QStringLiteral("ali"));
        addSessionRow(QStringLiteral("sara"));

        ui::registerNoticeWindows(registry);
        registerMainWindowScreens(registry, session);
    }

    // Hides the windows without deleting them, so that none left visible by one test is found by
    // the next. A derived fixture that overrides this has to call it.
    void TearDown() override {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) widget->hide();
        }
    }

    // A failed ASSERT leaves only this helper; the caller goes on to its next line with the test
    // already marked as failed. The same holds for the other helpers that assert.
    void openDatabase(const QString &name, const QString &file, db::DatabaseRole role) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        const db::SchemaResult result = db::ensureSchema(db, role);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
    }

    QSqlDatabase perYear() const { return QSqlDatabase::database(perYearName); }
    QSqlDatabase contracts() const { return QSqlDatabase::database(contractsName); }

    // Values are bound by position to the question marks. A default-constructed QSqlDatabase is
    // not valid, so leaving out db selects the per-year database.
    void exec(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = {}) {
        QSqlQuery query(db.isValid() ? db : perYear());
        query.prepare(sql);
        for (const QVariant &value : values) query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString() << " " << sql.toStdString();
    }

    // Gives the first column of the first row. A failed query and an empty result both give an
    // invalid QVariant, whose toString() is empty, so an empty text alone does not prove that the
    // row exists.
    QVariant scalar(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = {}) {
        QSqlQuery query(db.isValid() ? db : perYear());
        query.prepare(sql);
        for (const QVariant &value : values) query.addBindValue(value);
        if (!query.exec() || !query.next()) return {};
        return query.value(0);
    }

    // The theme number goes into the column shahrstan. Rights are stored as the words true and
    // false in text, not as booleans.
    void addUser(const QString &name, const QString &insert, const QString &theme, const QString &image,
                 const QString &menu) {
        exec(
            QStringLiteral("INSERT INTO user_pas ([user name], [insert], delet, [read], [all], tabe, shahrstan, image, "
                           "ac_kardis, menu) VALUES (?, ?, 'true', 'true', 'false', 'false', ?, ?, 'true', ?)"),
            {name, insert, theme, image, menu});
    }

    // What sign-in leaves in the session: the user's row as stored now.
    void signIn(const QString &name) {
        QSqlQuery query(perYear());
        query.prepare(
            QStringLiteral("SELECT [user name], [insert], delet, [read], [all], tabe, menu, image, shahrstan, "
                           "vahed, ac_kardis FROM user_pas WHERE [user name] = ?"));
        query.addBindValue(name);
        ASSERT_TRUE(query.exec());
        ASSERT_TRUE(query.next()) << name.toStdString();
        // The indexes follow the column order of the SELECT above, from 0 for the user name to 10
        // for ac_kardis; a column added in the middle shifts all those after it.
        UserRightsRow row;
        row.userName = query.value(0).toString();
        row.insert = query.value(1).toString();
        row.delet = query.value(2).toString();
        row.read = query.value(3).toString();
        row.all = query.value(4).toString();
        row.tabe = query.value(5).toString();
        row.menu = query.value(6).toString();
        row.image = query.value(7).toString();
        row.shahrstan = query.value(8).toString();
        row.vahed = query.value(9).toString();
        row.acKardis = query.value(10).toString();
        // The full qualification is needed: a bare signIn would find this member, and testing
        // alone could also mean GoogleTest's namespace.
        vartash::testing::signIn(session, name, row);
    }

    // A signed-in users record row, as the sign-in window writes it.
    void addSessionRow(const QString &name) {
        // 30 December 1899 is day zero of OLE dates, the usual date part of a value that holds
        // only a time; here it means 08:00.
        exec(QStringLiteral("INSERT INTO user2 ([user], date_sabt, time_sabt, [computer-name], vahed) "
                            "VALUES (?, ?, ?, ?, '1')"),
             {name, session.dateOfDay(), QDateTime(QDate(1899, 12, 30), QTime(8, 0)), QStringLiteral("PC-") + name});
    }

    void setUserColumn(const QString &name, const QString &column, const QString &value) {
        // A column name cannot be bound as a value, so it is put into the text. Only the stored
        // row changes: session.user keeps its earlier copy until signIn() runs again.
        exec(QStringLiteral("UPDATE user_pas SET [%1] = ? WHERE [user name] = ?").arg(column), {value, name});
    }

    // Only a factory is registered, so there is no screen to return yet and the result is null;
    // use fake() once the registry has built it. The factory and fakes share one holder, through
    // which the screen becomes visible to the test.
    FakeScreen *registerFake(const QString &name) {
        auto holder = std::make_shared<QPointer<FakeScreen>>();
        registry.registerWindow(name, [name, holder](ui::WindowRegistry &) -> QWidget * {
            auto *screen = new FakeScreen(name);
            *holder = screen;
            return screen;
        });
        fakes.insert(name, holder);
        return nullptr;
    }
    // Null when the name was not registered, when its screen has not been built yet, or when it
    // has been destroyed, since QPointer clears itself.
    FakeScreen *fake(const QString &name) {
        auto holder = fakes.value(name);
        return holder ? holder->data() : nullptr;
    }

    MainWindow *showMainWindow() {
        // The window is fetched before it is opened so that the fixed clock and the counting
        // program end are in place when it first shows.
        auto *main = registry.windowAs<MainWindow>(QStringLiteral("TForm1"));
        main->setClock(&clock);
        main->setProgramEnd([this] { ++programEnds; });
        registry.open(QStringLiteral("TForm1"));
        return main;
    }

    QTemporaryDir dir;
    // Picture files whose paths keep within the 50 letters a stored picture path may have, however long the
    // temporary folder of the run is.
    QTemporaryDir pictures{QStringLiteral("/tmp/vp-XXXXXX")};
    std::unique_ptr<db::InstallationSettings> settings;
    QString perYearName;
    QString contractsName;
    TestClock clock;
    Session session;
    // Members are destroyed in reverse order, so the registry goes before the session and the
    // clock, whose addresses were handed out in SetUp and showMainWindow. Keep it declared after
    // them.
    ui::WindowRegistry registry;
    QHash<QString, std::shared_ptr<QPointer<FakeScreen>>> fakes;
    int programEnds = 0;
};

} // namespace mainwin_test
