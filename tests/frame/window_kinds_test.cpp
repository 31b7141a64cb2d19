// Every window of the catalogue, built through the program's registry on a signed-in session with a year file,
// derives from the kit base its kind names and opens offscreen without a warning from Qt.
#include "app/program_windows.h"
#include "startup_support.h"
#include "ui/window_catalogue.h"

#include <QApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <set>

using namespace vartash;
using namespace vartash::frame::testing;

namespace {

// Windows still built straight on a Qt widget. Each is struck off once it stands on its kit base, until none is
// left; the test fails for a window that moved but is still listed, so the list cannot outlive its entries.
const std::set<ui::WindowId> kNotYetOnTheirBase = {
    // grid forms: deduction letters
    ui::WindowId::DeductionLetters,
    // record forms
    ui::WindowId::ExpenseBrowser,
};

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &text) {
    // The offscreen platform says so of every window it cannot raise or resize; that is no fault of the window.
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) g_warnings << text;
}

// "A < B < QDialog < QWidget < QObject", for a failure that says what the window is instead.
std::string classChain(const QObject *object) {
    QStringList names;
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass())
        names << QString::fromLatin1(meta->className());
    return names.join(QStringLiteral(" < ")).toStdString();
}

} // namespace

TEST(WindowKinds, everyWindowStandsOnTheKitBaseOfItsKindAndOpensWithoutAWarning) {
    FrameEnvironment env;
    ASSERT_TRUE(env.start());
    ASSERT_TRUE(env.signInAs(env.adminName(), env.masterPassword()));
    ui::WindowRegistry registry;
    registerProgramWindows(registry, env.session);
    ModalCatcher catcher; // windows that greet with a box or a notice are answered

    for (const ui::WindowRow &row : ui::windowCatalogue()) {
        const std::string name = row.objectName.toStdString();
        const bool listed = kNotYetOnTheirBase.count(row.id) > 0;
        if (!registry.isRegistered(row.id)) {
            // The start-up window runs before there is a registry; otherwise only a listed window may still be built
            // by its opener alone: on its base, it is registered too.
            EXPECT_TRUE(listed || row.id == ui::WindowId::Startup)
                << name << " is in the catalogue but not in the registry";
            continue;
        }
        QWidget *window = registry.window(row.id);
        ASSERT_NE(window, nullptr) << name;
        if (const char *base = ui::kitBaseClass(row.kind)) {
            const bool onBase = window->inherits(base);
            if (listed)
                EXPECT_FALSE(onBase) << name << " stands on " << base << " now: strike it off the list";
            else
                EXPECT_TRUE(onBase) << name << " is " << classChain(window) << ", not a " << base;
        } else {
            EXPECT_FALSE(listed) << name << " is a frame window, which has no kit base";
        }

        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        const int opened = registry.open(row.id);
        QApplication::processEvents();
        qInstallMessageHandler(previous);
        EXPECT_GE(opened, 0) << name;
        EXPECT_TRUE(g_warnings.isEmpty()) << name << " warned: " << g_warnings.join(u'\n').toStdString();
        window->hide();
    }
}
