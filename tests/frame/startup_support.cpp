/*
 * Gives the frame tests a disposable embedded installation and ways to arrange and inspect its
 * database. Construction copies the template, writes the edition id and registers the windows;
 * start() then runs the start-up sequence on the shared session and clock. The row helpers go
 * through db(), which works before start-up as well as after it, so a test can seed data first. A
 * failed expectation marks the running test as failed but mostly lets the helper carry on.
 */
#include "builtin_values.h"
#include "template_installation.h"
#include "startup_support.h"

#include "db/condition.h"
#include "db/connections.h"
#include "db/editions.h"
#include "db/installation.h"
#include "db/settings.h"
#include "frame/frame_windows.h"
#include "frame/signin/sign_in_rules.h"
#include "frame/startup/startup_sequence.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vartash::frame::testing {

namespace {
int g_environments = 0;
}

FrameEnvironment::FrameEnvironment(const QString &editionId) {
    // Qt keeps connection names in one process-wide table, so each environment needs its own
    // prefix: the first gets "frame1_1", the next "frame1_2".
    m_prefix = QStringLiteral("frame1_%1").arg(++g_environments);
    QString error;
    EXPECT_TRUE(m_home.copy(&error)) << error.toStdString();
    writeIdFile(editionId.toUtf8());
    session.installationDir = m_home.dir.path();
    session.settings = std::make_shared<db::InstallationSettings>(m_home.dir.path());
    clock.setPersian(1405, 4, 1);
    // The callback captures this, so the environment must stay at the same address for as long as
    // the registry can call it.
    registerFrameWindows(registry, session, clock, [this] { ++exitRequests; });
}

// Runs before the members are destroyed, so the side connection is dropped while m_home still
// exists.
FrameEnvironment::~FrameEnvironment() {
    if (!m_sideConnection.isEmpty()) QSqlDatabase::removeDatabase(m_sideConnection);
}

// A failed sequence also fails the test here; a test that expects failure calls runStartupSequence
// itself.
bool FrameEnvironment::start() {
    const StartupOutcome outcome = runStartupSequence(session, clock, m_prefix);
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    return outcome.ok;
}

// The bytes go in unchanged, with no line end added, because "vorn\r\n" does not match an edition.
void FrameEnvironment::writeIdFile(const QByteArray &text) const {
    writeFile(QDir(m_home.dir.path()).filePath(QStringLiteral("id.txt")), text);
}

// Creates missing parent folders and replaces existing content. The ASSERT leaves only this
// function, so the caller continues after a failed open.
void FrameEnvironment::writeFile(const QString &path, const QByteArray &text) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QSqlDatabase FrameEnvironment::db() const {
    // Once start-up has named its per-year connection, that one wins, even if a side connection
    // was opened earlier.
    if (!session.connections.perYear.isEmpty()) return QSqlDatabase::database(session.connections.perYear);
    // Before start-up: a connection of our own to the embedded per-year file.
    auto *self = const_cast<FrameEnvironment *>(this);
    if (self->m_sideConnection.isEmpty()) {
        // The name doubles as the "already opened" mark, so later calls reuse the connection.
        self->m_sideConnection = m_prefix + QStringLiteral("_side");
        const db::InstallationSettings settings(m_home.dir.path());
        QString error;
        const auto target =
            db::perYearTarget(db::findEdition(QStringLiteral("vorn")), settings, QStringLiteral("localhost"), &error);
        EXPECT_TRUE(target) << error.toStdString();
        EXPECT_TRUE(db::openConnection(self->m_sideConnection, *target, &error)) << error.toStdString();
    }
    return QSqlDatabase::database(m_sideConnection);
}

void FrameEnvironment::setFiscalYear(const QString &sal) const {
    QString error;
    // Only a negative result counts as failure; zero passes.
    EXPECT_GE(db::updateWhere(db(), QStringLiteral("masolin"), {{QStringLiteral("sal"), sal}}, db::Condition(), &error),
              0)
        << error.toStdString();
}

// The password is stored exactly as given, and the rights are stored as the texts "true" and
// "false".
void FrameEnvironment::addUser(const QString &name, const QString &password, const QString &acKardis,
                               const QString &insert, const QString &shahrstan) const {
    QString error;
    EXPECT_GE(db::insertRow(db(), QStringLiteral("user_pas"),
                            {{QStringLiteral("user name"), name},
                             {QStringLiteral("password"), password},
                             {QStringLiteral("insert"), insert},
                             {QStringLiteral("delet"), QStringLiteral("true")},
                             {QStringLiteral("read"), QStringLiteral("true")},
                             {QStringLiteral("all"), QStringLiteral("false")},
                             {QStringLiteral("ac_kardis"), acKardis},
                             {QStringLiteral("shahrstan"), shahrstan},
                             {QStringLiteral("vahed"), QStringLiteral("PMS")}},
                            &error),
              0)
        << error.toStdString();
}

// Returns the first matching row's value; a missing user and an empty value both give an empty
// string.
QString FrameEnvironment::userValue(const QString &name, const QString &column) const {
    db::Select select;
    select.table = QStringLiteral("user_pas");
    select.columns = {column};
    select.where = db::Condition::equals(QStringLiteral("user name"), name);
    QSqlQuery query(db());
    QString error;
    EXPECT_TRUE(select.exec(db(), query, &error)) << error.toStdString();
    return query.next() ? query.value(0).toString() : QString();
}

int FrameEnvironment::countRows(const QString &table, const QString &column, const QString &value) const {
    db::Select select;
    select.table = table;
    // Without a column the whole table is counted and value is ignored.
    if (!column.isEmpty()) select.where = db::Condition::equals(column, value);
    QSqlQuery query(db());
    QString error;
    EXPECT_TRUE(select.exec(db(), query, &error)) << error.toStdString();
    // Rows are stepped through because QSqlQuery::size() gives -1 on drivers that cannot report
    // it.
    int rows = 0;
    while (query.next()) ++rows;
    return rows;
}

void FrameEnvironment::addSessionRow(const QString &user, const QString &date) const {
    QString error;
    EXPECT_GE(db::insertRow(db(), QStringLiteral("user2"),
                            {{QStringLiteral("user"), user},
                             {QStringLiteral("date_sabt"), date},
                             {QStringLiteral("computer-name"), QStringLiteral("other-pc")}},
                            &error),
              0)
        << error.toStdString();
}

// Every status other than SignedIn becomes false, so the reason for a refusal is lost here.
bool FrameEnvironment::signInAs(const QString &name, const QString &password) {
    const SignInResult result = signIn(session, name, password, clock);
    return result.status == SignInStatus::SignedIn;
}

QString FrameEnvironment::adminName() const {
    return session.settings->plainSecret(db::Secret::AdminSignInName).value_or(QString());
}

QString FrameEnvironment::masterPassword() const {
    // The qualification matters: the bare name would find this method and recurse without end.
    return vartash::testing::masterPassword();
}

} // namespace vartash::frame::testing
