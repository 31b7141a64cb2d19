/*
 * Builds the lock timeout statement for SQL Server sessions and tracks, by connection name,
 * whether the database allows snapshot isolation. A check asks the server and records the answer
 * in a process-wide map behind a mutex; later lookups read only that map, so they give false until
 * a check has run.
 */
#include "db/server_session.h"

#include "db/dialect.h"
#include "db/transaction.h"

#include <QHash>
#include <QMutex>
#include <QSqlQuery>

namespace vartash::db {

namespace {

QMutex &registryMutex() {
    static QMutex m;
    return m;
}

// Hold registryMutex() for as long as the returned reference is used.
QHash<QString, bool> &allowedByConnection() {
    static QHash<QString, bool> allowed;
    return allowed;
}

void keep(const QString &connectionName, bool allowed) {
    QMutexLocker lock(&registryMutex());
    allowedByConnection().insert(connectionName, allowed);
}

} // namespace

QStringList serverSessionStatements() {
    // Milliseconds: 10000 gives "SET LOCK_TIMEOUT 10000", ten seconds.
    return {QStringLiteral("SET LOCK_TIMEOUT %1").arg(kServerLockTimeoutMs)};
}

QString snapshotIsolationStateSql() {
    // 1 = ON; 0 = OFF, 2 and 3 = on the way off or on.
    return QStringLiteral("SELECT snapshot_isolation_state FROM sys.databases WHERE database_id = DB_ID()");
}

QString allowSnapshotIsolationSql() {
    return QStringLiteral("ALTER DATABASE CURRENT SET ALLOW_SNAPSHOT_ISOLATION ON");
}

std::optional<bool> checkSnapshotIsolation(const QSqlDatabase &db, QString *error) {
    if (dialectOf(db) != Dialect::SqlServer) return false;
    QSqlQuery q(db);
    if (!q.exec(snapshotIsolationStateSql()) || !q.next()) {
        if (error) *error = sqlErrorText(q.lastError());
        // Overwrites an earlier true, so a failed read never leaves a stale permission behind.
        keep(db.connectionName(), false);
        return std::nullopt;
    }
    // A state of 3, still on its way on, counts as not allowed until a later check reads 1.
    const bool allowed = q.value(0).toInt() == 1;
    keep(db.connectionName(), allowed);
    return allowed;
}

bool snapshotIsolationAllowed(const QSqlDatabase &db) {
    if (dialectOf(db) != Dialect::SqlServer) return false;
    QMutexLocker lock(&registryMutex());
    return allowedByConnection().value(db.connectionName(), false);
}

bool allowSnapshotIsolation(const QSqlDatabase &db, QString *error) {
    if (dialectOf(db) != Dialect::SqlServer) return true;
    // A failed read here is not reported; it falls through to the ALTER.
    if (checkSnapshotIsolation(db).value_or(false)) return true;
    QSqlQuery q(db);
    if (!q.exec(allowSnapshotIsolationSql())) {
        if (error) *error = sqlErrorText(q.lastError());
        return false;
    }
    // Read again rather than assumed, which also refreshes the kept answer.
    return checkSnapshotIsolation(db, error).value_or(false);
}

QString snapshotIsolationAdviceText() {
    return QStringLiteral("پايگاه داده روي سرور خواندن گزارشها در يك لحظه (snapshot isolation) را مجاز نكرده است؛ "
                          "گزارشها اجرا مي شوند "
                          "ولي ممكن است ثبتهاي همزمان كاربران ديگر در ميانه گزارش ديده شود.\n"
                          "براي مجاز كردن آن، \"ایجاد فیلد\" را با كاربري كه اجازه تغيير پايگاه داده را دارد اجرا "
                          "كنيد، يا مدير سرور "
                          "اين دستور را روي پايگاه داده اجرا كند:\n") +
           allowSnapshotIsolationSql();
}

} // namespace vartash::db
