// Every window of the catalogue on a laptop's screen. ctest runs this suite once on a 1024x768 and once on a
// 1366x768 screen (the offscreen platform given that screen; on a smaller screen the suite skips): each window is
// opened with the sample data loaded, and its frame and every control it shows lie inside the screen's free area, no
// control is cut by the edge of what holds it, and no grid hides columns behind a horizontal scroll bar while the
// screen has room to show them. The previews the self-running reports open are held to the same. Run under xvfb-run
// with a window manager and QT_QPA_PLATFORM=xcb, the frames measured are the window manager's own.
#include "app/program_windows.h"
#include "frame/startup/startup_window.h"
#include "laptop_screen.h"
#include "startup_support.h"

#include "db/sample_data.h"
#include "ui/app_style.h"
#include "ui/self_running_report.h"
#include "ui/window_catalogue.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace {

QString text(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString nameOf(const QWidget *w) {
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

bool onOffscreenPlatform() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// Lets the window settle: rows loaded and columns fitted after showing, and under a window manager its frame.
void settle(QWidget *window) {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    if (onOffscreenPlatform()) return;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << window->objectName().toStdString();
    QTest::qWait(150);
}

// A control inside the viewport of a scroll area may stand outside it: the user scrolls to it.
bool scrolledContent(const QWidget *control, const QWidget *window) {
    for (const QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
        if (area && area->viewport() == w) return true;
    }
    return false;
}

// What a user of this screen would find out of reach in the window; empty when nothing is.
QStringList outOfReach(const QWidget *window) {
    QStringList faults;
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (!area.contains(frame))
        faults << QStringLiteral("frame %1 outside the free area %2").arg(text(frame), text(area));
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisible() || control->isWindow() || control->size().isEmpty()) continue;
        if (scrolledContent(control, window)) continue;
        if (!control->parentWidget()->rect().contains(control->geometry()))
            faults << QStringLiteral("%1 at %2 is cut by the edge of %3")
                          .arg(nameOf(control), text(control->geometry()), nameOf(control->parentWidget()));
        const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
        if (!area.contains(global))
            faults << QStringLiteral("%1 at %2 is off the screen").arg(nameOf(control), text(global));
    }
    for (const QAbstractScrollArea *scroll : window->findChildren<QAbstractScrollArea *>()) {
        const QScrollBar *bar = scroll->horizontalScrollBar();
        if (!scroll->isVisible() || !bar->isVisible() || bar->maximum() <= bar->minimum()) continue;
        if (frame.width() < area.width())
            faults << QStringLiteral("%1 scrolls sideways while the screen has %2 px more room")
                          .arg(nameOf(scroll))
                          .arg(area.width() - frame.width());
    }
    return faults;
}

class WindowsOnScreen : public LaptopScreenSuite {};

TEST_F(WindowsOnScreen, everyWindowOfTheCatalogueOpensWithEverythingInReach) {
    FrameEnvironment env;
    ui::WindowRegistry registry;
    ASSERT_NO_FATAL_FAILURE(openWithSampleData(env, registry));

    QStringList faults;
    QString opening;
    ModalCatcher catcher; // greetings are answered; the previews of the reports are looked at, then closed
    catcher.handler = [&](QWidget *modal) {
        settle(modal);
        for (const QString &fault : outOfReach(modal))
            faults << QStringLiteral("%1, %2 it opened: %3").arg(opening, nameOf(modal), fault);
        return false;
    };
    int opened = 0;
    for (const ui::WindowRow &row : ui::windowCatalogue()) {
        if (!registry.isRegistered(row.objectName)) continue; // the start-up window: below
        opening = row.objectName;
        QWidget *window = registry.window(row.objectName);
        ASSERT_NE(window, nullptr) << row.objectName.toStdString();
        if (registry.open(row.objectName) < 0 || !window->isVisible()) continue;
        ++opened;
        settle(window);
        for (const QString &fault : outOfReach(window)) faults << row.objectName + QStringLiteral(": ") + fault;
        // A list picked from has a dialog border: the window manager offers no edge to resize it by.
        if (row.kind == ui::WindowKind::PickList && window->minimumSize() != window->maximumSize())
            faults << row.objectName + QStringLiteral(": a pick list that can be resized");
        if (auto *report = qobject_cast<ui::SelfRunningReport *>(window)) report->run();
        window->hide();
    }
    EXPECT_GT(opened, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The start-up window shows only when the start fails, with the reason: the message and the buttons fit it, and like a
// dialog it has no edge to resize it by.
TEST_F(WindowsOnScreen, theStartUpWindowShowsItsMessageWhole) {
    FrameEnvironment env;
    QFile::remove(env.home() + QStringLiteral("/id.txt"));
    ModalCatcher catcher;
    StartupWindow window(env.session, env.clock, nullptr, env.connectionPrefix());
    window.start();
    QTRY_VERIFY_WITH_TIMEOUT(!catcher.seen.isEmpty(), 5000);
    settle(&window);
    EXPECT_TRUE(outOfReach(&window).isEmpty()) << outOfReach(&window).join(u'\n').toStdString();
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const auto *message = window.findChild<QLabel *>(QStringLiteral("messageLabel"));
    ASSERT_NE(message, nullptr);
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
}

} // namespace
