// Every window of the catalogue, built through the program's registry on a signed-in session with a year file,
// derives from the kit base its kind names and opens offscreen without a warning from Qt.
#include "app/program_windows.h"
#include "startup_support.h"
#include "ui/window_catalogue.h"

#include <QApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame::testing;

namespace {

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
        if (!registry.isRegistered(row.id)) {
            // The start-up window runs before there is a registry; every other window is registered.
            EXPECT_EQ(row.id, ui::WindowId::Startup) << name << " is in the catalogue but not in the registry";
            continue;
        }
        QWidget *window = registry.window(row.id);
        ASSERT_NE(window, nullptr) << name;
        if (const char *base = ui::kitBaseClass(row.kind)) {
            EXPECT_TRUE(window->inherits(base)) << name << " is " << classChain(window) << ", not a " << base;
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
