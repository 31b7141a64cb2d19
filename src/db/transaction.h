#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vartash::db {

class RunRecorder;

// How a statement was refused for want of a lock: another workstation writes (SQLite busy), the server's lock
// timeout ran out, or the server chose this session as a deadlock victim.
enum class LockFailure { None, Busy, LockTimeout, Deadlock };
LockFailure lockFailureOf(const QSqlError &error);

// The program's own texts for those refusals: the user learns that nothing was saved and that saving again works.
QString databaseBusyText();
QString lockTimeoutText();
QString deadlockText();
// An error's text for the user: one of the texts above for a lock refusal, the driver's message otherwise.
QString sqlErrorText(const QSqlError &error);
// A report refused for want of a lock: it saved nothing, so the user is told that the report was not read, not the
// save texts above. reportFailureText gives it in place of any lock refusal (the program's texts or SQLite's own
// "database is locked") and leaves every other message as it is.
QString databaseBusyReportText();
QString reportFailureText(const QString &message);

// How often a write that could not get its lock is tried (the first time included) and the pause before the first
// retry, doubled before each further one. Each try waits the connection's busy timeout first.
struct WriteRetryPolicy {
    int attempts = 4;
    int backoffMs = 100;
    // Off, a SQLite transaction begins deferred and takes its write lock at its first write: only for measuring
    // what the immediate begin spares.
    bool lockAtBegin = true;
};
WriteRetryPolicy writeRetryPolicy();
void setWriteRetryPolicy(const WriteRetryPolicy &policy); // tests and the load benchmark
// Pauses before retry number `retry` (1 for the first retry).
void pauseBeforeRetry(int retry);
// Whether a whole write that failed with `message` is run once more: a deadlock victim's work was undone by the
// server, so it is run again once.
bool rerunsWrite(const QString &message, int runsMade);

// A write that changes several rows runs inside one of these: commit() keeps it, leaving the scope without commit
// rolls it back, so a failure leaves nothing half done. On SQLite the transaction takes the write lock as it
// begins (BEGIN IMMEDIATE): a write that reads first (unique keys, "last + 1" numbers) then waits its turn behind
// another workstation's write instead of being refused when it upgrades its lock. Beginning and committing are
// retried under the write retry policy while the database is busy; then error() is databaseBusyText().
class Transaction {
public:
    // How often the begin is tried while the database is busy: under the write retry policy, or once (a write over
    // several databases lets go of every lock it took and begins them all again itself).
    enum class Begin { WhileBusy, Once };
    // Which lock a SQLite transaction takes as it begins: the write lock, or (Exclusive) the whole file, so that no
    // reader of a rollback journal can keep its commit out.
    enum class Lock { Write, Exclusive };
    explicit Transaction(QSqlDatabase db, Begin begin = Begin::WhileBusy, Lock lock = Lock::Write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit(); // false with error() set when the commit failed (then it was rolled back)
    void rollback();
    QString error() const { return m_error; }
    QString driverError() const { return m_driverError; } // the driver's own message of the last failure

private:
    bool runSqlite(const QString &statement, QSqlError *failure);
    QSqlDatabase m_db;
    bool m_sqlite = false;
    bool m_active = false;
    QString m_error;
    QString m_driverError;
};

// A write over several databases (the per-year file and the contracts file, say) that keeps all of them or none.
// Every database's write transaction is begun before anything is written; commit() commits them one after the other
// once every write has run, and leaving the scope without it rolls every one back. When one database stays busy
// through its busy wait, the locks already taken are let go and all of them are begun again under the write retry
// policy, so a workstation does not sit on one file's lock through the retries of another; past the last try
// error() is databaseBusyText() and no database was touched. They are begun in the order of their file names, so two
// workstations taking the same files never wait on each other in a circle. A connection named twice takes part
// once, an invalid one not at all.
//
// Each database commits on its own (SQLite has no commit over two files of two connections, nor SQL Server over two
// connections), so nothing may refuse a later commit once the first is done, and a program cut between them leaves
// a journal that finishes the write:
// - Over several SQLite files each is begun EXCLUSIVE: in the rollback journal of a network share a reader keeps a
//   commit out, so readers are kept out from the begin, where a refusal still leaves every file as it was. In
//   write-ahead logging readers never keep a commit out, and the begin takes the write lock alone.
// - The rows the write changes in each file are recorded, and kept in a run journal before the first commit
//   (db/run_journal.h); the journal goes once the last file committed. The next program that opens a database of
//   that folder finds a journal left by a write cut between its commits and writes the rest.
// - A commit after the first that fails all the same (a disk error) keeps the journal, and error() is the driver's
//   message, never a text that says nothing was saved.
// On SQL Server a statement refused for a lock rolls every connection back; only a server fault refuses a commit.
class TransactionOverDatabases {
public:
    explicit TransactionOverDatabases(const QList<QSqlDatabase> &databases);
    ~TransactionOverDatabases();
    TransactionOverDatabases(const TransactionOverDatabases &) = delete;
    TransactionOverDatabases &operator=(const TransactionOverDatabases &) = delete;

    bool isActive() const { return m_active; }
    bool commit(); // false with error() set when a commit failed (the databases not yet committed are rolled back)
    void rollback();
    QString error() const { return m_error; }

    // For tests: called between two commits, where a program may be cut (a test kills its process there).
    static void setBetweenCommits(std::function<void()> call);

private:
    bool beginAll();
    QList<QSqlDatabase> m_databases;
    bool m_severalFiles = false; // more than one SQLite file
    std::vector<std::unique_ptr<Transaction>> m_begun;
    std::vector<std::unique_ptr<RunRecorder>> m_recorders;
    bool m_active = false;
    QString m_error;
};

} // namespace vartash::db
