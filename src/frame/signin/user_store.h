// The users table `user_pas`: finding a user, checking and setting passwords. No widgets.
#pragma once

#include "frame/startup/session.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::frame::users {

// One row of `user_pas` with its stored password text (a salted hash, or a legacy plain password).
struct StoredUser {
    UserRightsRow rights;
    QString storedPassword;
};

// The first row whose `user name` equals the name exactly; nullopt when there is none or on error (*error set).
std::optional<StoredUser> findByName(const QSqlDatabase &db, const QString &name, QString *error = nullptr);

// True when the typed password is the user's: a hash is checked by recomputing, a legacy plain password exactly.
// An empty or missing stored password never matches, whatever is typed. False with *error set when a hash could not
// be checked (libsodium failed to initialise).
bool passwordMatches(const QString &storedPassword, const QString &typed, QString *error = nullptr);
// True when the stored text is a plain password or an older hash, to be replaced by today's hash.
bool needsUpgrade(const QString &storedPassword);
// The text stored for a new password; "" with *error set (why, in Persian) when no hash could be made.
QString hashPassword(const QString &password, QString *error = nullptr);

// Stores the hash of a new password in every row of the user; false with *error on failure (also when the
// table's password column is still too narrow for a hash, until the schema upgrade widens it).
bool setPassword(const QSqlDatabase &db, const QString &userName, const QString &newPassword, QString *error);

// Replaces the stored text of a user who just typed the right password by today's hash, when the password
// column can hold it; a column still too narrow keeps the legacy text readable. False with *error when the
// database refused the write or no hash could be made (the stored text is then kept).
bool upgradeStoredPassword(const QSqlDatabase &db, const QString &userName, const QString &password, QString *error);

// Deletes the rows whose `user name` is empty; the number deleted, or -1 with *error set.
int deleteUnnamedUsers(const QSqlDatabase &db, QString *error);

// Column names of `user_pas`.
namespace column {
inline const QString userName = QStringLiteral("user name");
inline const QString password = QStringLiteral("password");
inline const QString insert = QStringLiteral("insert");
inline const QString delet = QStringLiteral("delet");
inline const QString read = QStringLiteral("read");
inline const QString all = QStringLiteral("all");
inline const QString tabe = QStringLiteral("tabe");
inline const QString semat = QStringLiteral("Semat");
inline const QString shahrstan = QStringLiteral("shahrstan");
inline const QString image = QStringLiteral("image");
inline const QString vahed = QStringLiteral("vahed");
inline const QString acKardis = QStringLiteral("ac_kardis");
inline const QString menu = QStringLiteral("menu");
} // namespace column

inline const QString kUsersTable = QStringLiteral("user_pas");

} // namespace vartash::frame::users
