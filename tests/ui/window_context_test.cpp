// The one window context hands each window the database of a role: the session's, or the caller's own in its place
// for the roles the caller gives, with the driver's message when a database cannot be opened.
#include "db/connections.h"
#include "db/installation.h"
#include "template_installation.h"
#include "ui/window_context.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

class WindowContextDatabases : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        installation = db::Installation::openOrCreate(dir.path(), &error);
        ASSERT_TRUE(installation) << error.toStdString();
        static int counter = 0;
        connections = std::make_unique<db::Connections>(installation->edition(), installation->settings(),
                                                        installation->serverNameText(), u"context%1"_s.arg(++counter));
        session.connections = [this] { return connections.get(); };
        own = QSqlDatabase::addDatabase(u"QSQLITE"_s, ownName);
        own.setDatabaseName(u":memory:"_s);
        ASSERT_TRUE(own.open());
    }
    void TearDown() override {
        own.close();
        own = QSqlDatabase();
        QSqlDatabase::removeDatabase(ownName);
        connections.reset();
    }

    QTemporaryDir dir;
    std::unique_ptr<db::Installation> installation;
    std::unique_ptr<db::Connections> connections;
    ui::WindowContext session;
    const QString ownName = u"context_own"_s;
    QSqlDatabase own;
};

TEST_F(WindowContextDatabases, OwnDatabasesStandForTheirRolesOnlyAndAreAskedAtEveryUse) {
    ui::WindowContext context = session;
    QSqlDatabase handed = own;
    context.databaseOverride = ui::ownDatabases({}, [&handed] { return handed; });

    EXPECT_EQ(context.contracts().connectionName(), ownName);
    // The roles not given are the session's.
    EXPECT_EQ(context.perYear().connectionName(), connections->connectionName(db::DatabaseRole::PerYear));
    EXPECT_TRUE(context.perYear().isOpen());
    EXPECT_EQ(context.tracking().connectionName(), connections->connectionName(db::DatabaseRole::Tracking));

    // A re-pointed database is what the next use gets.
    handed = QSqlDatabase();
    EXPECT_FALSE(context.contracts().isValid());
}

TEST_F(WindowContextDatabases, AnEarlierYearThatCannotBeOpenedCarriesTheDriversMessage) {
    QString error;
    const QSqlDatabase missing = session.earlierYear(u"71"_s, &error);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(error, connections->lastError());

    // Nothing to open without a session: an invalid database, and no message to show.
    error.clear();
    EXPECT_FALSE(ui::WindowContext{}.earlierYear(u"71"_s, &error).isValid());
    EXPECT_TRUE(error.isEmpty());
}

} // namespace
