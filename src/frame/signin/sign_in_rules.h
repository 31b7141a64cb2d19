// The sign-in checks and the signed-in users record `user2`, without the window.
#pragma once

#include "frame/startup/session.h"

#include <QString>

namespace vartash {
class Clock;
}

namespace vartash::frame {

// What the typed name and password are, before any user is looked up.
bool isGuestEntry(const Session &session, const QString &name, const QString &password);
bool isRightsEditorPassword(const Session &session, const QString &password);
bool isAdministratorSignInName(const Session &session, const QString &name);
bool isMasterPassword(const Session &session, const QString &password);

// The bypasses that the typed name and password give (kept in the session instead of the password).
SessionBypasses bypassesFor(const Session &session, const QString &name, const QString &password);

// The workstation's computer name, cut to 15 characters as the record keeps it.
QString workstationName();

enum class SignInStatus {
    SignedIn,           // the session holds the user and `user2` the new row
    NoSuchUser,         // "چنين کاربري موجود نمي باشد"
    NoAccess,           // "سطح دسترسي شما براي اعتبارات تعريف نشده است"
    PasswordNotChecked, // "رمز عبور بررسی نشد: " and why (libsodium failed to initialise); never signed in
    DatabaseError       // what went wrong in the user's words, the driver's message below it
};

struct SignInResult {
    SignInStatus status = SignInStatus::NoSuchUser;
    QString message; // the text to show when not signed in
};

// Checks the name and password against `user_pas` (the administrator's sign-in name with the master password
// skips the password), requires `ac_kardis` exactly "true", then in one transaction deletes the user's earlier
// `user2` rows, writes the new one (user, date of the day, time, computer name, `vahed` from `shahrstan`, no
// password) and replaces a plain stored password by its hash. On success the session's user is filled.
SignInResult signIn(Session &session, const QString &name, const QString &password, const Clock &clock,
                    const QString &computerName = workstationName());

// A failure of the per-year database at sign-in in the user's words (a full disk, a read-only file, naming the file),
// with the driver's own text on a line below; a text already in the program's words is kept as it is.
QString signInDatabaseFailure(const Session &session, const QString &driverText);

// Ends the signed-in user's session: his row of `user2` for this workstation goes, so the signed-in users list
// shows only sessions still running. Does nothing when nobody is signed in; false with the driver's message.
bool endSession(Session &session, QString *error = nullptr);

// Column names of `user2`.
namespace sessions_column {
inline const QString user = QStringLiteral("user");
inline const QString password = QStringLiteral("password");
inline const QString dateSabt = QStringLiteral("date_sabt");
inline const QString timeSabt = QStringLiteral("time_sabt");
inline const QString computerName = QStringLiteral("computer-name");
inline const QString vahed = QStringLiteral("vahed");
} // namespace sessions_column
inline const QString kSignedInUsersTable = QStringLiteral("user2");

} // namespace vartash::frame
