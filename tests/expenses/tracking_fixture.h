// A signed-in session of edition `vorn` over a copy of the template installation, whose tracking and per-year
// databases are SQLite files, with the tracking windows registered, and helpers that put documents in and read
// them back.
#pragma once

#include "builtin_values.h"
#include "common/persian_date.h"
#include "db/condition.h"
#include "db/connections.h"
#include "db/editions.h"
#include "db/settings.h"
#include "expenses/tracking/tracking_window.h"
#include "frame/startup/session.h"
#include "frame/startup/session_context.h"
#include "signed_in_session.h"
#include "template_installation.h"
#include "ui/notices.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"

#include <QAction>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tracking_test {

using vartash::ui::testing::child;

using namespace vartash;
using Values = QList<QPair<QString, QVariant>>;

inline const QString kTrackingUser = QStringLiteral("رضايي");

// Base for the tracking window tests. SetUp builds from the bottom up: installation copy,
// settings, databases, session, then the registry with its windows. TearDown takes these down in
// the opposite direction, and a new member that depends on one of them has to fit into both
// orders.
class TrackingWindows : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        // A fatal failure here skips the test body, but TearDown still runs, so it has to cope
        // with members that were never filled.
        ASSERT_TRUE(home.copy(&error)) << error.toStdString();
        // The copy is complete, so the settings are read as they are, without the installation's checks.
        settings = std::make_unique<db::InstallationSettings>(home.dir.path());
        // Qt keeps database connections in a process-wide table by name, so each test gets its
        // own: tracking1, tracking2 and so on.
        static int counter = 0;
        session.databases = std::make_shared<db::Connections>(db::findEdition(QStringLiteral("vorn")), *settings,
                                                              QString(), QStringLiteral("tracking%1").arg(++counter));
        session.editionRecord = db::findEdition(QStringLiteral("vorn"));
        session.edition.id = QStringLiteral("vorn");
        session.organisation.fiscalYear = QStringLiteral("05");
        session.organisation.dateOfDay = QStringLiteral("05/09/23");
        // 14 December 2026 is 1405/09/23, the same day as dateOfDay above. Change the two
        // together, or the session's date and the clock disagree.
        clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)));
        signIn(QStringLiteral("true"), QStringLiteral("true"));
        session.windows = registry.get();
        // Made only once the session has its databases, edition, dates, user and registry, so
        // whatever the context takes from it is already in place.
        expenses::ExpensesContext context{frame::makeWindowContext(session, clock)};
        // Answers the ministry type alone; any other key gets an invalid QVariant, as if it were
        // not set.
        context.settingValue = [](const QString &key) {
            return key == expenses::kTrackingMinistryTypeSetting ? QVariant(QStringLiteral("وزارت")) : QVariant();
        };
        context.confirmationCodeMatches = [](const QString &typed) {
            return typed == vartash::testing::confirmationCode();
        };
        ui::registerNoticeWindows(*registry);
        expenses::registerTrackingWindows(*registry, context);
        tracking = session.databases->tracking();
        ASSERT_TRUE(tracking.isOpen()) << session.databases->lastError().toStdString();
        perYear = session.databases->perYear();
    }

    void TearDown() override {
        // Windows go first, while the databases they work on are still open. The two handles are
        // cleared next, because Qt expects no QSqlDatabase copy to be left when its connection is
        // removed. Only then do the connections go, and the settings they were built from last.
        registry.reset();
        tracking = QSqlDatabase();
        perYear = QSqlDatabase();
        session.databases.reset();
        settings.reset();
    }

    // Rights are passed as the texts "true" and "false". SetUp grants both; a test that needs
    // fewer calls this again before the step in question.
    void signIn(const QString &insert, const QString &delet) {
        vartash::testing::signIn(session, kTrackingUser, insert, delet);
    }

    // Returns the new row's id for use with column(). A failed insert marks the test as failed but
    // does not stop it.
    qint64 document(const Values &values) {
        QString error;
        // Stored as given, older shapes included.
        const qint64 id = db::insertRow(tracking, QStringLiteral("monitor"), values, &error, db::WriteValues::AsStored);
        EXPECT_GT(id, 0) << error.toStdString();
        return id;
    }

    // Reads from the database, not from a window, so it shows what was really stored. When nothing
    // is found the result is a null QVariant.
    QVariant column(qint64 id, const QString &name) {
        return db::firstValue(tracking, QStringLiteral("monitor"), name,
                              db::Condition::equals(QStringLiteral("id"), id))
            .value_or(QVariant());
    }

    // The tracking window, shown, with the range panel still up.
    expenses::TrackingWindow *openWindow() {
        auto *w = registry->windowAs<expenses::TrackingWindow>(expenses::kTrackingWindowName);
        EXPECT_TRUE(w);
        w->show();
        return w;
    }

    // Works through the QAction, so a disabled action does nothing, just as for a user; click()
    // behaves the same way with a disabled button.
    void trigger(QWidget *window, const QString &action) {
        auto *a = child<QAction>(window, action);
        if (a) a->trigger();
    }
    void click(QWidget *window, const QString &button) {
        auto *b = child<QPushButton>(window, button);
        if (b) b->click();
    }

    // Declared first and therefore destroyed last, after everything that uses files in the copied
    // directory.
    vartash::testing::CopiedInstallation home;
    std::unique_ptr<db::InstallationSettings> settings;
    frame::Session session;
    TestClock clock;
    std::unique_ptr<ui::WindowRegistry> registry = std::make_unique<ui::WindowRegistry>();
    QSqlDatabase tracking;
    QSqlDatabase perYear;
};

} // namespace tracking_test
