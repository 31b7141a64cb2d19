// The main window behind the real sign-in window: the theme a user chose comes back at his next sign-in, and
// "كاربر جديد" returns to an empty sign-in window.
#include "mainwin_expected_texts.h"
#include "startup_support.h"

#include "frame/mainwindow/main_window.h"
#include "waits.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace vartash;
using namespace vartash::frame;
using vartash::frame::testing::FrameEnvironment;

// Types the name and password into the sign-in window, accepts, and waits for the main window.
MainWindow *signInThroughWindow(FrameEnvironment &env, const QString &name, const QString &password) {
    env.registry.open(QStringLiteral("TForm16"));
    QWidget *signIn = env.registry.window(QStringLiteral("TForm16"));
    auto *nameBox = signIn->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *passwordBox = signIn->findChild<QLineEdit *>(QStringLiteral("Edit2"));
    // Runs at each sign-in, so it also checks that the name and password of the user before are
    // gone when the window comes back.
    EXPECT_TRUE(nameBox->text().isEmpty());
    EXPECT_TRUE(passwordBox->text().isEmpty());
    vartash::frame::testing::typeText(nameBox, name);
    vartash::frame::testing::typeText(passwordBox, password);
    QTest::mouseClick(signIn->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    auto *main = qobject_cast<MainWindow *>(env.registry.window(QStringLiteral("TForm1")));
    // The wait handles events and ends as soon as the window is visible; the bound is used up only
    // when the sign-in fails.
    EXPECT_TRUE(QTest::qWaitFor([main] { return main->isVisible(); }, vartash::testing::kFaultBoundMs));
    return main;
}

// ali starts with theme 2 and changes to 4, then sara signs in with theme 1. Her turn in between
// matters: the 4 found at ali's second sign-in cannot be left over from the window and has to come
// from his stored row.
TEST(MainWindowSignIn, ThemeComesBackAtTheNextSignInAndNewUserEmptiesTheSignIn) {
    FrameEnvironment env;
    ASSERT_TRUE(env.start());
    // The last argument is the stored theme, 2 here, which appliedTheme() must report right after
    // the sign-in.
    env.addUser(QStringLiteral("ali"), QStringLiteral("p1"), QStringLiteral("true"), QStringLiteral("true"),
                QStringLiteral("2"));
    env.addUser(QStringLiteral("sara"), QStringLiteral("p2"), QStringLiteral("true"), QStringLiteral("true"),
                QStringLiteral("1"));

    MainWindow *main = signInThroughWindow(env, QStringLiteral("ali"), QStringLiteral("p1"));
    ASSERT_TRUE(main->isVisible());
    EXPECT_EQ(main->appliedTheme(), 2);
    EXPECT_EQ(main->statusPanelText(5), mainwin_expected::kStatusUser + QStringLiteral("ali"));
    main->navigationAction(QStringLiteral("ghahvei"))->trigger();
    // The choice is already stored while the main window is still open, before the user leaves
    // through kh_user.
    EXPECT_EQ(env.userValue(QStringLiteral("ali"), QStringLiteral("shahrstan")), QStringLiteral("4"));

    main->navigationAction(QStringLiteral("kh_user"))->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(env.registry.window(QStringLiteral("TForm16"))->isVisible());

    main = signInThroughWindow(env, QStringLiteral("sara"), QStringLiteral("p2"));
    // The colour is checked as well as the number, because it shows that the palette really
    // changed: this one belongs to theme 1, the one at the end to theme 4.
    EXPECT_EQ(main->palette().color(QPalette::Window), QColor(0xEB, 0xF3, 0xFE));
    EXPECT_EQ(main->statusPanelText(5), mainwin_expected::kStatusUser + QStringLiteral("sara"));
    main->navigationAction(QStringLiteral("kh_user"))->trigger();

    main = signInThroughWindow(env, QStringLiteral("ali"), QStringLiteral("p1"));
    EXPECT_EQ(main->appliedTheme(), 4);
    EXPECT_EQ(main->palette().color(QPalette::Window), QColor(0xFE, 0xF2, 0xE0));
    main->hide();
}

} // namespace
