// Several workstations on one database: writes wait their turn for the write lock, say in Persian when they could not
// get it, new rows keep their fields while another workstation holds the file, and the SQL Server forms that keep
// sessions from waiting for ever or taking a number twice.
#include "db_fixture.h"

#include "db/condition.h"
#include "db/record_cursor.h"
#include "db/server_session.h"
#include "db/transaction.h"
#include "write_lock_holder.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace vartash::db;
using vartash::testing::WriteLockHolder;
using namespace std::chrono_literals;

namespace {

QString journalMode(const QSqlDatabase &db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next() ? q.value(0).toString() : QString();
}

class WriteLock : public EmbeddedInstallation {
protected:
    void SetUp() override {
        EmbeddedInstallation::SetUp();
        saved = writeRetryPolicy();
        setWriteRetryPolicy({3, 10});
        file = perYear.databaseName();
    }
    void TearDown() override {
        setWriteRetryPolicy(saved);
        EmbeddedInstallation::TearDown();
    }
    void setBusyTimeout(const QSqlDatabase &db, int ms) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms)));
    }
    qint64 cities() { return countRows(perYear, QStringLiteral("shahr"), Condition()); }

    WriteRetryPolicy saved;
    QString file;
};

} // namespace

TEST_F(WriteLock, aWriteThatReadsFirstWaitsForAnotherWorkstationsWriteThenCommits) {
    const qint64 before = cities();
    {
        WriteLockHolder other(file, 10s);
        ASSERT_TRUE(other.held());
        const vartash::testing::LetGoOnceWaitedFor letGo(other);
        Transaction tx(perYear);
        ASSERT_TRUE(tx.isActive()) << tx.error().toStdString();
        EXPECT_TRUE(other.lettingGo()); // it waited for the other write instead of being refused
        // The read and the write that follows it in one transaction: no lock upgrade can be refused now.
        const qint64 next = largestNumber(perYear, QStringLiteral("shahr"), QStringLiteral("Cod")).value_or(0) + 1;
        ASSERT_GE(insertRow(perYear, QStringLiteral("shahr"),
                            {{QStringLiteral("Cod"), next}, {QStringLiteral("Shahr"), QStringLiteral("مهاباد")}}),
                  0);
        ASSERT_TRUE(tx.commit()) << tx.error().toStdString();
    }
    EXPECT_EQ(cities(), before + 1);
}

TEST_F(WriteLock, aLockHeldPastEveryRetryFailsWithTheProgramsOwnTextAndWritesNothing) {
    setBusyTimeout(perYear, 20);
    const qint64 before = cities();
    {
        WriteLockHolder other(file, 10s);
        ASSERT_TRUE(other.held());
        Transaction tx(perYear);
        EXPECT_FALSE(tx.isActive());
        EXPECT_EQ(tx.error(), databaseBusyText());
        // A single statement outside a transaction says the same, not the driver's English.
        QString error;
        EXPECT_LT(insertRow(perYear, QStringLiteral("shahr"), {{QStringLiteral("Cod"), 999}}, &error), 0);
        EXPECT_EQ(error, databaseBusyText());
    }
    EXPECT_EQ(cities(), before);
}

TEST_F(WriteLock, aNewRowKeepsItsFieldsWhileAnotherWorkstationHoldsTheFile) {
    // Rollback journal, so that a held lock keeps readers (and a schema read) out too.
    ASSERT_TRUE(ensureJournalMode(perYear, JournalMode::RollbackJournal, nullptr));
    setBusyTimeout(perYear, 20);
    RecordCursor cursor(perYear, QStringLiteral("shahr"));
    ASSERT_TRUE(cursor.open());
    const QStringList fields = cursor.fieldNames();

    QSqlDatabase fresh = QSqlDatabase::cloneDatabase(perYear, QStringLiteral("fresh_workstation"));
    {
        ASSERT_TRUE(fresh.open());
        setBusyTimeout(fresh, 20);
        WriteLockHolder other(file, 10s, /*exclusive=*/true);
        ASSERT_TRUE(other.held());

        ASSERT_TRUE(cursor.append()) << cursor.lastError().toStdString();
        EXPECT_EQ(cursor.record().count(), fields.size());
        EXPECT_TRUE(cursor.setValue(QStringLiteral("Shahr"), QStringLiteral("بوكان")));
        EXPECT_TRUE(cursor.setValue(QStringLiteral("Cod"), 77));
        EXPECT_FALSE(cursor.post());
        EXPECT_EQ(cursor.lastError(), databaseBusyText());
        EXPECT_EQ(cursor.state(), RecordCursor::State::Insert); // the typed values stay
        EXPECT_EQ(cursor.text(QStringLiteral("Shahr")), QStringLiteral("بوكان"));

        // A cursor that must read the table's fields now fails and says why; it never shows an empty row.
        RecordCursor blocked(fresh, QStringLiteral("shahr"));
        EXPECT_FALSE(blocked.open());
        EXPECT_TRUE(blocked.lastError().contains(databaseBusyText())) << blocked.lastError().toStdString();
        EXPECT_FALSE(blocked.append());
        EXPECT_EQ(blocked.state(), RecordCursor::State::Inactive);
    }
    fresh.close();
    fresh = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fresh_workstation"));
    // Once the other workstation lets go, the same typed row is saved.
    ASSERT_TRUE(cursor.post()) << cursor.lastError().toStdString();
    EXPECT_EQ(countRows(perYear, QStringLiteral("shahr"), Condition::equals(QStringLiteral("Cod"), 77)), 1);
}

// A post outside any transaction (one row in autocommit) waits its turn behind another workstation's write, as a
// transaction's begin does, instead of failing after one busy wait.
TEST_F(WriteLock, aBarePostWaitsItsTurnLikeATransaction) {
    setBusyTimeout(perYear, 20);
    setWriteRetryPolicy({.attempts = 6, .backoffMs = 50});
    RecordCursor cursor(perYear, QStringLiteral("shahr"));
    ASSERT_TRUE(cursor.open()) << cursor.lastError().toStdString();
    ASSERT_TRUE(cursor.append());
    EXPECT_TRUE(cursor.setValue(QStringLiteral("Cod"), 78));
    EXPECT_TRUE(cursor.setValue(QStringLiteral("Shahr"), QStringLiteral("سقز")));
    {
        WriteLockHolder other(file, 300ms);
        ASSERT_TRUE(other.held());
        EXPECT_TRUE(cursor.post()) << cursor.lastError().toStdString();
    }
    EXPECT_EQ(countRows(perYear, QStringLiteral("shahr"), Condition::equals(QStringLiteral("Cod"), 78)), 1);
}

// A report refused for want of a lock says that the report was not read; the save texts stay with the saves, and
// every other message is left as it is.
TEST(LockFailures, aReportRefusedForALockGetsTheReportText) {
    for (const QString &refusal : {databaseBusyText(), lockTimeoutText(), deadlockText(),
                                   QStringLiteral("database is locked Unable to fetch row")})
        EXPECT_EQ(reportFailureText(refusal), databaseBusyReportText()) << refusal.toStdString();
    EXPECT_FALSE(databaseBusyReportText().contains(QStringLiteral("ذخيره نشد")));
    EXPECT_EQ(reportFailureText(QStringLiteral("no such table: x")), QStringLiteral("no such table: x"));
}

TEST(LockFailures, nativeCodesOfBothEnginesAreToldApart) {
    const struct {
        const char *code;
        LockFailure failure;
    } cases[] = {
        {"5", LockFailure::Busy},
        {"517", LockFailure::Busy}, // SQLite busy, busy snapshot
        {"1205", LockFailure::Deadlock},
        {"S1000;1205", LockFailure::Deadlock}, // SQL Server deadlock victim
        {"1222", LockFailure::LockTimeout},    // SQL Server lock timeout
        {"19", LockFailure::None},
        {"2627", LockFailure::None}, // unique key refusals
        {"", LockFailure::None},
    };
    for (const auto &c : cases) {
        const QSqlError error(QStringLiteral("driver"), QStringLiteral("database"), QSqlError::StatementError,
                              QString::fromLatin1(c.code));
        EXPECT_EQ(lockFailureOf(error), c.failure) << c.code;
        EXPECT_EQ(sqlErrorText(error) == error.text(), c.failure == LockFailure::None) << c.code;
    }
    EXPECT_TRUE(rerunsWrite(deadlockText(), 1));
    EXPECT_FALSE(rerunsWrite(deadlockText(), 2)); // a deadlock victim is run once more, not again and again
    EXPECT_FALSE(rerunsWrite(databaseBusyText(), 1));
}

TEST(ServerSession, lockTimeoutSnapshotCheckAndUpdateLockStatements) {
    EXPECT_EQ(serverSessionStatements(), QStringList{QStringLiteral("SET LOCK_TIMEOUT 10000")});
    EXPECT_EQ(snapshotIsolationStateSql(),
              QStringLiteral("SELECT snapshot_isolation_state FROM sys.databases WHERE database_id = DB_ID()"));
    EXPECT_EQ(allowSnapshotIsolationSql(), QStringLiteral("ALTER DATABASE CURRENT SET ALLOW_SNAPSHOT_ISOLATION ON"));
    EXPECT_TRUE(snapshotIsolationAdviceText().endsWith(allowSnapshotIsolationSql()));

    const Condition scope = Condition::equals(QStringLiteral("shomare"), QStringLiteral("12"));
    const QString server =
        largestNumberSql(Dialect::SqlServer, QStringLiteral("monitor"), QStringLiteral("radif"), scope);
    EXPECT_TRUE(server.startsWith(QStringLiteral("SELECT [radif] FROM [monitor] WITH (UPDLOCK, HOLDLOCK) WHERE ")))
        << server.toStdString();
    EXPECT_EQ(largestNumberSql(Dialect::Sqlite, QStringLiteral("monitor"), QStringLiteral("radif"), Condition()),
              QStringLiteral("SELECT \"radif\" FROM \"monitor\""));
}

TEST(JournalMode, networkSharesKeepTheRollbackJournal) {
    for (const char *network : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "fuse.sshfs"})
        EXPECT_TRUE(isNetworkFileSystem(network)) << network;
    for (const char *local : {"ext4", "xfs", "btrfs", "tmpfs", "overlay", "zfs", ""})
        EXPECT_FALSE(isNetworkFileSystem(local)) << local;
}

TEST_F(WriteLock, aLocalInstallationWritesAheadAndTheModeCanBeTurnedBack) {
    EXPECT_EQ(journalMode(perYear), QStringLiteral("wal"));
    EXPECT_EQ(journalModeFor(dir.path()), JournalMode::WriteAheadLog);
    ASSERT_TRUE(ensureJournalMode(perYear, JournalMode::RollbackJournal, nullptr));
    EXPECT_EQ(journalMode(perYear), QStringLiteral("delete"));
    ASSERT_TRUE(ensureJournalMode(perYear, JournalMode::WriteAheadLog, nullptr));
    EXPECT_EQ(journalMode(perYear), QStringLiteral("wal"));
}
