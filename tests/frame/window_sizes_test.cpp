// Every window the program registers is a row of the window catalogue, opens under the catalogue's name and fits a
// 1366x768 screen: its smallest size leaves room for the window manager's title bar, so its command buttons can always
// be reached (where each window opens on the screen is the catalogue's screen test). With VARTASH_SCREENSHOT_DIR set
// (run under xvfb-run with QT_QPA_PLATFORM=xcb), the sample data is loaded and each window is also saved as a
// picture, as it opened.
#include "app/program_windows.h"
#include "frame/mainwindow/navigation.h"
#include "startup_support.h"
#include "ui/window_catalogue.h"

#include "db/sample_data.h"
#include "ui/app_style.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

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
        const std::optional<ui::WindowId> id = ui::windowIdNamed(name);
        ASSERT_TRUE(id.has_value()) << name.toStdString() << " is not in the window catalogue";
        EXPECT_EQ(window->objectName(), name);
        EXPECT_EQ(window->windowTitle(), ui::windowRow(*id).title) << name.toStdString();
        const QSize needed = neededSize(window);
        const QSize least = window->minimumSize().expandedTo(needed);
        EXPECT_TRUE(fits(least)) << name.toStdString() << " needs at least " << least.width() << "x" << least.height();
        const QSize fixed = window->maximumSize();
        EXPECT_TRUE(needed.width() <= fixed.width() && needed.height() <= fixed.height())
            << name.toStdString() << " is held at " << fixed.width() << "x" << fixed.height() << " but needs "
            << needed.width() << "x" << needed.height();
        if (pictures.isEmpty() || registry.open(name) < 0 || !window->isVisible()) continue;
        QTest::qWait(50);
        window->grab().save(QDir(pictures).filePath(name + QStringLiteral(".png")));
        window->hide();
    }
}

TEST(WindowCatalogue, namesAreUniqueAndEveryWindowTheNavigationReachesIsRegistered) {
    QSet<QString> names;
    const std::vector<ui::WindowRow> &rows = ui::windowCatalogue();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ui::WindowRow &row = rows[i];
        EXPECT_EQ(static_cast<std::size_t>(row.id), i) << row.objectName.toStdString() << " stands out of id order";
        EXPECT_FALSE(names.contains(row.objectName)) << row.objectName.toStdString() << " is named twice";
        names.insert(row.objectName);
        EXPECT_EQ(ui::windowIdNamed(row.objectName), row.id) << row.objectName.toStdString();
    }
    EXPECT_FALSE(ui::windowIdNamed(QStringLiteral("TForm9999")).has_value());

    FrameEnvironment env;
    ASSERT_TRUE(env.start());
    ui::WindowRegistry registry;
    registerProgramWindows(registry, env.session);
    for (const NavigationEntry &entry : navigationEntries()) {
        if (entry.command != NavigationCommand::OpenWindow) continue;
        for (const QString &target : {entry.target, entry.editionTarget}) {
            if (target.isEmpty()) continue;
            EXPECT_TRUE(ui::windowIdNamed(target).has_value())
                << entry.id.toStdString() << " -> " << target.toStdString();
            EXPECT_TRUE(registry.isRegistered(target)) << entry.id.toStdString() << " -> " << target.toStdString();
        }
    }
}
