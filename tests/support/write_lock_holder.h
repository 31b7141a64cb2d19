#pragma once

// Another workstation holding the write lock of an SQLite file: its own connection, in a thread of its own, takes
// the lock (BEGIN IMMEDIATE, or BEGIN EXCLUSIVE to keep readers out as well), holds it for a while and lets go:
// rolls back, or writes `write` and commits, so that a reader that began meanwhile no longer reads the latest data.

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
    WriteLockHolder(const QString &file, std::chrono::milliseconds holdFor, bool exclusive = false,
                    const QString &write = QString()) {
        std::promise<bool> taken;
        std::future<bool> isTaken = taken.get_future();
        m_thread = std::thread([this, file, holdFor, exclusive, write, taken = std::move(taken)]() mutable {
            const QString name = QStringLiteral("write_lock_holder_%1").arg(quintptr(this));
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(file);
                bool ok = db.open();
                QSqlQuery q(db);
                ok = ok && q.exec(exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
                taken.set_value(ok);
                const auto until = std::chrono::steady_clock::now() + holdFor;
                while (ok && !m_release && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (ok && !write.isEmpty() && q.exec(write))
                    q.exec(QStringLiteral("COMMIT"));
                else if (ok)
                    q.exec(QStringLiteral("ROLLBACK"));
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

private:
    std::thread m_thread;
    std::atomic<bool> m_release{false};
    bool m_held = false;
};

} // namespace vartash::testing
