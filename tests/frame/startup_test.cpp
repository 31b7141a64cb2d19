// Start-up: edition choice, hand-over to the sign-in window, the database message, the date of the day.
#include "startup_support.h"

#include "db/connections.h"
#include "db/editions.h"
#include "db/settings.h"
#include "frame/frame_texts.h"
#include "frame/startup/startup_sequence.h"
#include "frame/startup/startup_window.h"
#include "waits.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace {

QString storedDate(const FrameEnvironment &env) {
    QSqlQuery query(env.db());
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT \"date\" FROM masolin")));
    return query.next() ? query.value(0).toString() : QString();
}

TEST(StartupWindow, vornStartsThenHandsOverToSignInOnceTheSequenceReturned) {
    FrameEnvironment env(QStringLiteral("vorn"));
    StartupWindow window(env.session, env.clock, nullptr, env.connectionPrefix());
    window.show();

    QTRY_VERIFY_WITH_TIMEOUT(window.sequenceSucceeded(), vartash::testing::kFaultBoundMs);
    auto *timer = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    // No fixed delay stands between the sequence and the sign-in window.
    EXPECT_EQ(timer->interval(), 0);
    EXPECT_TRUE(timer->isSingleShot());

    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), vartash::testing::kFaultBoundMs);
    QWidget *signIn = env.registry.window(QStringLiteral("TForm16"));
    ASSERT_NE(signIn, nullptr);
    EXPECT_TRUE(signIn->isVisible());

    EXPECT_TRUE(env.session.edition.matched);
    EXPECT_EQ(env.session.edition.id, QStringLiteral("vorn"));
    EXPECT_EQ(env.session.organisation.dateOfDay, storedDate(env));
    signIn->hide();
}

// Counts the times a widget was shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget *widget) { widget->installEventFilter(this); }
    int shows = 0;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) ++shows;
        return QObject::eventFilter(watched, event);
    }
};

// The program starts the window unseen: a sequence that succeeds hands over to the sign-in window without the
// start-up window ever showing, one that fails shows the window under its message, and work the sequence waits for
// that answers no stops the start before anything is read or shown.
TEST(StartupWindow, anUnseenStartShowsTheWindowOnlyWhenTheSequenceFails) {
    {
        FrameEnvironment env(QStringLiteral("vorn"));
        StartupWindow window(env.session, env.clock, nullptr, env.connectionPrefix());
        ShowCounter counter(&window);
        int waited = 0;
        window.setWaitBeforeSequence([&waited] { return ++waited > 0; });
        window.start();
        QTRY_VERIFY_WITH_TIMEOUT(env.registry.isBuilt(QStringLiteral("TForm16")), vartash::testing::kFaultBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(env.registry.window(QStringLiteral("TForm16"))->isVisible(),
                                 vartash::testing::kFaultBoundMs);
        EXPECT_TRUE(window.sequenceSucceeded());
        EXPECT_EQ(waited, 1);
        EXPECT_EQ(counter.shows, 0);
        EXPECT_EQ(env.session.organisation.dateOfDay, storedDate(env));
        env.registry.window(QStringLiteral("TForm16"))->hide();
    }
    {
        FrameEnvironment env;
        QFile::remove(env.home() + QStringLiteral("/id.txt"));
        ModalCatcher catcher;
        StartupWindow window(env.session, env.clock, nullptr, env.connectionPrefix());
        window.start();
        QTRY_VERIFY_WITH_TIMEOUT(!catcher.seen.isEmpty(), vartash::testing::kFaultBoundMs);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(catcher.texts().constFirst().contains(QStringLiteral("id.txt")));
        EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("messageLabel"))->text(), window.failureMessage());
        EXPECT_FALSE(env.registry.isBuilt(QStringLiteral("TForm16")));
    }
    {
        FrameEnvironment env(QStringLiteral("vorn"));
        const QString dateBefore = storedDate(env);
        StartupWindow window(env.session, env.clock, nullptr, env.connectionPrefix());
        int waited = 0;
        window.setWaitBeforeSequence([&waited] {
            ++waited;
            return false;
        });
        window.start();
        QTRY_COMPARE_WITH_TIMEOUT(waited, 1, vartash::testing::kFaultBoundMs);
        // Nothing goes on: no hand-over to the sign-in window is on its way.
        EXPECT_FALSE(window.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        EXPECT_FALSE(window.sequenceSucceeded());
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(env.registry.isBuilt(QStringLiteral("TForm16")));
        EXPECT_FALSE(env.session.edition.matched);
        EXPECT_EQ(storedDate(env), dateBefore);
    }
}

TEST(StartupWindow, kelmutBuildsItsConnectionWithTheInstanceName) {
    FrameEnvironment env(QStringLiteral("kelmut"));
    const db::Edition *kelmut = db::findEdition(QStringLiteral("kelmut"));
    ASSERT_NE(kelmut, nullptr);
    env.writeFile(db::serverNameFilePath(*kelmut, *env.session.settings), QByteArrayLiteral("fileserver"));
    ASSERT_TRUE(env.start());
    EXPECT_EQ(env.session.edition.serverName, QStringLiteral("fileserver"));

    // On SQL Server the same edition reaches the named instance of the server in the file.
    env.session.settings->setValue(QStringLiteral("Engine/per_year"), QStringLiteral("sqlserver"));
    QString error;
    const auto target = db::perYearTarget(kelmut, *env.session.settings, env.session.edition.serverName, &error);
    ASSERT_TRUE(target.has_value()) << error.toStdString();
    EXPECT_EQ(target->server.text(), QStringLiteral("fileserver\\SQL2008"));
    EXPECT_TRUE(env.session.edition.perYearConnectionText.endsWith(QStringLiteral("fileserver\\SQL2008")))
        << env.session.edition.perYearConnectionText.toStdString();
    EXPECT_TRUE(env.session.edition.showsOrganisationPicture);
}

struct UnknownEdition {
    const char *name;
    QByteArray idText;
};

void PrintTo(const UnknownEdition &c, std::ostream *os) {
    *os << c.name;
}

class StartupUnknownEdition : public ::testing::TestWithParam<UnknownEdition> {};

TEST_P(StartupUnknownEdition, staysWithItsExitButtonAndTheDatabaseMessage) {
    FrameEnvironment env;
    env.writeIdFile(GetParam().idText);
    ModalCatcher catcher;
    StartupWindow window(env.session, env.clock, nullptr, env.connectionPrefix());
    window.show();

    QTRY_VERIFY_WITH_TIMEOUT(!catcher.seen.isEmpty(), vartash::testing::kFaultBoundMs);
    EXPECT_FALSE(window.sequenceSucceeded());
    EXPECT_FALSE(window.failureMessage().isEmpty());
    EXPECT_EQ(catcher.texts().constFirst(), window.failureMessage());
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("messageLabel"))->text(), window.failureMessage());

    // Nothing was selected: no server name read, no connection text, and the window stays.
    EXPECT_FALSE(env.session.edition.matched);
    EXPECT_TRUE(env.session.edition.serverName.isEmpty());
    EXPECT_TRUE(env.session.edition.perYearConnectionText.isEmpty());
    EXPECT_FALSE(window.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive()); // no hand-over on its way
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(env.registry.isBuilt(QStringLiteral("TForm16")));

    auto *exit = window.findChild<QPushButton *>(QStringLiteral("BitBtn3"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("  خـروج  "));
    int exits = 0;
    QObject::connect(&window, &StartupWindow::exitRequested, [&exits] { ++exits; });
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_EQ(exits, 1);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, vartash::testing::kFaultBoundMs));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(exits, 2);
}

INSTANTIATE_TEST_SUITE_P(Ids, StartupUnknownEdition,
                         ::testing::Values(UnknownEdition{"capitalised", QByteArrayLiteral("Kelmut")},
                                           UnknownEdition{"lineBreak", QByteArrayLiteral("kelmut\n")},
                                           UnknownEdition{"windowsLineBreak", QByteArrayLiteral("vorn\r\n")},
                                           UnknownEdition{"empty", QByteArray()}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StartupWindow, missingIdFileStopsWithAMessage) {
    FrameEnvironment env;
    QFile::remove(env.home() + QStringLiteral("/id.txt"));
    ModalCatcher catcher;
    StartupWindow window(env.session, env.clock, nullptr, env.connectionPrefix());
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!catcher.seen.isEmpty(), vartash::testing::kFaultBoundMs);
    EXPECT_TRUE(catcher.texts().constFirst().contains(QStringLiteral("id.txt")));
    EXPECT_TRUE(window.isVisible());

    // The window's own text draws the file's path on a left-to-right line of its own, a line that copies as the path.
    const QString message = window.failureMessage();
    const qsizetype open = message.indexOf(QChar(0x2066));
    const QString path = message.mid(open + 1, message.indexOf(QChar(0x2069)) - open - 1);
    ASSERT_TRUE(path.endsWith(QStringLiteral("id.txt"))) << message.toStdString();
    auto *document = window.findChild<QLabel *>(QStringLiteral("messageLabel"))->findChild<QTextDocument *>();
    ASSERT_NE(document, nullptr);
    const QTextBlock line = document->findBlock(int(document->toRawText().indexOf(path)));
    EXPECT_EQ(line.text(), path);
    EXPECT_EQ(line.textDirection(), Qt::LeftToRight);
    EXPECT_EQ(line.next().textDirection(), Qt::RightToLeft);
}

TEST(StartupWindow, serverNameWithExtraKeysIsRefused) {
    FrameEnvironment env(QStringLiteral("kelmut"));
    const db::Edition *kelmut = db::findEdition(QStringLiteral("kelmut"));
    env.writeFile(db::serverNameFilePath(*kelmut, *env.session.settings),
                  QByteArrayLiteral("srv;Initial Catalog=master"));
    const StartupOutcome outcome = runStartupSequence(env.session, env.clock, env.connectionPrefix());
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.message.isEmpty());
    EXPECT_TRUE(env.session.connections.perYear.isEmpty());
}

struct DateOfDayCase {
    int month;
    int day;
    const char *expected;
};

void PrintTo(const DateOfDayCase &c, std::ostream *os) {
    *os << c.expected;
}

class StartupDateOfDay : public ::testing::TestWithParam<DateOfDayCase> {};

TEST_P(StartupDateOfDay, yearFromSalMonthAndDayFromTheCalendar) {
    FrameEnvironment env;
    env.setFiscalYear(QStringLiteral("96"));
    env.clock.setPersian(1396, GetParam().month, GetParam().day);
    ASSERT_TRUE(env.start());
    EXPECT_EQ(env.session.dateOfDay(), QString::fromLatin1(GetParam().expected));
    EXPECT_EQ(env.session.fiscalYear(), QStringLiteral("96"));
    // Written once, in its final form.
    EXPECT_EQ(storedDate(env), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Examples, StartupDateOfDay,
                         ::testing::Values(DateOfDayCase{4, 1, "96/04/01"}, DateOfDayCase{11, 25, "96/11/25"},
                                           DateOfDayCase{12, 5, "96/12/05"}, DateOfDayCase{4, 21, "96/04/21"}),
                         [](const auto &info) {
                             return "month" + std::to_string(info.param.month) + "day" + std::to_string(info.param.day);
                         });

TEST(StartupDateOfDay, calendarYearIsNeverUsed) {
    FrameEnvironment env;
    env.setFiscalYear(QStringLiteral("96"));
    env.clock.setPersian(1405, 4, 1);
    ASSERT_TRUE(env.start());
    EXPECT_EQ(env.session.dateOfDay(), QStringLiteral("96/04/01"));
}

} // namespace

namespace {

// A start refused before any window is open (a folder others may write, another user's installation, a relative path
// root cannot name) is told in the program's own box: right to left, its button in Persian, its text as said. Run in
// a process of its own, whose look nothing set before (no Persian words for Qt's own buttons yet).
TEST(StartupWindow, aRefusedStartIsToldRightToLeftWithTheProgramsOwnButton) {
    // As the program stands before its look is set (the tests' own start sets the direction alone).
    QApplication::setLayoutDirection(Qt::LeftToRight);
    const QString refusal = QStringLiteral("كاربران ديگر مي توانند /srv/office را بنويسند؛ برنامه اجرا نمي شود");
    bool shown = false;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QStringList buttons;
    QString text;
    whenModalShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) return;
        shown = true;
        direction = box->layoutDirection();
        text = box->text();
        for (QAbstractButton *button : box->buttons()) buttons << button->text();
        box->buttons().value(0)->click();
    });
    tellStartRefused(*qApp, refusal);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ASSERT_TRUE(shown);
    EXPECT_EQ(direction, Qt::RightToLeft);
    EXPECT_EQ(text, refusal);
    ASSERT_EQ(buttons.size(), 1);
    // The button's word is Persian: letters of the Arabic script, none of the Latin one.
    const QString word = buttons.first();
    EXPECT_TRUE(std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.script() == QChar::Script_Arabic; }))
        << word.toStdString();
    EXPECT_FALSE(std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.script() == QChar::Script_Latin; }))
        << word.toStdString();
}

} // namespace
