// Every window the frame registers, one case each: it opens under its registered name, and a data window binds
// only columns its table has in the schema registry. The main window's entries come alive exactly for the
// windows that are registered.
#include "startup_support.h"

#include "db/record_cursor.h"
#include "db/schema.h"
#include "frame/frame_windows.h"
#include "frame/mainwindow/main_window.h"
#include "frame/mainwindow/navigation.h"
#include "ui/record_form.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace {

// Checks the frame's window registry from two sides: each registered name opens a window, and the
// main window enables an entry exactly when its target is registered. The names come from a
// short-lived registry and become the test parameters, so a newly registered window gets its case
// without a change here. Each case then works on an environment of its own, signed in as the
// administrator. The names are collected while gtest builds its list of tests, so registering must
// not need a started environment.
QStringList registeredWindowNames() {
    Session session;
    ui::WindowRegistry registry;
    registerFrameWindows(registry, session, systemClock(), {});
    return registry.registeredNames();
}

class RegisteredWindow : public ::testing::TestWithParam<QString> {};

TEST_P(RegisteredWindow, opensUnderItsNameAndBindsOnlyRegisteredColumns) {
    FrameEnvironment env;
    ASSERT_TRUE(env.start());
    ASSERT_TRUE(env.signInAs(env.adminName(), env.masterPassword()));
    const QString name = GetParam();
    ModalCatcher catcher; // windows that greet with a box or a notice are answered
    QWidget *window = env.registry.window(name);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), name);
    if (auto *form = qobject_cast<ui::RecordForm *>(window)) {
        // A record form without a cursor and one whose table the schema does not know both end as
        // null here, and the assertion stops before the columns are looked up.
        const db::Table *table = form->recordCursor() ? db::findTable(form->recordCursor()->table()) : nullptr;
        ASSERT_NE(table, nullptr) << name.toStdString();
        for (const QString &column : form->boundColumns())
            EXPECT_NE(table->column(column), nullptr) << name.toStdString() << " binds " << column.toStdString();
    }
    EXPECT_GE(env.registry.open(name), 0);
    // A window that does not stay visible still passes if it showed a box that the catcher
    // answered; TForm16 is excused by name from both.
    EXPECT_TRUE(window->isVisible() || !catcher.seen.isEmpty() || name == QLatin1String("TForm16"));
    window->hide();
}

// The window name becomes the end of the test name, where gtest accepts only letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Frame, RegisteredWindow, ::testing::ValuesIn(registeredWindowNames()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

TEST(RegisteredWindows, mainWindowEntriesComeAliveExactlyForRegisteredTargets) {
    FrameEnvironment env;
    ASSERT_TRUE(env.start());
    ASSERT_TRUE(env.signInAs(env.adminName(), env.masterPassword()));
    auto *main = env.registry.windowAs<MainWindow>(QStringLiteral("TForm1"));
    ASSERT_NE(main, nullptr);
    main->refreshNavigation();
    for (const NavigationEntry &entry : navigationEntries()) {
        if (entry.command != NavigationCommand::OpenWindow || entry.hidden || entry.alwaysDisabled) continue;
        const QString target = navigationTargetFor(entry, env.session.edition.id);
        // An empty target means the entry has no window in the edition of this session, so there
        // is nothing to compare.
        if (target.isEmpty()) continue;
        QAction *action = main->navigationAction(entry.id);
        ASSERT_NE(action, nullptr) << entry.id.toStdString();
        // The comparison works both ways: an enabled entry without a window fails just like a
        // disabled entry whose window exists.
        EXPECT_EQ(action->isEnabled(), env.registry.isRegistered(target))
            << entry.id.toStdString() << " -> " << target.toStdString();
    }
}

} // namespace
