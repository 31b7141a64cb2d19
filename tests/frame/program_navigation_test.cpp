// Every window the main window offers is one the program registers, and it opens: the navigation walked on the
// program's own registry over a fresh installation, signed in as the administrator.
#include "startup_support.h"

#include "app/program_windows.h"
#include "db/editions.h"
#include "frame/mainwindow/navigation.h"
#include "ui/print_report.h"

#include <QApplication>
#include <QSet>

#include <gtest/gtest.h>

namespace vartash::frame::testing {
namespace {

// The windows the entries open under any edition, with the first entry naming each.
QMap<QString, QString> navigationTargets() {
    QMap<QString, QString> targets;
    for (const NavigationEntry &entry : navigationEntries()) {
        const bool opens =
            entry.command == NavigationCommand::OpenWindow || entry.command == NavigationCommand::ComputedContractList;
        if (!opens || entry.alwaysDisabled) continue;
        for (const db::Edition &edition : db::editions()) {
            const QString target = navigationTargetFor(entry, edition.id);
            if (!target.isEmpty() && !targets.contains(target)) targets.insert(target, entry.id);
        }
    }
    return targets;
}

TEST(ProgramNavigation, EveryTargetOfTheNavigationIsRegisteredAndOpens) {
    FrameEnvironment env;
    ASSERT_TRUE(env.start());
    ASSERT_TRUE(env.signInAs(env.adminName(), env.masterPassword()));
    registerProgramWindows(env.registry, env.session);
    // A window that prints on showing leaves no preview open.
    ui::setReportPresenter([](const report::ReportTemplate &, const report::ReportData &, QWidget *) {});
    ModalCatcher catcher;
    catcher.questionAnswer = QMessageBox::No; // nothing a window asks on showing is carried out

    const QMap<QString, QString> targets = navigationTargets();
    ASSERT_GT(targets.size(), 80); // the walk reached the whole table
    QStringList missing, unopened;
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        const QString &name = it.key();
        if (!env.registry.isRegistered(name)) {
            missing << it.value() + QStringLiteral("→") + name;
            continue;
        }
        ui::OpenOptions options;
        options.modal = false;
        const int opened = env.registry.open(name, options);
        QWidget *window = env.registry.window(name);
        if (opened != 1 || !window || !window->isVisible()) unopened << it.value() + QStringLiteral("→") + name;
        if (window) window->hide();
    }
    ui::setReportPresenter({});
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) widget->hide();
    EXPECT_TRUE(missing.isEmpty()) << "not registered: " << missing.join(u' ').toStdString();
    EXPECT_TRUE(unopened.isEmpty()) << "did not open: " << unopened.join(u' ').toStdString();
}

} // namespace
} // namespace vartash::frame::testing
