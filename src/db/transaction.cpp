#include "db/transaction.h"

#include "db/dialect.h"
#include "db/run_journal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <array>

namespace vartash::db {

namespace {

WriteRetryPolicy &policy() {
    static WriteRetryPolicy p;
    return p;
}

// SQLite's busy result; its extended forms (SQLITE_BUSY_SNAPSHOT ...) keep it in their low byte.
constexpr int kSqliteBusy = 5;
// SQL Server's error numbers.
constexpr int kServerDeadlock = 1205;
constexpr int kServerLockTimeout = 1222;

} // namespace

LockFailure lockFailureOf(const QSqlError &error) {
    if (error.type() == QSqlError::NoError) return LockFailure::None;
    // ODBC may hand several native codes over, separated by ";".
    const QStringList codes = error.nativeErrorCode().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &text : codes) {
        bool ok = false;
        const int code = text.trimmed().toInt(&ok);
        if (!ok) continue;
        if (code == kServerDeadlock) return LockFailure::Deadlock;
        if (code == kServerLockTimeout) return LockFailure::LockTimeout;
        if ((code & 0xff) == kSqliteBusy) return LockFailure::Busy;
    }
    return LockFailure::None;
}

QString databaseBusyText() {
    return QStringLiteral("پايگاه داده در اين لحظه در حال ثبت اطلاعات كاربر ديگري است و اطلاعات ذخيره نشد.\n"
                          "اطلاعات وارد شده روي صفحه باقي است؛ لطفا چند لحظه بعد دوباره ذخيره كنيد");
}

QString lockTimeoutText() {
    return QStringLiteral("اطلاعات مورد نياز در اختيار كاربر ديگري است و زمان انتظار به پايان رسيد؛ اطلاعات ذخيره "
                          "نشد.\nاطلاعات وارد شده روي صفحه باقي است؛ لطفا چند لحظه بعد دوباره ذخيره كنيد");
}

QString deadlockText() {
    return QStringLiteral("ثبت اين اطلاعات با ثبت كاربر ديگري تداخل داشت و اطلاعات ذخيره نشد.\n"
                          "اطلاعات وارد شده روي صفحه باقي است؛ لطفا دوباره ذخيره كنيد");
}

QString sqlErrorText(const QSqlError &error) {
    switch (lockFailureOf(error)) {
    case LockFailure::Busy:
        return databaseBusyText();
    case LockFailure::LockTimeout:
        return lockTimeoutText();
    case LockFailure::Deadlock:
        return deadlockText();
    case LockFailure::None:
        break;
    }
    return error.text();
}

QString databaseBusyReportText() {
    return QStringLiteral("پايگاه داده در اين لحظه در حال ثبت اطلاعات كاربر ديگري است و اطلاعات گزارش خوانده نشد.\n"
                          "چيزي تغيير نكرد؛ لطفا چند لحظه بعد گزارش را دوباره بگيريد");
}

QString reportFailureText(const QString &message) {
    for (const QString &lockText : {databaseBusyText(), lockTimeoutText(), deadlockText()})
        if (message.contains(lockText)) return databaseBusyReportText();
    // SQLite's own text for SQLITE_BUSY, from a report that read through the driver directly.
    if (message.contains(QLatin1String("database is locked"))) return databaseBusyReportText();
    return message;
}

WriteRetryPolicy writeRetryPolicy() {
    return policy();
}

void setWriteRetryPolicy(const WriteRetryPolicy &p) {
    policy() = p;
}

void pauseBeforeRetry(int retry) {
    const int shift = qBound(0, retry - 1, 10);
    QThread::msleep(static_cast<unsigned long>(policy().backoffMs) << shift);
}

bool rerunsWrite(const QString &message, int runsMade) {
    return message == deadlockText() && runsMade < 2;
}

namespace {

std::function<void()> &longWaitCall() {
    static std::function<void()> call;
    return call;
}

int &longWaitMs() {
    static int ms = 1000;
    return ms;
}

// The connection's busy timeout in milliseconds (the wait for another's lock), 0 when it cannot be read.
int busyTimeoutOf(const QSqlDatabase &db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next() ? q.value(0).toInt() : 0;
}

void setBusyTimeout(const QSqlDatabase &db, int ms) {
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(0, ms)));
}

// Runs a statement that takes locks (a begin, a commit) on a SQLite connection whose busy timeout is 0, again after
// short pauses while the database is busy, for `waitMs` at most (see takeInTurn), so that nothing of ours sits in
// SQLite while it waits. False with *failure set (its last refusal) when it failed or the time ran out.
bool runPolling(const QSqlDatabase &db, const QString &statement, int waitMs, QSqlError *failure) {
    const auto run = [&](int) {
        QSqlQuery q(db);
        if (q.exec(statement)) return LockTry::Taken;
        *failure = q.lastError();
        return lockFailureOf(*failure) == LockFailure::Busy ? LockTry::Busy : LockTry::Refused;
    };
    return takeInTurn(
               1, run, [](int) {}, [waitMs](int) { return waitMs; }) == LockTry::Taken;
}

// Runs the lock-taking statement under the write retry policy (`attempts` tries in all, the policy's when 0), each
// try waiting up to `waitMs` without holding anything of ours in SQLite's wait; false with *error (the program's
// text) and *driverError set.
bool runWhileBusy(const QSqlDatabase &db, const QString &statement, int waitMs, QString *error, int attempts = 0,
                  QString *driverError = nullptr) {
    if (attempts < 1) attempts = qMax(1, policy().attempts);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1) pauseBeforeRetry(attempt - 1);
        QSqlError failure;
        if (runPolling(db, statement, waitMs, &failure)) return true;
        *error = sqlErrorText(failure);
        if (driverError) *driverError = failure.text();
        if (lockFailureOf(failure) != LockFailure::Busy) return false;
    }
    return false;
}

// Sets a SQLite connection's busy timeout to 0 while it lives, so that the program waits in its own pauses (see
// runPolling), and gives the connection its own back after.
class OwnBusyWait {
public:
    explicit OwnBusyWait(QSqlDatabase db) : m_db(std::move(db)), m_ms(busyTimeoutOf(m_db)) { setBusyTimeout(m_db, 0); }
    ~OwnBusyWait() { setBusyTimeout(m_db, m_ms); }
    OwnBusyWait(const OwnBusyWait &) = delete;
    OwnBusyWait &operator=(const OwnBusyWait &) = delete;
    int ms() const { return m_ms; }

private:
    QSqlDatabase m_db;
    int m_ms;
};

} // namespace

LockTry takeInTurn(int count, const std::function<LockTry(int)> &take, const std::function<void(int)> &letGo,
                   const std::function<int(int)> &waitMs) {
    static constexpr std::array<int, 12> kPauses = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    QElapsedTimer clock;
    clock.start();
    qint64 toldAt = 0, lookedAt = 0;
    // How long each lock has been waited for: the time since the last look goes to the lock found busy.
    std::vector<qint64> waited(std::size_t(qMax(0, count)), 0);
    for (std::size_t pause = 0;; pause = std::min(pause + 1, kPauses.size() - 1)) {
        int busy = 0;
        LockTry found = LockTry::Taken;
        for (; busy < count && (found = take(busy)) == LockTry::Taken; ++busy) {}
        if (found == LockTry::Taken) return found;
        for (int i = busy - 1; i >= 0; --i) letGo(i);
        if (found != LockTry::Busy) return found;
        const qint64 now = clock.elapsed();
        waited[std::size_t(busy)] += now - lookedAt;
        lookedAt = now;
        const qint64 left = waitMs(busy) - waited[std::size_t(busy)];
        if (left <= 0) return found;
        if (now - toldAt >= longWaitMs() && longWaitCall()) {
            toldAt = now;
            longWaitCall()();
        }
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kPauses[pause], left)));
    }
}

void setOnLongWait(std::function<void()> call) {
    longWaitCall() = std::move(call);
}

void setLongWaitMs(int ms) {
    longWaitMs() = ms;
}

Transaction::Transaction(QSqlDatabase db, Begin begin) : m_db(std::move(db)) {
    m_sqlite = dialectOf(m_db) == Dialect::Sqlite && policy().lockAtBegin;
    if (!m_sqlite) {
        // SQL Server takes its locks statement by statement ("last + 1" reads ask for an update lock themselves);
        // the measuring mode begins as the driver does.
        m_active = m_db.transaction();
        if (!m_active) m_error = sqlErrorText(m_db.lastError());
        return;
    }
    // The driver's own transaction() begins a deferred transaction, which a later write may find it cannot upgrade.
    const OwnBusyWait wait(m_db);
    m_active = runWhileBusy(m_db, QStringLiteral("BEGIN IMMEDIATE"), begin == Begin::WithoutWaiting ? 0 : wait.ms(),
                            &m_error, begin == Begin::WhileBusy ? 0 : 1, &m_driverError);
}

Transaction::~Transaction() {
    if (m_active) rollback();
}

bool Transaction::runSqlite(const QString &statement, QSqlError *failure) {
    QSqlQuery q(m_db);
    if (q.exec(statement)) return true;
    if (failure) *failure = q.lastError();
    return false;
}

bool Transaction::commit() {
    if (!m_active) return false;
    if (!m_sqlite) {
        m_active = false;
        if (!m_db.commit()) {
            m_error = sqlErrorText(m_db.lastError());
            m_driverError = m_db.lastError().text();
            m_db.rollback();
            return false;
        }
        return true;
    }
    // A commit refused as busy (readers still on the file) leaves the transaction open, so it can be tried again.
    const OwnBusyWait wait(m_db);
    if (runWhileBusy(m_db, QStringLiteral("COMMIT"), wait.ms(), &m_error, 0, &m_driverError)) {
        m_active = false;
        return true;
    }
    rollback();
    return false;
}

void Transaction::rollback() {
    if (!m_active) return;
    m_active = false;
    if (m_sqlite)
        runSqlite(QStringLiteral("ROLLBACK"), nullptr);
    else
        m_db.rollback();
}

namespace {

std::function<void()> &betweenCommits() {
    static std::function<void()> call;
    return call;
}

} // namespace

void TransactionOverDatabases::setBetweenCommits(std::function<void()> call) {
    betweenCommits() = std::move(call);
}

namespace {

std::function<void()> &beforeCommit() {
    static std::function<void()> call;
    return call;
}

} // namespace

void TransactionOverDatabases::setBeforeCommit(std::function<void()> call) {
    beforeCommit() = std::move(call);
}

namespace {

// The write over several databases open now on this thread, for connectionWithin.
thread_local QList<const TransactionOverDatabases *> openWrites;

// The file of a SQLite connection's main database; empty for one in memory or a temporary one.
QString fileOf(const QSqlDatabase &db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA database_list"))) return {};
    while (q.next())
        if (q.value(1).toString() == QLatin1String("main")) return q.value(2).toString();
    return {};
}

// Whether SQLite commits the file with others attached as one (through a super-journal): a file on disk kept in a
// rollback journal SQLite writes to disk. Write-ahead logging, a journal in memory or none commit each file alone.
bool commitsAsOneWithOthers(const QSqlDatabase &db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next()) return false;
    const QString mode = q.value(0).toString().toLower();
    return mode == QLatin1String("delete") || mode == QLatin1String("truncate") || mode == QLatin1String("persist");
}

// The schema names the program attaches files under: its own, so a name it finds left is its own too.
const QString kAttachedPrefix = QStringLiteral("vartash_run_");

} // namespace

TransactionOverDatabases::TransactionOverDatabases(const QList<QSqlDatabase> &databases) {
    QStringList names;
    for (const QSqlDatabase &db : databases) {
        if (!db.isValid() || names.contains(db.connectionName())) continue;
        names << db.connectionName();
        m_databases << db;
    }
    m_severalFiles =
        m_databases.size() > 1 && std::all_of(m_databases.cbegin(), m_databases.cend(),
                                              [](const QSqlDatabase &db) { return dialectOf(db) == Dialect::Sqlite; });
    if (m_severalFiles) {
        QStringList files;
        bool asOne = true;
        for (const QSqlDatabase &db : std::as_const(m_databases)) {
            const QString file = fileOf(db);
            asOne = asOne && !file.isEmpty() && commitsAsOneWithOthers(db);
            if (!file.isEmpty()) files << file;
        }
        // A cut write over any of these files is finished first: a new one would write over what it left.
        m_error = unfinishedRunOver(files);
        if (!m_error.isEmpty()) return;
        if (asOne && policy().lockAtBegin) {
            m_oneConnection = true;
            if (attachAll()) m_active = beginAttached();
            if (!m_active)
                detachAll();
            else
                openWrites << this;
            return;
        }
    }
    // Apart, the files are begun in the order of their names.
    std::stable_sort(m_databases.begin(), m_databases.end(),
                     [](const QSqlDatabase &a, const QSqlDatabase &b) { return a.databaseName() < b.databaseName(); });
    const int attempts = qMax(1, policy().attempts);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1) pauseBeforeRetry(attempt - 1);
        if (beginAll() || m_error != databaseBusyText()) break;
    }
    if (m_active && m_severalFiles)
        for (const QSqlDatabase &db : std::as_const(m_databases))
            // The first file to commit keeps only what tells whether its commit was made; the later ones keep
            // what they change, to be written in after a cut.
            m_recorders.push_back(std::make_unique<RunRecorder>(db, m_recorders.empty() ? RunRecorder::Commits::First
                                                                                        : RunRecorder::Commits::Later));
    if (m_active) openWrites << this;
}

TransactionOverDatabases::~TransactionOverDatabases() {
    rollback();
}

QSqlDatabase TransactionOverDatabases::connection(const QSqlDatabase &db) const {
    if (!m_oneConnection) return db;
    for (const QSqlDatabase &own : m_databases)
        if (own.connectionName() == db.connectionName()) return m_databases.first();
    return db;
}

QSqlDatabase TransactionOverDatabases::connectionWithin(const QSqlDatabase &db) {
    // The latest write first: it is the one running now.
    for (auto write = openWrites.crbegin(); write != openWrites.crend(); ++write)
        for (const QSqlDatabase &own : (*write)->m_databases)
            if (own.connectionName() == db.connectionName()) return (*write)->connection(db);
    return db;
}

bool TransactionOverDatabases::attachAll() {
    const QSqlDatabase host = m_databases.first();
    // A name left attached by an earlier write that could not let go of it is let go first, and a name still in use
    // is not taken again.
    QStringList inUse;
    {
        QStringList left;
        QSqlQuery list(host);
        if (list.exec(QStringLiteral("PRAGMA database_list")))
            while (list.next())
                if (list.value(1).toString().startsWith(kAttachedPrefix)) left << list.value(1).toString();
        list.finish();
        for (const QString &name : std::as_const(left))
            if (!QSqlQuery(host).exec(QStringLiteral("DETACH DATABASE ") + name)) inUse << name;
    }
    QStringList files{fileOf(host)};
    int number = 0;
    for (qsizetype i = 1; i < m_databases.size(); ++i) {
        // A file named by two connections is written once.
        const QString file = fileOf(m_databases.at(i));
        if (files.contains(file)) continue;
        files << file;
        QString name;
        do name = kAttachedPrefix + QString::number(++number);
        while (inUse.contains(name));
        QSqlQuery attach(host);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + name);
        attach.addBindValue(file);
        if (!attach.exec()) {
            m_error = sqlErrorText(attach.lastError());
            return false;
        }
        m_attached << name;
        // The file keeps the page cache its own connection has.
        QSqlQuery cache(m_databases.at(i));
        if (cache.exec(QStringLiteral("PRAGMA cache_size")) && cache.next())
            QSqlQuery(host).exec(
                QStringLiteral("PRAGMA %1.cache_size = %2").arg(name).arg(cache.value(0).toLongLong()));
    }
    return true;
}

void TransactionOverDatabases::detachAll() {
    if (m_attached.isEmpty()) return;
    const QSqlDatabase host = m_databases.first();
    for (const QString &name : std::as_const(m_attached)) {
        QSqlQuery detach(host);
        // Still in use (a statement left open): the next write over the connection lets go of it.
        if (!detach.exec(QStringLiteral("DETACH DATABASE ") + name))
            qWarning("%s: %s", qPrintable(name), qPrintable(detach.lastError().text()));
    }
    m_attached.clear();
}

bool TransactionOverDatabases::beginAttached() {
    // One BEGIN IMMEDIATE takes the write lock of every attached file, one after the other. SQLite's busy wait would
    // wait for a later file while holding the earlier ones; with the busy timeout 0 a busy file lets go of all of
    // them at once, and the begin is tried again after a pause, as long as the connection would have waited.
    const QSqlDatabase host = m_databases.first();
    const OwnBusyWait wait(host);
    if (runWhileBusy(host, QStringLiteral("BEGIN IMMEDIATE"), wait.ms(), &m_error)) {
        m_error.clear();
        return true;
    }
    return false;
}

bool TransactionOverDatabases::beginAll() {
    // Every file waits as its connection waits for a lock; none while another is held.
    std::vector<int> waitMs;
    for (const QSqlDatabase &db : std::as_const(m_databases))
        waitMs.push_back(dialectOf(db) == Dialect::Sqlite ? busyTimeoutOf(db) : 0);
    const auto begin = [&](int i) {
        auto transaction = std::make_unique<Transaction>(m_databases.at(i), Transaction::Begin::WithoutWaiting);
        if (!transaction->isActive()) {
            m_error = transaction->error();
            return m_error == databaseBusyText() ? LockTry::Busy : LockTry::Refused;
        }
        m_begun.push_back(std::move(transaction));
        return LockTry::Taken;
    };
    const auto letGo = [&](int) {
        m_begun.back()->rollback();
        m_begun.pop_back();
    };
    if (takeInTurn(int(m_databases.size()), begin, letGo, [&](int i) { return waitMs.at(std::size_t(i)); }) !=
        LockTry::Taken)
        return false;
    m_error.clear();
    m_active = true;
    return true;
}

bool TransactionOverDatabases::commit() {
    if (!m_active) return false;
    if (beforeCommit()) beforeCommit()();
    if (m_oneConnection) {
        // One commit over every file: SQLite's super-journal makes it one.
        const QSqlDatabase host = m_databases.first();
        const OwnBusyWait wait(host);
        QString driverError;
        if (!runWhileBusy(host, QStringLiteral("COMMIT"), wait.ms(), &m_error, 1, &driverError)) {
            rollback();
            return false;
        }
        m_active = false;
        openWrites.removeAll(this);
        detachAll();
        return true;
    }
    // A write that changed more than one file is kept in the run journal before the first of them commits.
    QString journal;
    QList<const RunRecorder *> recorded;
    bool journalled = true;
    for (const std::unique_ptr<RunRecorder> &recorder : m_recorders) {
        // A database in memory outlives no cut.
        if (recorder->inMemory()) continue;
        journalled = journalled && recorder->records();
        recorded << recorder.get();
    }
    const auto changed =
        std::count_if(recorded.cbegin(), recorded.cend(), [](const RunRecorder *r) { return r->changedAnything(); });
    if (journalled && changed > 1 && !writeRunJournal(recorded, &journal, &m_error)) {
        rollback();
        return false;
    }
    m_recorders.clear();
    for (std::size_t i = 0; i < m_begun.size(); ++i) {
        if (i > 0 && betweenCommits()) betweenCommits()();
        if (!m_begun[i]->commit()) {
            m_error = i == 0 ? m_begun[i]->error() : m_begun[i]->driverError();
            rollback();
            if (i == 0) {
                if (!journal.isEmpty()) QFile::remove(journal);
                return false;
            }
            // Once a file committed, the write is finished from its journal at once where it can be; else the
            // journal stays for the next start, and the message says what was saved and why the rest was not.
            QString told;
            if (!journal.isEmpty() && finishCutRun(journal, &told)) {
                m_error.clear();
                return true;
            }
            if (!told.isEmpty()) m_error = told;
            return false;
        }
    }
    if (!journal.isEmpty()) QFile::remove(journal);
    m_begun.clear();
    m_active = false;
    openWrites.removeAll(this);
    return true;
}

void TransactionOverDatabases::rollback() {
    openWrites.removeAll(this);
    m_recorders.clear();
    if (m_oneConnection) {
        if (m_active) QSqlQuery(m_databases.first()).exec(QStringLiteral("ROLLBACK"));
        m_active = false;
        detachAll();
        return;
    }
    // Last begun, first let go.
    while (!m_begun.empty()) {
        m_begun.back()->rollback();
        m_begun.pop_back();
    }
    m_active = false;
}

} // namespace vartash::db
