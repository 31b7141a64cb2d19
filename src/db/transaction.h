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
// retry, doubled before each further one. Each try waits up to the connection's busy timeout first, in short pauses
// of the program's own (its SQLite busy timeout is 0 while it takes a lock), so that nothing waits inside SQLite.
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
// Called while a write waits for another workstation's lock, once it has waited a second and each second after, on
// the thread that waits: the windows show their please-wait notice there. Empty, nothing is called.
void setOnLongWait(std::function<void()> call);
// How long a wait is before it is shown: a second; tests shorten it.
void setLongWaitMs(int ms);

// How long the program's SQLite connections wait for another workstation's lock (their busy timeout).
constexpr int kBusyTimeoutMs = 5000;

// One try at a lock that waits for nothing: taken, busy (another holds it), or refused for another cause.
enum class LockTry { Taken, Busy, Refused };
// Takes `count` locks in turn and never waits for one while another is held: take(i) tries lock i without waiting;
// when one is busy, every lock taken before it is let go (letGo(i), the last taken first) and all are tried again
// after a short pause, the pauses SQLite's own busy wait makes, until the busy lock has been waited for waitMs(i) in
// all. A wait that passes a second is shown (setOnLongWait), and each second after. Taken once every lock is held;
// else what the last try found, nothing held.
LockTry takeInTurn(int count, const std::function<LockTry(int)> &take, const std::function<void(int)> &letGo,
                   const std::function<int(int)> &waitMs);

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
    // How often the begin is tried while the database is busy: under the write retry policy, or once without
    // waiting at all (a database of a write over several, which waits for each lock itself, see takeInTurn).
    enum class Begin { WhileBusy, WithoutWaiting };
    explicit Transaction(QSqlDatabase db, Begin begin = Begin::WhileBusy);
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
// Every database's write lock is taken before anything is written; commit() keeps the write, leaving the scope
// without it undoes it. No lock is ever waited for while another is held: each is tried without waiting, and while
// one is busy every lock taken is let go and all are tried again after a short pause, each file waited for as long
// in all as its connection waits for a lock (takeInTurn), and that again under the write retry policy; past the last
// try error() is databaseBusyText() and no database was touched. A write over files a cut write has not finished is
// refused before anything is taken, with the words unfinishedRunOver gives. A connection named twice takes part once,
// an invalid one not at all.
//
// How the write is kept as one depends on the files:
// - SQLite files in a rollback journal (every shared folder): the write runs on ONE connection, the first one
//   named, with the other files attached to it, so SQLite commits it as one through its super-journal and its own
//   recovery of a hot journal finishes or undoes a write cut anywhere. Its lock is the write lock (BEGIN IMMEDIATE):
//   readers of other workstations read on while the write works, and wait only while the commit writes. A statement
//   for a database of the write runs on connection(db); table names are unique across the files, so SQLite finds
//   each in its own file unqualified.
// - SQLite files in write-ahead logging (or a database in memory): SQLite commits attached files one by one there,
//   so each file commits on its own connection, the rows the write changes are recorded and kept in a run journal
//   before the first commit (db/run_journal.h), and the next program that opens a database of the folder finishes a
//   write cut between its commits. A commit after the first that fails all the same (a disk error) keeps the
//   journal, and error() is the driver's message, never a text that says nothing was saved.
// - SQL Server: each connection commits on its own; a statement refused for a lock rolls every connection back, and
//   only a server fault refuses a commit.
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

    // The connection the write's statements for `db` run on: the one connection of attached files, else `db`.
    QSqlDatabase connection(const QSqlDatabase &db) const;
    // The same for the write open over `db` now, wherever it was begun (a window's save that writes a database of
    // its own besides the one it was handed); `db` itself when none is.
    static QSqlDatabase connectionWithin(const QSqlDatabase &db);

    // For tests: called between two commits, where a program may be cut (a test kills its process there).
    static void setBetweenCommits(std::function<void()> call);
    // For tests: called once the write's statements ran, as it comes to commit (a test reads beside it, or cuts it).
    static void setBeforeCommit(std::function<void()> call);

private:
    bool beginAll();
    bool attachAll();
    void detachAll();
    bool beginAttached();
    QList<QSqlDatabase> m_databases;
    bool m_severalFiles = false;  // more than one SQLite file
    bool m_oneConnection = false; // the files are attached to the first connection
    QStringList m_attached;       // the schema names of the files attached to the first connection
    std::vector<std::unique_ptr<Transaction>> m_begun;
    std::vector<std::unique_ptr<RunRecorder>> m_recorders;
    bool m_active = false;
    QString m_error;
};

} // namespace vartash::db
