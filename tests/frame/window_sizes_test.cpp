// Every window the program registers fits a 1366x768 screen: its smallest size and the size it opens at leave room
// for the window manager's title bar, so its command buttons can always be reached. With VARTASH_SCREENSHOT_DIR set
// (run under xvfb-run with QT_QPA_PLATFORM=xcb), the sample data is loaded and each window is also saved as a
// picture, as it opened.
#include "app/program_windows.h"
#include "startup_support.h"

#include "db/sample_data.h"
#include "ui/app_style.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace {

const QSize kScreen(1366, 768);
constexpr int kTitleBar = 32;

// What the window's controls need at the least (labels their text's width); a fixed size below it cuts them.
QSize neededSize(QWidget *window) {
    QLayout *layout = window->layout();
    if (!layout) return window->minimumSize();
    layout->activate();
    return layout->totalMinimumSize();
}

bool fits(const QSize &size) {
    return size.width() <= kScreen.width() && size.height() + kTitleBar <= kScreen.height();
}

} // namespace

TEST(WindowSizes, everyRegisteredWindowFitsA1366By768Screen) {
    FrameEnvironment env;
    ASSERT_TRUE(env.start());
    ASSERT_TRUE(env.signInAs(env.adminName(), env.masterPassword()));
    // Measured in the program's own look: its Persian font takes more room than the platform's.
    ui::applyApplicationStyle(*qApp);
    ui::WindowRegistry registry;
    registerProgramWindows(registry, env.session);
    const QString pictures = qEnvironmentVariable("VARTASH_SCREENSHOT_DIR");
    if (!pictures.isEmpty()) {
        QDir().mkpath(pictures);
        // Pictures show the windows with rows in them, as `--sample-data` gives a first look.
        QString error;
        ASSERT_TRUE(db::loadSampleData(*env.session.databases, &error)) << error.toStdString();
    }

    ModalCatcher catcher; // windows that greet with a box or a notice are answered
    QStringList names = registry.registeredNames();
    names.sort();
    ASSERT_GT(names.size(), 100);
    for (const QString &name : std::as_const(names)) {
        if (name == QLatin1String("TForm1")) continue; // the main window fills the screen it is given
        QWidget *window = registry.window(name);
        ASSERT_NE(window, nullptr) << name.toStdString();
        const QSize needed = neededSize(window);
        const QSize least = window->minimumSize().expandedTo(needed);
        EXPECT_TRUE(fits(least)) << name.toStdString() << " needs at least " << least.width() << "x" << least.height();
        const QSize fixed = window->maximumSize();
        EXPECT_TRUE(needed.width() <= fixed.width() && needed.height() <= fixed.height())
            << name.toStdString() << " is held at " << fixed.width() << "x" << fixed.height() << " but needs "
            << needed.width() << "x" << needed.height();
        if (registry.open(name) < 0 || !window->isVisible()) continue;
        EXPECT_TRUE(fits(window->size())) << name.toStdString() << " opens at " << window->width() << "x"
                                          << window->height();
        if (!pictures.isEmpty()) {
            QTest::qWait(50);
            window->grab().save(QDir(pictures).filePath(name + QStringLiteral(".png")));
        }
        window->hide();
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
