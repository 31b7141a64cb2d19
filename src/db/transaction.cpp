#include "db/transaction.h"

#include "db/dialect.h"
#include "db/run_journal.h"

#include <QFile>

#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <algorithm>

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

// Runs the statement, again after a pause while the database is busy (`attempts` times in all, the policy's by
// default); false with *error set.
bool runWhileBusy(const QSqlDatabase &db, const QString &statement, QString *error, int attempts = 0,
                  QString *driverError = nullptr) {
    if (attempts < 1) attempts = qMax(1, policy().attempts);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1) pauseBeforeRetry(attempt - 1);
        QSqlQuery q(db);
        if (q.exec(statement)) return true;
        *error = sqlErrorText(q.lastError());
        if (driverError) *driverError = q.lastError().text();
        if (lockFailureOf(q.lastError()) != LockFailure::Busy) return false;
    }
    return false;
}

} // namespace

Transaction::Transaction(QSqlDatabase db, Begin begin, Lock lock) : m_db(std::move(db)) {
    m_sqlite = dialectOf(m_db) == Dialect::Sqlite && policy().lockAtBegin;
    if (!m_sqlite) {
        // SQL Server takes its locks statement by statement ("last + 1" reads ask for an update lock themselves);
        // the measuring mode begins as the driver does.
        m_active = m_db.transaction();
        if (!m_active) m_error = sqlErrorText(m_db.lastError());
        return;
    }
    // The driver's own transaction() begins a deferred transaction, which a later write may find it cannot upgrade.
    m_active = runWhileBusy(
        m_db, lock == Lock::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"), &m_error,
        begin == Begin::Once ? 1 : 0, &m_driverError);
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
    if (runWhileBusy(m_db, QStringLiteral("COMMIT"), &m_error, 0, &m_driverError)) {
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

TransactionOverDatabases::TransactionOverDatabases(const QList<QSqlDatabase> &databases) {
    QStringList names;
    for (const QSqlDatabase &db : databases) {
        if (!db.isValid() || names.contains(db.connectionName())) continue;
        names << db.connectionName();
        m_databases << db;
    }
    std::stable_sort(m_databases.begin(), m_databases.end(),
                     [](const QSqlDatabase &a, const QSqlDatabase &b) { return a.databaseName() < b.databaseName(); });
    m_severalFiles =
        m_databases.size() > 1 && std::all_of(m_databases.cbegin(), m_databases.cend(),
                                              [](const QSqlDatabase &db) { return dialectOf(db) == Dialect::Sqlite; });
    const int attempts = qMax(1, policy().attempts);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1) pauseBeforeRetry(attempt - 1);
        if (beginAll() || m_error != databaseBusyText()) break;
    }
    if (m_active && m_severalFiles)
        for (const QSqlDatabase &db : std::as_const(m_databases))
            m_recorders.push_back(std::make_unique<RunRecorder>(db));
}

TransactionOverDatabases::~TransactionOverDatabases() {
    rollback();
}

bool TransactionOverDatabases::beginAll() {
    const Transaction::Lock lock = m_severalFiles ? Transaction::Lock::Exclusive : Transaction::Lock::Write;
    for (const QSqlDatabase &db : std::as_const(m_databases)) {
        auto transaction = std::make_unique<Transaction>(db, Transaction::Begin::Once, lock);
        if (!transaction->isActive()) {
            m_error = transaction->error();
            rollback(); // every lock taken so far is let go before the next try
            return false;
        }
        m_begun.push_back(std::move(transaction));
    }
    m_error.clear();
    m_active = true;
    return true;
}

bool TransactionOverDatabases::commit() {
    if (!m_active) return false;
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
            // journal stays for the next start, and the message is the driver's: something was saved.
            if (!journal.isEmpty() && finishCutRun(journal)) {
                m_error.clear();
                return true;
            }
            return false;
        }
    }
    if (!journal.isEmpty()) QFile::remove(journal);
    m_begun.clear();
    m_active = false;
    return true;
}

void TransactionOverDatabases::rollback() {
    m_recorders.clear();
    // Last begun, first let go.
    while (!m_begun.empty()) {
        m_begun.back()->rollback();
        m_begun.pop_back();
    }
    m_active = false;
}

} // namespace vartash::db
