// Sign-in: messages, the signed-in users record, the administrator, the rights-editor password, colours.
#include "builtin_values.h"
#include "startup_support.h"

#include "contracts/contract_windows.h"
#include "db/secret_hash.h"
#include "frame/startup/session_context.h"
#include "db/settings.h"
#include "frame/frame_texts.h"
#include "frame/mainwindow/product_strip.h"
#include "frame/rights/rights.h"
#include "frame/signin/password_change.h"
#include "frame/rights/rights_editor_window.h"
#include "frame/signin/sign_in_rules.h"
#include "frame/signin/sign_in_window.h"
#include "frame/signin/user_store.h"
#include "ui/app_style.h"
#include "waits.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <sys/resource.h>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace {

// Each test gets a fresh environment with three users and the sign-in window already shown. The
// users differ in the right stored with them, which decides who is let in once the password fits.
class SignIn : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests may use the window
        // without checking it again.
        ASSERT_TRUE(env.start());
        env.addUser(QStringLiteral("علي"), QStringLiteral("pass1"));
        // "True" with a capital and, below, an empty text are near misses of the "true" that
        // grants access. The refused cases rely on both.
        env.addUser(QStringLiteral("رضا"), QStringLiteral("pass2"), QStringLiteral("True"));
        env.addUser(QStringLiteral("مريم"), QStringLiteral("pass3"), QStringLiteral(""));
        window = qobject_cast<SignInWindow *>(env.registry.window(QStringLiteral("TForm16")));
        ASSERT_NE(window, nullptr);
        window->show();
        name = window->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        password = window->findChild<QLineEdit *>(QStringLiteral("Edit2"));
        accept = window->findChild<QPushButton *>(QStringLiteral("BitBtn2"));
        bar = window->findChild<QProgressBar *>(QStringLiteral("AdvSmoothProgressBar1"));
    }
    void TearDown() override {
        // Asks isBuilt first, so that only a main window the test itself brought up is fetched and
        // hidden.
        if (QWidget *main = env.registry.isBuilt(QStringLiteral("TForm1"))
                                ? env.registry.window(QStringLiteral("TForm1"))
                                : nullptr)
            main->hide();
    }

    // Empties both fields first, so nothing typed earlier in the test is joined to the new text.
    // The password is put in whole by setText; tests about typing itself call typeText on the
    // field instead.
    void type(const QString &user, const QString &secret) {
        name->clear();
        password->clear();
        typeText(name, user);
        password->setText(secret);
    }

    // Waits until the check of the typed password, started once the typing paused, has given its answer.
    bool passwordChecked() {
        auto *pause = window->findChild<QTimer *>(QStringLiteral("passwordPause"));
        auto *worker = window->findChild<QThreadPool *>(QStringLiteral("passwordCheckWorker"));
        if (!pause || !worker) return false;
        // The order matters: until the pause timer has run out no check has been handed to the
        // pool, and waitForDone would return at once with nothing done. Both waits are bounded, so
        // a hang becomes a false result.
        if (!QTest::qWaitFor([pause] { return !pause->isActive(); }, vartash::testing::kFaultBoundMs) ||
            !worker->waitForDone(vartash::testing::kFaultBoundMs))
            return false;
        QCoreApplication::processEvents(); // the answer reaches the window
        return true;
    }

    // Columns by index: 0 user, 1 password, 2 date, 3 time, 4 computer, 5 vahed. A NULL reads as
    // an empty string. The query names no order, so callers must not count on which row comes
    // first.
    QList<QStringList> sessionRows() {
        QList<QStringList> rows;
        QSqlQuery query(env.db());
        EXPECT_TRUE(query.exec(QStringLiteral(
            "SELECT \"user\", \"password\", \"date_sabt\", \"time_sabt\", \"computer-name\", \"vahed\" FROM user2")));
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < 6; ++i) row << query.value(i).toString();
            rows << row;
        }
        return rows;
    }

    FrameEnvironment env;
    // This pointer and those below belong to the window the registry hands out. The fixture
    // borrows them and deletes none.
    SignInWindow *window = nullptr;
    QLineEdit *name = nullptr;
    QLineEdit *password = nullptr;
    QPushButton *accept = nullptr;
    QProgressBar *bar = nullptr;
};

// One refused attempt. The texts are UTF-8 and are converted where they are used.
struct RefusedCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *label;
    const char *name;
    const char *password;
    bool noSuchUser; // else: no access to this system
};

// GoogleTest finds this by argument lookup and prints the label in its reports; otherwise it would
// dump the struct's bytes.
void PrintTo(const RefusedCase &c, std::ostream *os) {
    *os << c.label;
}

class SignInRefused : public SignIn, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SignInRefused, showsItsMessageAndWritesNothing) {
    // The row stands under the very name that will be typed, even an unknown one, so a delete done
    // before the password is checked would show up as a missing row.
    env.addSessionRow(QString::fromUtf8(GetParam().name), QStringLiteral("05/01/01"));
    // Must exist before the click, because a message box opened by the click runs inside it and
    // has to be caught there.
    ModalCatcher catcher;
    type(QString::fromUtf8(GetParam().name), QString::fromUtf8(GetParam().password));
    QTest::mouseClick(accept, Qt::LeftButton);

    ASSERT_EQ(catcher.texts().size(), 1);
    EXPECT_EQ(catcher.texts().constFirst(), GetParam().noSuchUser
                                                ? QStringLiteral("چنين کاربري موجود نمي باشد")
                                                : QStringLiteral("سطح دسترسي شما براي اعتبارات تعريف نشده است"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(env.session.user.signedIn);
    // Typing a name deletes nobody's session rows: only a sign-in that succeeds does.
    EXPECT_EQ(sessionRows().size(), 1);
}

// wrongPassword uses the real password of another user, so a password must fit the row of the
// typed name. The crafted texts would change a query pasted together from strings and must count
// as an ordinary unknown name. The last two cases give the right password and fail only at the
// access right, hence the other message.
INSTANTIATE_TEST_SUITE_P(Cases, SignInRefused,
                         ::testing::Values(RefusedCase{"unknownName", "نامعلوم", "pass1", true},
                                           RefusedCase{"wrongPassword", "علي", "pass2", true},
                                           RefusedCase{"emptyPassword", "علي", "", true},
                                           RefusedCase{"crafted", "x' or 1=1 --", "' or '1'='1", true},
                                           RefusedCase{"capitalTrue", "رضا", "pass2", false},
                                           RefusedCase{"emptyRight", "مريم", "pass3", false}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(SignIn, validUserGetsASessionRowAndTheMainWindowAfterTheBar) {
    // Two earlier rows, one for this user and one for another, show that the sign-in replaces the
    // first and leaves the second alone.
    env.addSessionRow(QStringLiteral("علي"), QStringLiteral("05/03/30"));
    env.addSessionRow(QStringLiteral("other"), QStringLiteral("05/03/30"));
    ModalCatcher catcher;
    type(QStringLiteral("علي"), QStringLiteral("pass1"));
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join(QLatin1Char('|')).toStdString();

    // The main window opens only once the bar has reached 100.
    EXPECT_TRUE(window->isVisible());
    // The bar moves on timed events, so the event loop has to run here; the check repeats until
    // the window hides or the time bound is reached.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), vartash::testing::kFaultBoundMs);
    EXPECT_EQ(bar->value(), 100);
    QWidget *main = env.registry.window(QStringLiteral("TForm1"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());

    const auto rows = sessionRows();
    ASSERT_EQ(rows.size(), 2); // the user's earlier row went, the other user's stayed
    // The rows come in no promised order, so the user's own is looked for in both places.
    const QStringList mine = rows.at(0).at(0) == QStringLiteral("علي") ? rows.at(0) : rows.at(1);
    EXPECT_EQ(mine.at(0), QStringLiteral("علي"));
    EXPECT_EQ(mine.at(1), QString()); // no password is recorded
    EXPECT_EQ(mine.at(2), env.session.dateOfDay());
    EXPECT_FALSE(mine.at(3).isEmpty());
    // The recorded computer name is at most 15 characters long, and the next check ties it to
    // workstationName().
    EXPECT_LE(mine.at(4).size(), 15);
    EXPECT_EQ(mine.at(4), workstationName());
    EXPECT_EQ(mine.at(5), QStringLiteral("2")); // `vahed` takes the user's `shahrstan`

    EXPECT_TRUE(env.session.user.signedIn);
    EXPECT_EQ(env.session.userName(), QStringLiteral("علي"));
    EXPECT_FALSE(env.session.isAdministrator());
    EXPECT_EQ(env.session.user.rights.insert, QStringLiteral("true"));
}

// The first sign-in compares the plain text and leaves a hash in its place. The second therefore
// goes through the hash, and the third shows that the hash still refuses a wrong password.
TEST_F(SignIn, plainPasswordIsReplacedByItsHashAndStillSignsIn) {
    ASSERT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass1")));
    const QString stored = env.userValue(QStringLiteral("علي"), QStringLiteral("password"));
    EXPECT_TRUE(db::SecretHash::isHash(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("pass1")));
    EXPECT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass1")));
    EXPECT_FALSE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass2")));
}

TEST_F(SignIn, administratorWithTheMasterPasswordSignsInAsTheAdministrator) {
    ASSERT_FALSE(env.adminName().isEmpty());
    // This old row stands under the fixed label the administrator's session carries, not under the
    // name he types. One row left at the end means that the sign-in replaced it.
    env.addSessionRow(QStringLiteral("مدير سيستم"), QStringLiteral("05/03/30"));
    ModalCatcher catcher;
    type(env.adminName(), env.masterPassword());
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join(QLatin1Char('|')).toStdString();
    // Waits for both conditions, since the window stays open while the bar is still running.
    QTRY_VERIFY_WITH_TIMEOUT(env.session.user.signedIn && !window->isVisible(), vartash::testing::kFaultBoundMs);

    EXPECT_EQ(env.session.userName(), QStringLiteral("مدير سيستم"));
    EXPECT_TRUE(env.session.isAdministrator());
    EXPECT_TRUE(env.session.user.bypasses.masterPassword);
    const auto rows = sessionRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).at(0), QStringLiteral("مدير سيستم"));
    EXPECT_EQ(rows.at(0).at(1), QString());

    // The administrator passes every variant but 3, 4 and 5 when his own `insert` is withheld.
    env.session.user.rights.insert = QStringLiteral("false");
    // With `insert` at "false" these two outcomes can only come from the administrator's bypass.
    // NoBypass ignores the bypass and so refuses with a notice.
    EXPECT_EQ(evaluateRights(env.session, RightsVariant::Common), RightsOutcome::Allowed);
    EXPECT_EQ(evaluateRights(env.session, RightsVariant::ExactTrue), RightsOutcome::Allowed);
    EXPECT_EQ(evaluateRights(env.session, RightsVariant::NoBypass), RightsOutcome::RefusedNotice);
}

// A per-year file that cannot be written at sign-in (a full disk, here a file size limit that fails every write the
// same way) is told in Persian naming the file, with the driver's English only on a line below; nobody signs in. The
// program runs with Qt's Persian words, so the driver's text holds Persian beside SQLite's English.
TEST_F(SignIn, aDiskThatIsFullAtSignInIsToldInPersianNamingTheFile) {
    ui::installPersianQtTranslation(*QCoreApplication::instance());
    const auto target = env.session.databases->connectionTarget(db::DatabaseRole::PerYear);
    // The file size limit below acts on files written by this process, so the per-year data must
    // be in SQLite; its file is also what the message has to name.
    ASSERT_TRUE(target && target->engine == db::Engine::Sqlite);
    ModalCatcher catcher;
    type(QStringLiteral("علي"), QStringLiteral("pass1"));
    {
        // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write fail with an error instead. It is set before the limit falls and put back
        // after the limit is restored.
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit was{};
        ::getrlimit(RLIMIT_FSIZE, &was);
        rlimit none = was;
        // Only the soft limit drops to 0. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        // The limit holds for the whole process, so nothing but the click happens under it.
        QTest::mouseClick(accept, Qt::LeftButton);
        ::setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, signal);
    }
    ASSERT_EQ(catcher.texts().size(), 1);
    // Only the first line is the headline; the driver's own text may follow on later lines.
    const QString headline = catcher.texts().constFirst().section(QLatin1Char('\n'), 0, 0);
    // U+2066 and U+2069 isolate the path as left-to-right text, so that it keeps its order inside
    // the Persian sentence.
    EXPECT_TRUE(headline.contains(QChar(0x2066) + target->sqliteFile + QChar(0x2069))) << headline.toStdString();
    // The path has Latin letters of its own, so the isolated part is cut out first. Two Latin
    // letters in a row in what remains would be English that slipped into the headline.
    EXPECT_FALSE(QString(headline)
                     .remove(QRegularExpression(QStringLiteral("\u2066[^\u2069]*\u2069")))
                     .contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))))
        << headline.toStdString();
    EXPECT_FALSE(env.session.user.signedIn);
    EXPECT_TRUE(window->isVisible());
}

// The longest master password the set-secret command takes fits the password box: put in whole it signs the
// administrator in. One character more the command refuses, naming the box's limit, so no password is ever set that
// the box would cut short.
TEST_F(SignIn, theLongestMasterPasswordTheCommandTakesIsTypedWholeAndSignsIn) {
    // This letter takes two bytes in UTF-8 but counts as one in the box, so the test also shows
    // that the command's limit is in characters: N letters are 2N bytes and must still be taken.
    const QString longest = QStringLiteral("ق").repeated(password->maxLength());
    // Runs the command in this process with strings as its streams. The value goes in as one line,
    // the result is the exit code, and only the error text is handed back.
    const auto setMaster = [&](const QString &value, QString *err) {
        QString in = value + QLatin1Char('\n'), out;
        QTextStream inStream(&in), outStream(&out), errStream(err);
        return db::runSetSecretCommand(env.home(), {QStringLiteral("master_password"), QStringLiteral("--plain")},
                                       inStream, outStream, errStream);
    };
    QString err;
    EXPECT_EQ(setMaster(longest + QStringLiteral("x"), &err), 1);
    EXPECT_TRUE(err.contains(QString::number(password->maxLength()))) << err.toStdString();
    ASSERT_EQ(setMaster(longest, &err), 0) << err.toStdString();

    ModalCatcher catcher;
    type(env.adminName(), longest);
    // A line edit silently cuts a text longer than its maximum, so equality here proves that the
    // whole password went in.
    EXPECT_EQ(password->text(), longest);
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join(QLatin1Char('|')).toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(env.session.user.signedIn && !window->isVisible(), vartash::testing::kFaultBoundMs);
    EXPECT_TRUE(env.session.isAdministrator());
}

// The set-secret command of another process rewrites the settings file while the program runs: the next sign-in
// takes the new master password and refuses the old one, without a restart.
TEST_F(SignIn, aSecretChangedWhileRunningCountsAtTheNextSignIn) {
    const QString ini = QDir(env.home()).filePath(db::InstallationSettings::fileName());
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QString fresh = QStringLiteral("نو-1405");
    // The cheapest cost keeps the test quick. The value is a hash, as the command could have
    // stored it, not the password itself.
    const QString line =
        QStringLiteral("master_password=\"%1\"").arg(db::SecretHash::make(fresh, db::SecretHash::Cost::Cheapest));
    // Exactly one such line must exist, or the replacement below would change nothing, or too
    // much, without a word. (?m) lets ^ and $ match at each line.
    ASSERT_EQ(text.count(QRegularExpression(QStringLiteral("(?m)^master_password=.*$"))), 1);
    text.replace(QRegularExpression(QStringLiteral("(?m)^master_password=.*$")), line);
    // Truncating matters because the new text may be shorter than the old one and would leave a
    // tail behind.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The rewrite may fall in the same clock tick as the file's first writing. A time ten seconds
    // ahead makes the change visible to a reader that compares modification times.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    file.close();

    ModalCatcher catcher;
    type(env.adminName(), fresh);
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join(QLatin1Char('|')).toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(env.session.user.signedIn && !window->isVisible(), vartash::testing::kFaultBoundMs);
    EXPECT_TRUE(env.session.isAdministrator());
    // The environment still hands out the master password it was set up with, which the file no
    // longer accepts.
    EXPECT_FALSE(env.signInAs(env.adminName(), env.masterPassword()));
}

// A master password set by the set-secret command while the program runs is shown as known as soon as the typing
// pauses, before Enter, and the one it replaced as unknown.
TEST_F(SignIn, aSecretSetWhileRunningIsColouredAsKnownBeforeEnter) {
    const QString fresh = QStringLiteral("تازه-1405");
    // The command reads the new secret as a line from its input, so the text ends in a newline.
    QString input = fresh + QLatin1Char('\n'), out, err;
    QTextStream in(&input), outStream(&out), errStream(&err);
    ASSERT_EQ(db::runSetSecretCommand(env.home(), {QStringLiteral("master_password")}, in, outStream, errStream), 0)
        << err.toStdString();
    typeText(name, env.adminName());
    typeText(password, fresh);
    ASSERT_TRUE(passwordChecked());
    EXPECT_EQ(password->palette().color(QPalette::Text), SignInWindow::foundColor());
    // Emptied first, because typeText adds to what the box already holds.
    password->clear();
    typeText(password, env.masterPassword());
    ASSERT_TRUE(passwordChecked());
    EXPECT_EQ(password->palette().color(QPalette::Text), SignInWindow::notFoundColor());
}

// A signed-in administrator goes by this label as his user name, so a user row with the same name
// could pass for him. Neither the row's own password nor the master password may open it.
TEST_F(SignIn, aRowNamedAsTheAdministratorLabelNeverSignsIn) {
    env.addUser(QStringLiteral("مدير سيستم"), QStringLiteral("pw"));
    EXPECT_FALSE(env.signInAs(QStringLiteral("مدير سيستم"), QStringLiteral("pw")));
    EXPECT_FALSE(env.signInAs(QStringLiteral("مدير سيستم"), env.masterPassword()));
    EXPECT_FALSE(env.session.isAdministrator());
}

// The master password counts only together with the administrator's name. The box still colours it
// as known under other names, so the colour is no promise that the sign-in will succeed.
TEST_F(SignIn, masterPasswordUnderAnotherNameIsNoUser) {
    ModalCatcher catcher;
    type(QStringLiteral("علي"), env.masterPassword());
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_EQ(catcher.texts(), QStringList{QStringLiteral("چنين کاربري موجود نمي باشد")});
}

TEST_F(SignIn, rightsEditorPasswordOpensTheRightsEditorAndSignsNobodyIn) {
    ModalCatcher catcher;
    const QString editorPassword = vartash::testing::rightsEditorPassword();
    // None of the users added in SetUp has this name: the password alone leads to the rights
    // editor. The bar stays at 0 because no sign-in begins.
    type(QStringLiteral("هرکسي"), editorPassword);
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_TRUE(catcher.sawName(QStringLiteral("TForm18")));
    EXPECT_FALSE(env.session.user.signedIn);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(SignIn, guestValueOpensTheContractsWindowReadOnly) {
    // The contracts window has to be registered before the sign-in can open it by its key.
    contracts::registerContractWindows(env.registry, {makeWindowContext(env.session, env.clock)});
    ModalCatcher catcher;
    const QString guest = vartash::testing::guestValue();
    // The guest value goes into both fields. Read-only shows in the five buttons below being
    // disabled.
    type(guest, guest);
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_TRUE(catcher.sawName(QStringLiteral("TForm42")));
    QWidget *contracts = env.registry.window(QStringLiteral("TForm42"));
    for (const char *button : {"BitBtn5", "BitBtn6", "BitBtn9", "btn6", "BitBtn25"})
        EXPECT_FALSE(contracts->findChild<QPushButton *>(QString::fromLatin1(button))->isEnabled()) << button;
}

TEST_F(SignIn, typedTextsAreColouredByWhetherTheyAreKnown) {
    auto colour = [](QLineEdit *edit) { return edit->palette().color(QPalette::Text); };
    typeText(name, QStringLiteral("نام"));
    // The name is coloured during typing, without the pause and worker that the password goes
    // through, so it can be checked at once.
    EXPECT_EQ(colour(name), SignInWindow::notFoundColor());
    name->clear();
    window->activateWindow();
    name->setFocus();
    typeText(name, QStringLiteral("علي"));
    EXPECT_EQ(colour(name), SignInWindow::foundColor());
    typeText(password, QStringLiteral("pass"));
    // Checked twice: before the pause the text is shown as unknown, and after it the answer for
    // "pass" is still unknown. One more key makes it "pass1", which is known.
    EXPECT_EQ(colour(password), SignInWindow::notFoundColor());
    ASSERT_TRUE(passwordChecked());
    EXPECT_EQ(colour(password), SignInWindow::notFoundColor());
    typeText(password, QStringLiteral("1"));
    ASSERT_TRUE(passwordChecked());
    EXPECT_EQ(colour(password), SignInWindow::foundColor());
    // The master password is known under any name.
    password->clear();
    typeText(password, env.masterPassword());
    ASSERT_TRUE(passwordChecked());
    EXPECT_EQ(colour(password), SignInWindow::foundColor());

    name->clear();
    typeText(name, env.adminName());
    EXPECT_EQ(colour(name), SignInWindow::foundColor());
}

// Every change of the colour the password box takes, with the text it was given for.
class PasswordColours : public QObject {
public:
    // Watches the edit from construction on, so it has to be created before the typing it is to
    // record.
    explicit PasswordColours(QLineEdit *edit) : m_edit(edit) { edit->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The event arrives when the new palette is already in place, so text and colour are read
        // as the user would see them together.
        if (watched == m_edit && event->type() == QEvent::PaletteChange)
            shown.append({m_edit->text(), m_edit->palette().color(QPalette::Text)});
        // Passes the event on, so that the edit still reacts to its new palette.
        return QObject::eventFilter(watched, event);
    }
    QList<QPair<QString, QColor>> shown;

private:
    QLineEdit *m_edit;
};

TEST_F(SignIn, typingComputesNoHashUntilItPausesThenChecksOnce) {
    // Stored as a hash already, so checking this user costs a hash computation and can be counted;
    // a plain text would not show that.
    env.addUser(QStringLiteral("ناهيد"), users::hashPassword(QStringLiteral("تند-تند-1")));
    typeText(name, QStringLiteral("ناهيد"));
    // The counter is a running total, so only differences from this value mean something.
    const int before = db::SecretHash::computedChecks();
    typeText(password, QStringLiteral("تند-تند-1"));
    // Nine keys and no hash: each key only puts the check off until the typing pauses.
    EXPECT_EQ(db::SecretHash::computedChecks(), before);
    EXPECT_EQ(password->palette().color(QPalette::Text), SignInWindow::notFoundColor());
    ASSERT_TRUE(passwordChecked());
    EXPECT_EQ(password->palette().color(QPalette::Text), SignInWindow::foundColor());
    // One check after the pause: the master password's hash, then the user's.
    EXPECT_EQ(db::SecretHash::computedChecks() - before, 2);
}

TEST_F(SignIn, anAnswerForAnEarlierTextNeverColoursTheBox) {
    env.addUser(QStringLiteral("ناهيد"), users::hashPassword(QStringLiteral("کهنه-2")));
    typeText(name, QStringLiteral("ناهيد"));
    auto *pause = window->findChild<QTimer *>(QStringLiteral("passwordPause"));
    auto *worker = window->findChild<QThreadPool *>(QStringLiteral("passwordCheckWorker"));
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(worker, nullptr);
    // In place before the first password key, so no change of colour is missed.
    PasswordColours colours(password);

    // The worker is still busy when the right password pauses, so its check waits; then one more key follows.
    const auto busy = std::make_shared<QSemaphore>();
    // Frees the worker even if a failed assertion leaves the test early; otherwise its job would
    // wait in acquire() without end. A second release after the normal one does no harm, as the
    // job takes only one.
    struct Release {
        std::shared_ptr<QSemaphore> s;
        ~Release() { s->release(); }
    } release{busy};
    // Keeps the pool busy so that the password check queues behind this job, which relies on the
    // pool running one job at a time. The job holds its own share of the semaphore, so it cannot
    // outlive it.
    worker->start([busy] { busy->acquire(); });
    typeText(password, QStringLiteral("کهنه-2"));
    // Waits for the timer alone. passwordChecked() would also wait for the worker, which is being
    // held on purpose.
    ASSERT_TRUE(QTest::qWaitFor([pause] { return !pause->isActive(); }, vartash::testing::kFaultBoundMs));
    typeText(password, QStringLiteral("x"));
    busy->release();
    ASSERT_TRUE(passwordChecked());
    // The known colour may appear only beside the exact password. Together with the trailing x it
    // would mean that the late answer was used for a newer text.
    for (const auto &[text, colour] : colours.shown)
        EXPECT_FALSE(text != QStringLiteral("کهنه-2") && colour == SignInWindow::foundColor()) << text.toStdString();
    EXPECT_EQ(password->palette().color(QPalette::Text), SignInWindow::notFoundColor());

    // Removing the x brings the right password back, which must be checked and coloured anew; the
    // dropped answer must not block it.
    QTest::keyClick(password, Qt::Key_Backspace);
    ASSERT_TRUE(passwordChecked());
    EXPECT_EQ(password->palette().color(QPalette::Text), SignInWindow::foundColor());
}

// A sign-in reuses the answers of the check made while typing, and a sign-in before the typing paused checks
// once, itself: from the first key to the main window every hash is computed once.
TEST_F(SignIn, theWayInComputesEachHashOnceWhetherTheTypingPausedOrNot) {
    struct Counts {
        int fromFirstKey = 0;
        int bySignIn = 0;
    };
    ModalCatcher catcher;
    // Each run adds a user with a password of his own, so no answer from the first run can serve
    // the second. The checks inside are EXPECT because ASSERT needs a function that returns
    // nothing.
    auto signInCounting = [this, &catcher](const QString &user, const QString &secret, bool pause) {
        env.addUser(user, users::hashPassword(secret));
        window->show();
        typeText(name, user);
        const int firstKey = db::SecretHash::computedChecks();
        typeText(password, secret);
        if (pause) {
            EXPECT_TRUE(passwordChecked());
        }
        const int click = db::SecretHash::computedChecks();
        QTest::mouseClick(accept, Qt::LeftButton);
        const int signedIn = db::SecretHash::computedChecks();
        EXPECT_TRUE(env.session.user.signedIn);
        // After the first run someone is already signed in, so the name is what proves that this
        // click signed in the new user.
        EXPECT_EQ(env.session.userName(), user);
        EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join(QLatin1Char('|')).toStdString();
        window->hide(); // shown again, it stops the bar and clears the fields
        return Counts{signedIn - firstKey, signedIn - click};
    };
    const Counts straight = signInCounting(QStringLiteral("سيما"), QStringLiteral("يکباره-3"), false);
    const Counts paused = signInCounting(QStringLiteral("ناهيد"), QStringLiteral("درنگ-3"), true);
    // Pausing moves work but adds none. If the way in cost 3 hashes, the straight run would show 3
    // at the click, and the paused run 2 while typing and 1 at the click.
    EXPECT_EQ(paused.fromFirstKey, straight.fromFirstKey);
    // The master password's answer and the user's were there before the click.
    EXPECT_EQ(paused.bySignIn, straight.bySignIn - 2);
}

TEST_F(SignIn, showDeletesUsersWithoutAName) {
    env.addUser(QString(), QStringLiteral("x"));
    env.addUser(QString(), QStringLiteral("y"));
    // Counted with the two nameless users included. SetUp showed the window before they were
    // added, so it must be hidden and shown again for the clean-up to run.
    const int before = env.countRows(QStringLiteral("user_pas"));
    window->hide();
    window->show();
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas")), before - 2);
}

TEST_F(SignIn, exitButtonAndClosingEndTheProgram) {
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    EXPECT_EQ(env.exitRequests, 1);

    // Closing the window ends the program too; hiding it after a sign-in does not.
    auto *other = new SignInWindow(env.session, env.clock);
    int exits = 0;
    QObject::connect(other, &SignInWindow::exitRequested, [&exits] { ++exits; });
    other->show();
    // Hiding must not count as closing, since a successful sign-in hides the window and the
    // program goes on.
    other->hide();
    EXPECT_EQ(exits, 0);
    other->show();
    other->close();
    EXPECT_EQ(exits, 1);
    delete other;
}

TEST(SignInProductStrip, theProductUnderTheMouseIsOpaqueAndTheOthersFaded) {
    ProductStrip strip({QStringLiteral("الف"), QStringLiteral("ب"), QStringLiteral("ج")}, {});
    EXPECT_EQ(strip.opacities(), (QList<qreal>{1.0, 1.0, 1.0}));
    QEvent enter(QEvent::Enter);
    // The event is sent by hand and handled before the call returns, so neither a real mouse nor a
    // visible strip is needed. product2 is the middle one, at index 1.
    QApplication::sendEvent(strip.findChild<QWidget *>(QStringLiteral("product2")), &enter);
    const QList<qreal> faded = strip.opacities();
    EXPECT_LT(faded.at(0), 1.0);
    EXPECT_EQ(faded.at(1), 1.0);
    EXPECT_LT(faded.at(2), 1.0);
    QEvent leave(QEvent::Leave);
    // The leave event goes to the strip, not the product: once the mouse is off the whole strip,
    // all three are opaque again.
    QApplication::sendEvent(&strip, &leave);
    EXPECT_EQ(strip.opacities(), (QList<qreal>{1.0, 1.0, 1.0}));
}

// The password change the main window offers.
class PasswordChange : public SignIn {};

TEST_F(PasswordChange, currentPasswordThenNewOneTwice) {
    ASSERT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass1")));
    const QString before = env.userValue(QStringLiteral("علي"), QStringLiteral("password"));
    ModalCatcher catcher;
    // A typo in the repetition changes nothing and says why.
    catcher.answers = {QStringLiteral("pass1"), QStringLiteral("new-secret"), QStringLiteral("new-secert")};
    EXPECT_FALSE(runPasswordChange(nullptr, env.session));
    EXPECT_EQ(catcher.texts().last(), QStringLiteral("رمز جديد و تكرار آن يكسان نيستند؛ رمز تغيير نكرد"));
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("password")), before);

    // Cleared so that the indexes below count from this second run: 0 is the current password, 1
    // the new one, 2 the repetition.
    catcher.seen.clear();
    catcher.answers = {QStringLiteral("pass1"), QStringLiteral("new-secret"), QStringLiteral("new-secret")};
    EXPECT_TRUE(runPasswordChange(nullptr, env.session));
    EXPECT_EQ(catcher.seen.at(2).title, QStringLiteral("رمز جديد را دوباره وارد كنيد"));
    EXPECT_EQ(catcher.texts().last(), QStringLiteral("تغيير رمز عبور با موفقيت انجام شد"));
    EXPECT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("new-secret")));
    // The old password has to stop working too, which shows that the stored value was replaced.
    EXPECT_FALSE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass1")));
}

TEST_F(PasswordChange, wrongCurrentPasswordEndsSilentlyAndEmptyNewIsRefused) {
    ASSERT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass1")));
    ModalCatcher catcher;
    catcher.answers = {QStringLiteral("wrong")};
    EXPECT_FALSE(runPasswordChange(nullptr, env.session));
    // A wrong current password brings neither a message nor the next question.
    EXPECT_EQ(catcher.seen.size(), 1); // the question only

    catcher.seen.clear();
    // The current password is right here, so the refusal concerns the empty new one, and the old
    // password must go on working.
    catcher.answers = {QStringLiteral("pass1"), QString()};
    EXPECT_FALSE(runPasswordChange(nullptr, env.session));
    EXPECT_EQ(catcher.texts().last(), QStringLiteral("رمز مورد قبول نيست"));
    EXPECT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass1")));
}

TEST_F(PasswordChange, usersCodeOpensTheRightsEditor) {
    ASSERT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("pass1")));
    ModalCatcher catcher;
    // Given in answer to the question for the current password, the code opens the rights editor.
    // The result is false because no password was changed.
    catcher.answers = {vartash::testing::usersCode()};
    EXPECT_FALSE(runPasswordChange(nullptr, env.session));
    EXPECT_TRUE(catcher.sawName(QStringLiteral("TForm18")));
}

TEST_F(PasswordChange, administratorWithMasterPasswordGoesStraightToTheRightsEditor) {
    ASSERT_TRUE(env.signInAs(env.adminName(), env.masterPassword()));
    ModalCatcher catcher;
    EXPECT_FALSE(runPasswordChange(nullptr, env.session));
    ASSERT_FALSE(catcher.seen.isEmpty());
    // The first window seen must already be the rights editor, so no password question came before
    // it; no answers are prepared for one.
    EXPECT_EQ(catcher.seen.constFirst().objectName, QStringLiteral("TForm18"));
}

} // namespace
