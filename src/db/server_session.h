#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace vartash::db {

// What every SQL Server connection runs once it is open: a lock timeout, so a workstation blocked by another never
// waits for ever (the statement is refused with lockTimeoutText()).
constexpr int kServerLockTimeoutMs = 10000;
QStringList serverSessionStatements();

// Whether the database allows snapshot isolation, which reports and the balance panel read in so that their
// figures come from one moment. Without it they read committed rows statement by statement, as before.
QString snapshotIsolationStateSql();
QString allowSnapshotIsolationSql();
// Reads the state on an open connection and keeps it under the connection's name; nullopt with *error when it
// could not be read (then reports read without a snapshot).
std::optional<bool> checkSnapshotIsolation(const QSqlDatabase &db, QString *error = nullptr);
// The kept answer for the connection: false when it was never read or not allowed; always false on SQLite.
bool snapshotIsolationAllowed(const QSqlDatabase &db);
// Tries to allow it (the schema upgrade does, where the login has the right); true when it is allowed afterwards.
bool allowSnapshotIsolation(const QSqlDatabase &db, QString *error);
// What the administrator is told once at sign-in when the database does not allow it.
QString snapshotIsolationAdviceText();

} // namespace vartash::db
