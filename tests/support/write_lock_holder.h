#pragma once

// Another workstation holding the write lock of an SQLite file: its own connection, in a thread of its own, takes
// the lock (BEGIN IMMEDIATE, or BEGIN EXCLUSIVE to keep readers out as well), holds it for a while and lets go:
// rolls back, or writes `write` and commits, so that a reader that began meanwhile no longer reads the latest data.
// Or another workstation reading (Hold::Read): a transaction that has read the file and is kept open, which in a
// rollback journal keeps every commit out.

#include "db/transaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace vartash::testing {

class WriteLockHolder {
public:
    // Returns once the lock is held (or could not be taken: then held() is false).
    enum class Hold { Write, Exclusive, Read };
    WriteLockHolder(const QString &file, std::chrono::milliseconds holdFor, bool exclusive = false,
                    const QString &write = QString())
        : WriteLockHolder(file, holdFor, exclusive ? Hold::Exclusive : Hold::Write, write) {}
    WriteLockHolder(const QString &file, std::chrono::milliseconds holdFor, Hold hold,
                    const QString &write = QString()) {
        std::promise<bool> taken;
        std::future<bool> isTaken = taken.get_future();
        m_thread = std::thread([this, file, holdFor, hold, write, taken = std::move(taken)]() mutable {
            const QString name = QStringLiteral("write_lock_holder_%1").arg(quintptr(this));
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(file);
                bool ok = db.open();
                QSqlQuery q(db);
                ok = ok && q.exec(hold == Hold::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                  : hold == Hold::Write   ? QStringLiteral("BEGIN IMMEDIATE")
                                                          : QStringLiteral("BEGIN"));
                // The reader's rows are read, not all taken: its statement stays open with its read lock.
                QSqlQuery read(db);
                if (ok && hold == Hold::Read)
                    ok = read.exec(QStringLiteral("SELECT name FROM sqlite_master")) && read.next();
                taken.set_value(ok);
                const auto until = std::chrono::steady_clock::now() + holdFor;
                while (ok && !m_release && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                m_lettingGo = true;
                if (ok && !write.isEmpty() && q.exec(write))
                    q.exec(QStringLiteral("COMMIT"));
                else if (ok)
                    q.exec(QStringLiteral("ROLLBACK"));
                read.finish();
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        m_held = isTaken.get();
    }
    ~WriteLockHolder() {
        m_release = true;
        m_thread.join();
    }
    WriteLockHolder(const WriteLockHolder &) = delete;
    WriteLockHolder &operator=(const WriteLockHolder &) = delete;

    bool held() const { return m_held; }
    // Lets go now, before its time is over (from any thread).
    void release() { m_release = true; }
    // Whether it has begun to let go of the lock (its hold is over); a write that waited for it sees it true.
    bool lettingGo() const { return m_lettingGo; }

private:
    std::thread m_thread;
    std::atomic<bool> m_release{false};
    std::atomic<bool> m_lettingGo{false};
    bool m_held = false;
};

// While it lives, `holder` lets go as soon as a write of the program is refused for its lock and waits (the program's
// long-wait call, made here at the first refusal): the write is sure to have waited for the other workstation, and the
// other lets go however late a busy machine brings the write to it. For tests without windows: it takes the place of
// the please-wait notice's call.
class LetGoOnceWaitedFor {
public:
    explicit LetGoOnceWaitedFor(WriteLockHolder &holder) {
        db::setLongWaitMs(0);
        db::setOnLongWait([&holder] { holder.release(); });
    }
    ~LetGoOnceWaitedFor() {
        db::setOnLongWait({});
        db::setLongWaitMs(1000);
    }
    LetGoOnceWaitedFor(const LetGoOnceWaitedFor &) = delete;
    LetGoOnceWaitedFor &operator=(const LetGoOnceWaitedFor &) = delete;
};

} // namespace vartash::testing
