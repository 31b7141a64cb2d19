#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <memory>
#include <vector>

namespace vartash::db {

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
    explicit Transaction(QSqlDatabase db, Begin begin = Begin::WhileBusy);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit(); // false with error() set when the commit failed (then it was rolled back)
    void rollback();
    QString error() const { return m_error; }

private:
    bool runSqlite(const QString &statement, QSqlError *failure);
    QSqlDatabase m_db;
    bool m_sqlite = false;
    bool m_active = false;
    QString m_error;
};

// A write over several databases (the per-year file and the contracts file, say) that keeps all of them or none.
// Every database's write transaction is begun, taking its write lock (BEGIN IMMEDIATE on SQLite), before anything
// is written; commit() commits them one after the other once every write has run, and leaving the scope without it
// rolls every one back. When one database stays busy through its busy wait, the locks already taken are let go
// and all of them are begun again under the write retry policy, so a workstation does not sit on one file's lock
// through the retries of another; past the last try error() is databaseBusyText() and no database was touched. They
// are begun in the order of their file names, so two workstations taking the same files never wait on each other in
// a circle. A connection named twice takes part once, an invalid one not at all.
//
// Each database still commits on its own: SQLite has no commit over two files (short of attaching one to the
// other), nor SQL Server over two connections. On SQLite every write lock is held from the begin, so no other
// writer can refuse a commit: a first database kept and a second refused is left to a disk error, or, in the
// rollback journal of a network share, to a reader that keeps the second file past every retry of its commit. On
// SQL Server a statement refused for a lock rolls every connection back; only a server fault refuses a commit.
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

private:
    bool beginAll();
    QList<QSqlDatabase> m_databases;
    std::vector<std::unique_ptr<Transaction>> m_begun;
    bool m_active = false;
    QString m_error;
};

} // namespace vartash::db
