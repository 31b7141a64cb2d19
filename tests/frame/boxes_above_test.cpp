// A box the main window asks opens above every window of the program that stays on top, and takes the keyboard:
// a box left under such a window can be neither seen nor clicked, only ended by an Esc pressed blind.
#include "app/program_windows.h"
#include "frame/mainwindow/main_window.h"
#include "startup_support.h"
#include "ui/app_style.h"
#include "ui/window_catalogue.h"
#include "waits.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vartash;
using namespace vartash::frame::testing;
using vartash::ui::testing::whenModalShown;

namespace {

const QString kExitQuestion = QStringLiteral("آبا مايل به خروج از برنامه هستيد ؟");

// The main window of a signed-in session with every window of the program registered.
class BoxesAbove : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.start());
        ASSERT_TRUE(env.signInAs(env.adminName(), env.masterPassword()));
        registerProgramWindows(registry, env.session);
        main = registry.windowAs<frame::MainWindow>(ui::WindowId::MainWindow);
        ASSERT_NE(main, nullptr);
        main->setProgramEnd([this] { ++programEnds; });
        ModalCatcher greetings; // a window that greets with a box is answered
        registry.open(ui::WindowId::MainWindow);
    }
    void TearDown() override {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible()) widget->hide();
    }

    // "خروج" clicked in the quick bar, as the user clicks it.
    void clickExit() {
        QAction *exit = main->navigationAction(QStringLiteral("Action10"));
        ASSERT_NE(exit, nullptr);
        for (QToolBar *bar : main->findChildren<QToolBar *>()) {
            if (QWidget *button = bar->widgetForAction(exit); button && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        exit->trigger();
    }

    FrameEnvironment env;
    ui::WindowRegistry registry;
    frame::MainWindow *main = nullptr;
    int programEnds = 0;
};

TEST_F(BoxesAbove, theExitQuestionOpensAboveEachWindowThatStaysOnTopWithTheKeyboard) {
    // The table: every window of the catalogue that stays on top and stays open once opened.
    QList<ui::WindowRow> onTop;
    for (const ui::WindowRow &row : ui::windowCatalogue()) {
        if (row.kind == ui::WindowKind::PickList || !registry.isRegistered(row.id)) continue;
        QWidget *window = registry.window(row.id);
        if (window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) onTop << row;
    }
    EXPECT_TRUE(std::any_of(onTop.cbegin(), onTop.cend(),
                            [](const ui::WindowRow &row) { return row.id == ui::WindowId::CreditDistribution; }));

    for (const ui::WindowRow &row : std::as_const(onTop)) {
        const std::string name = row.objectName.toStdString();
        QWidget *window = registry.window(row.id);
        {
            ModalCatcher greetings; // a window that greets with a box is answered
            registry.open(row.id);
            // A report that runs by itself is asked over while it waits to start.
            if (row.kind == ui::WindowKind::SelfRunningReport)
                if (auto *start = window->findChild<QTimer *>(QStringLiteral("Timer1"))) start->stop();
            QApplication::processEvents();
        }
        // The please-wait notice closes itself at once in the tests; it has no time to hide a box.
        if (!window->isVisible()) continue;
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << name;
        // The user clicks into the main window; the window on top stays drawn over it.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main, vartash::testing::kFaultBoundMs)) << name;

        bool asked = false;
        whenModalShown([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr) << name;
            asked = true;
            EXPECT_EQ(box->text(), kExitQuestion) << name;
            EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << name << ": the box is under it";
            ASSERT_NE(box->windowHandle(), nullptr) << name;
            EXPECT_EQ(box->windowHandle()->transientParent(), main->windowHandle()) << name;
            // (qWaitForWindowActive would count the main window's activity as the box's: it is the box's owner.)
            EXPECT_TRUE(
                QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, vartash::testing::kFaultBoundMs))
                << name;
            QWidget *focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && box->isAncestorOf(focus)) << name << ": the keyboard is elsewhere";
            // Esc where the keyboard is: No, the program goes on.
            QTest::keyClick(focus ? focus : box, Qt::Key_Escape);
            if (box->isVisible()) box->reject();
        });
        clickExit();
        EXPECT_TRUE(asked) << name;
        EXPECT_EQ(programEnds, 0) << name;
        window->hide();
    }
}

// The whole screen while the exit question is asked over the credit distribution window: run under an X server
// (xvfb-run, QT_QPA_PLATFORM=xcb) with VARTASH_SCREENSHOT set to a PNG path.
TEST_F(BoxesAbove, Screenshot) {
    const QString path = qEnvironmentVariable("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    registry.open(ui::WindowId::CreditDistribution);
    QTest::qWait(300);
    main->activateWindow();
    QTest::qWait(300);
    whenModalShown([&path](QWidget *box) {
        QTest::qWait(500);
        const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
        if (import.isEmpty())
            EXPECT_TRUE(QApplication::primaryScreen()->grabWindow(0).save(path));
        else
            EXPECT_EQ(QProcess::execute(import, {QStringLiteral("-window"), QStringLiteral("root"), path}), 0);
        qobject_cast<QDialog *>(box)->reject();
    });
    clickExit();
}

} // namespace
