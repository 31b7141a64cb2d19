/*
 * Decides what a typed name and password are worth and keeps the record of signed-in users in step
 * with the session. The small tests compare the texts with the secrets in the settings; signIn
 * builds on them, looks up the user's row, checks password and access, replaces the session row
 * and only then fills the session's user. endSession later finds that row again by the name and
 * computer name the session kept. The settings must be loaded before any of the secret tests is
 * called.
 */
#include "frame/signin/sign_in_rules.h"

#include "common/audit_stamp.h"
#include "common/flags.h"
#include "db/condition.h"
#include "db/connections.h"
#include "db/settings.h"
#include "db/transaction.h"
#include "frame/frame_texts.h"
#include "frame/signin/user_store.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSysInfo>

namespace vartash::frame {

bool isGuestEntry(const Session &session, const QString &name, const QString &password) {
    const auto &settings = *session.settings;
    // Guest entry needs the same secret typed in both boxes; the name alone is not enough.
    return !name.isEmpty() && settings.matchesSecret(db::Secret::GuestValue, name) &&
           settings.matchesSecret(db::Secret::GuestValue, password);
}

bool isRightsEditorPassword(const Session &session, const QString &password) {
    return !password.isEmpty() && session.settings->matchesSecret(db::Secret::RightsEditorPassword, password);
}

bool isAdministratorSignInName(const Session &session, const QString &name) {
    return !name.isEmpty() && session.settings->matchesSecret(db::Secret::AdminSignInName, name);
}

bool isMasterPassword(const Session &session, const QString &password) {
    return !password.isEmpty() && session.settings->matchesSecret(db::Secret::MasterPassword, password);
}

SessionBypasses bypassesFor(const Session &session, const QString &name, const QString &password) {
    const auto &settings = *session.settings;
    SessionBypasses b;
    // An empty password gives no bypass, whatever the settings hold.
    if (password.isEmpty()) return b;
    b.masterPassword = settings.matchesSecret(db::Secret::MasterPassword, password);
    b.masterDigits = settings.matchesSecret(db::Secret::MasterPasswordDigits, password);
    b.pictureMasterPassword = settings.matchesSecret(db::Secret::MasterPasswordPicture, password);
    // The master password under another name sets masterPassword but leaves administrator false.
    b.administrator = b.masterPassword && isAdministratorSignInName(session, name);
    return b;
}

QString workstationName() {
    return QSysInfo::machineHostName().left(15);
}

QString signInDatabaseFailure(const Session &session, const QString &driverText) {
    // The lock refusals come in the program's own words already. (Any other text may hold Persian too: the driver's
    // own words are translated, its SQLite text is not.)
    for (const QString &own : {db::databaseBusyText(), db::lockTimeoutText(), db::deadlockText()})
        if (driverText == own) return driverText;
    // Without a known connection target the file cannot be named, so the general sentence below is
    // used.
    const auto target = session.databases ? session.databases->connectionTarget(db::DatabaseRole::PerYear)
                                          : std::optional<db::ConnectionTarget>();
    if (target && target->engine == db::Engine::Sqlite && !target->sqliteFile.isEmpty())
        return db::databaseFileFailureMessage(target->sqliteFile, driverText,
                                              QStringLiteral("ورود در فايل پايگاه داده %1 ثبت نشد"));
    return QStringLiteral("ورود در پايگاه داده ثبت نشد") + QLatin1Char('\n') + driverText.trimmed();
}

namespace {

SignInResult failure(SignInStatus status, const QString &message) {
    return SignInResult{status, message};
}

SignInResult databaseFailure(const Session &session, const QString &driverText) {
    return failure(SignInStatus::DatabaseError, signInDatabaseFailure(session, driverText));
}

} // namespace

SignInResult signIn(Session &session, const QString &name, const QString &password, const Clock &clock,
                    const QString &computerName) {
    const QSqlDatabase db = session.perYear();
    // Both halves must match; the administrator's sign-in name with another password is checked
    // like any user's.
    const bool administrator = isAdministratorSignInName(session, name) && isMasterPassword(session, password);

    // The administrator's label is never a user's own name, even where an old row carries it.
    if (!administrator && name == texts::kAdministratorLabel)
        return failure(SignInStatus::NoSuchUser, texts::kNoSuchUser);

    QString error;
    const std::optional<users::StoredUser> user = users::findByName(db, name, &error);
    // A lookup that failed is told apart from a name that was not found: only the first reports
    // the database.
    if (!error.isEmpty()) return databaseFailure(session, error);
    if (!administrator && (!user || !users::passwordMatches(user->storedPassword, password, &error))) {
        // An error here means the comparison could not be made; an unknown name and a wrong
        // password share the message below, so the answer does not tell which it was.
        if (!error.isEmpty())
            return failure(SignInStatus::PasswordNotChecked, texts::kPasswordNotChecked + QStringLiteral(": ") + error);
        return failure(SignInStatus::NoSuchUser, texts::kNoSuchUser);
    }
    // The administrator signs in only through his own row, and only a row allowed into this system signs in.
    if (!user || !flags::isExactlyTrue(user->rights.acKardis) || user->rights.userName != name)
        return failure(SignInStatus::NoAccess, texts::kNoAccessToSystem);

    // The administrator is recorded under the label instead of the typed name, and the session
    // carries the same label, so endSession finds his row.
    const QString signedInName = administrator ? texts::kAdministratorLabel : name;
    const AuditStamp stamp = AuditStamp::make(signedInName, session.organisation.dateOfDay, clock);

    // The delete and the insert are committed together, so a failed insert does not cost the user
    // his earlier row without a new one.
    db::Transaction transaction(db);
    if (!transaction.isActive()) return databaseFailure(session, transaction.error());
    // Earlier session rows of this user go only now, after the user proved who he is.
    db::Condition earlier = db::Condition::equals(sessions_column::user, name);
    // Rows of this sign-in name can stand under the name itself or under the label, depending on
    // the password used, so both are cleared.
    if (isAdministratorSignInName(session, name))
        earlier = earlier || db::Condition::equals(sessions_column::user, texts::kAdministratorLabel);
    // A negative count means failure; 0 is fine and simply means that no earlier row existed.
    if (db::deleteWhere(db, kSignedInUsersTable, earlier, &error) < 0) return databaseFailure(session, error);
    if (db::insertRow(db, kSignedInUsersTable,
                      {{sessions_column::vahed, user->rights.shahrstan},
                       {sessions_column::user, signedInName},
                       {sessions_column::password, QString(QLatin1String(""))},
                       {sessions_column::timeSabt, stamp.timeText()},
                       {sessions_column::dateSabt, stamp.date},
                       {sessions_column::computerName, computerName.left(15)}},
                      &error) < 0)
        return databaseFailure(session, error);
    // The password upgrade below runs after this commit, so its failure cannot undo the session
    // row.
    if (!transaction.commit()) return databaseFailure(session, transaction.error());
    // A plain password or an older hash that just proved right is replaced by today's hash. A column still too
    // narrow for it keeps the legacy text, and a refused write leaves it for the next sign-in: neither stops this one.
    if (!administrator && users::needsUpgrade(user->storedPassword) &&
        !users::upgradeStoredPassword(db, user->rights.userName, password, &error))
        qWarning("sign-in: the stored password was not upgraded: %s", qPrintable(error));

    // Filled only after the commit: every failure above returns with the session's user as it was.
    SignedInUser &signedIn = session.user;
    signedIn.signedIn = true;
    signedIn.name = signedInName;
    signedIn.rights = user->rights;
    // The bypasses are worked out from the typed name, not the label, because the administrator
    // test compares the name with the settings' secret.
    signedIn.bypasses = bypassesFor(session, name, password);
    signedIn.signedInAt = clock.now();
    // Cut exactly as in the row, since endSession compares the two: "ACCOUNTING-DESK-07" is kept
    // as "ACCOUNTING-DESK" in both places.
    signedIn.computerName = computerName.left(15);
    return SignInResult{SignInStatus::SignedIn, QString()};
}

bool endSession(Session &session, QString *error) {
    const SignedInUser &user = session.user;
    if (!user.signedIn || user.name.isEmpty()) return true;
    const QSqlDatabase db = session.perYear();
    // With the database closed the row stays and the call still counts as done; signIn clears the
    // user's old rows next time.
    if (!db.isOpen()) return true;
    // The computer name limits the delete to this workstation, unlike signIn, which clears the
    // user's rows from every computer.
    const db::Condition row = db::Condition::equals(sessions_column::user, user.name) &&
                              db::Condition::equals(sessions_column::computerName, user.computerName);
    // Zero deleted rows is success as well, for instance when a later sign-in elsewhere has
    // already removed this one.
    return db::deleteWhere(db, kSignedInUsersTable, row, error) >= 0;
}

} // namespace vartash::frame
