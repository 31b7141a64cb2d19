// Passwords: what never signs in, what is checked how often, how stored texts move to today's hash, and the
// rights editor's new users and own row.
#include "builtin_values.h"
#include "startup_support.h"

#include "db/secret_hash.h"
#include "db/settings.h"
#include "db/record_cursor.h"
#include "frame/rights/rights_editor_window.h"
#include "frame/signin/sign_in_rules.h"
#include "frame/signin/user_settings.h"
#include "frame/signin/user_store.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace {

// Checks how stored passwords are matched, replaced, counted and set, through the sign-in, the
// rights editor and the user_pas table itself. Users are added with the exact text their password
// column shall hold, so a test can plant a plain text, an older hash or a current one. It then
// signs in and reads the row back, to see the answer as well as what the sign-in did to the stored
// text. Raw statements run on the session's per-year connection, which the theme and picture
// writers are also given.
class Passwords : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.start()); }
    // The false argument keeps Qt from opening a closed connection as a side effect. The returned
    // object is a handle: copies share one connection and therefore one transaction.
    QSqlDatabase sessionDb() const { return QSqlDatabase::database(env.session.connections.perYear, false); }
    bool exec(const QString &sql) const {
        QSqlQuery q(sessionDb());
        return q.exec(sql);
    }
    FrameEnvironment env;
};

TEST_F(Passwords, anEmptyOrMissingStoredPasswordNeverSignsIn) {
    env.addUser(QStringLiteral("خالي"), QString(QLatin1String("")));
    EXPECT_FALSE(env.signInAs(QStringLiteral("خالي"), QString()));
    EXPECT_FALSE(env.signInAs(QStringLiteral("خالي"), QStringLiteral("x")));
    // NULL is a stored state of its own, so it is tried separately from the text planted above.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE user_pas SET password = NULL WHERE \"user name\" = 'خالي'")));
    EXPECT_FALSE(env.signInAs(QStringLiteral("خالي"), QString()));
    // Asks the rule without a database: two equal empty values are still no match.
    EXPECT_FALSE(users::passwordMatches(QString(), QString()));
    EXPECT_FALSE(env.session.user.signedIn);
}

TEST_F(Passwords, anOlderHashStillSignsInAndIsReplacedByTodaysHash) {
    // The shipped PBKDF2 hash of a known value stands for a password set by an earlier version.
    const QString older = db::InstallationSettings::defaultSecret(db::Secret::MasterPasswordDigits);
    ASSERT_TRUE(older.startsWith(QStringLiteral("pbkdf2-sha256$")));
    env.addUser(QStringLiteral("پيمان"), older);
    ASSERT_TRUE(env.signInAs(QStringLiteral("پيمان"), vartash::testing::masterPasswordDigits()));
    // The sign-in itself rewrote the column; nothing else touched the row between adding the user
    // and this read.
    const QString stored = env.userValue(QStringLiteral("پيمان"), QStringLiteral("password"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
    EXPECT_FALSE(users::needsUpgrade(stored));
    // The second sign-in is checked against the new hash, which proves that it was made from the
    // typed password and not from the older hash text.
    EXPECT_TRUE(env.signInAs(QStringLiteral("پيمان"), vartash::testing::masterPasswordDigits()));
    EXPECT_FALSE(env.signInAs(QStringLiteral("پيمان"), QStringLiteral("592865")));
}

TEST_F(Passwords, aLegacyPasswordThatCannotBeReplacedStaysReadableAndStillSignsIn) {
    env.addUser(QStringLiteral("علي"), QStringLiteral("pass1"));
    // Stands for a password column still too narrow for a hash on a database made before it was widened.
    ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER narrow BEFORE UPDATE OF password ON user_pas "
                                    "BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated'); END")));
    // The trigger fires only for statements that set the password column, so other updates of the
    // row still go through. The failed replacement must not turn a correct password into a refused
    // sign-in.
    EXPECT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass1")));
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("password")), QStringLiteral("pass1"));
}

TEST_F(Passwords, eachSecretIsCheckedAtMostOncePerTypedValue) {
    // The user is stored with a ready hash, so the sign-in has a real hash to compute and no plain
    // text to replace.
    env.addUser(QStringLiteral("ناهيد"), users::hashPassword(QStringLiteral("n-1")));
    // The counter is not tied to this fixture and may already stand above zero, so the test works
    // with differences.
    const int before = db::SecretHash::computedChecks();
    ASSERT_TRUE(env.signInAs(QStringLiteral("ناهيد"), QStringLiteral("n-1")));
    // The user's own hash and the three master forms, each once.
    EXPECT_LE(db::SecretHash::computedChecks() - before, 4);
    const int afterFirst = db::SecretHash::computedChecks();
    ASSERT_TRUE(env.signInAs(QStringLiteral("ناهيد"), QStringLiteral("n-1")));
    // The same typed value again must add no computation at all: the earlier results are reused.
    EXPECT_EQ(db::SecretHash::computedChecks(), afterFirst);
}

TEST_F(Passwords, signInStopsWithTheDriversMessageWhenItsTransactionCannotBegin) {
    env.addUser(QStringLiteral("علي"), QStringLiteral("pass1"));
    QSqlDatabase db = sessionDb();
    ASSERT_TRUE(db.transaction()); // SQLite cannot begin a second one on this connection
    // signIn is called directly because the test needs the status and the message, while
    // env.signInAs only tells whether it worked.
    const SignInResult result = signIn(env.session, QStringLiteral("علي"), QStringLiteral("pass1"), env.clock);
    EXPECT_EQ(result.status, SignInStatus::DatabaseError);
    EXPECT_FALSE(result.message.isEmpty());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM user2")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0); // nothing written in someone else's transaction
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("password")), QStringLiteral("pass1"));
    // The rollback has to come after the reads: they run on the connection with the open
    // transaction and would see even an uncommitted write, which a rollback would have wiped out.
    db.rollback();
    EXPECT_FALSE(env.session.user.signedIn);
}

TEST_F(Passwords, themeAndPictureWritesNeedTheUsersOwnRow) {
    env.addUser(QStringLiteral("علي"), QStringLiteral("pass1"));
    ASSERT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass1")));
    QString error;
    EXPECT_TRUE(storeUserTheme(sessionDb(), env.session, 3, &error)) << error.toStdString();
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("shahrstan")), QStringLiteral("3"));
    // The row went meanwhile (renamed in the rights editor): nothing is reported as stored.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE user_pas SET \"user name\" = 'علي2' WHERE \"user name\" = 'علي'")));
    // An UPDATE that matches no row is no error for the database, so the function itself has to
    // report the failure and fill in the message.
    EXPECT_FALSE(storeUserTheme(sessionDb(), env.session, 4, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(storeUserPicture(sessionDb(), env.session, QStringLiteral("a.jpg"), &error));
}

TEST_F(Passwords, rightsEditorWritesANewUserOnlyWithAPasswordAndKeepsTheSignedInUsersRow) {
    env.addUser(QStringLiteral("علي"), QStringLiteral("pass1"));
    ASSERT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass1")));
    auto *editor = qobject_cast<RightsEditorWindow *>(env.registry.window(RightsEditorWindow::kName));
    ASSERT_NE(editor, nullptr);
    editor->show();
    // The cursor is the window's own: locating a row here also chooses the row that deleteUser and
    // saveUser work on.
    db::RecordCursor *cursor = editor->recordCursor();
    ModalCatcher catcher; // every question is answered yes
    ASSERT_TRUE(cursor->locate(users::column::userName, QStringLiteral("علي")));
    editor->deleteUser();
    EXPECT_EQ(catcher.seen.size(), 2); // the question, then the refusal
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), QStringLiteral("علي")), 1);

    // Prompts left unanswered, or an empty password, write no user.
    const int before = env.countRows(QStringLiteral("user_pas"));
    // The first round answers no prompt at all; the second gives the right code and then an empty
    // password. In both the row count has to stay as it was.
    for (const QStringList &answers : {QStringList{}, QStringList{vartash::testing::confirmationCode(), QString()}}) {
        catcher.answers = answers;
        editor->newUser();
        cursor->setValue(users::column::userName, QStringLiteral("سارا"));
        editor->saveUser();
        EXPECT_EQ(env.countRows(QStringLiteral("user_pas")), before);
    }
    // Three prompts are answered in order: the code, the new password and its repetition.
    catcher.answers = {vartash::testing::confirmationCode(), QStringLiteral("s-1"), QStringLiteral("s-1")};
    editor->newUser();
    cursor->setValue(users::column::userName, QStringLiteral("سارا"));
    editor->saveUser();
    const QString stored = env.userValue(QStringLiteral("سارا"), QStringLiteral("password"));
    EXPECT_FALSE(stored.contains(QStringLiteral("s-1")));
    EXPECT_TRUE(users::passwordMatches(stored, QStringLiteral("s-1")));
    // Another user's row may still be deleted.
    ASSERT_TRUE(cursor->locate(users::column::userName, QStringLiteral("سارا")));
    editor->deleteUser();
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), QStringLiteral("سارا")), 0);
    editor->hide();
}

} // namespace
