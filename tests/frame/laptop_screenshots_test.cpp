// Pictures of the whole screen as a user of a laptop meets the largest forms, the sample data loaded, for a person to
// look at (opt-in: set VARTASH_SCREENSHOT_DIR to a folder and run under xvfb-run -s "-screen 0 1366x768x24", or
// 1024x768x24, with a window manager and QT_QPA_PLATFORM=xcb, so title bars and the stacking of windows show as they
// are).
#include "app/program_windows.h"
#include "startup_support.h"

#include "db/sample_data.h"
#include "ui/app_style.h"
#include "ui/record_form.h"
#include "ui/window_catalogue.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace {

void saveScreen(const QString &folder, const QString &name) {
    QTest::qWait(400); // the window manager maps and decorates the window
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(screen.save(QDir(folder).filePath(name + QStringLiteral(".png")))) << name.toStdString();
}

TEST(LaptopScreenshots, LargestFormsAndTheWindowsTheyOpen) {
    const QString folder = qEnvironmentVariable("VARTASH_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT_DIR to a folder to take them";
    QDir().mkpath(folder);
    FrameEnvironment env;
    ASSERT_TRUE(env.start());
    ASSERT_TRUE(env.signInAs(env.adminName(), env.masterPassword()));
    ui::applyApplicationStyle(*qApp);
    ui::WindowRegistry registry;
    registerProgramWindows(registry, env.session);
    QString error;
    ASSERT_TRUE(db::loadSampleData(*env.session.databases, &error)) << error.toStdString();
    ModalCatcher catcher; // greetings are answered; the windows pictured stay
    catcher.handler = [](QWidget *window) { return ui::windowIdNamed(window->objectName()).has_value(); };

    for (const ui::WindowId id : {ui::WindowId::ContractualCover, ui::WindowId::TrustCover, ui::WindowId::ExpenseEntry,
                                  ui::WindowId::ExpenseSearch, ui::WindowId::Plans, ui::WindowId::PlanList}) {
        QWidget *window = registry.window(id);
        ASSERT_NE(window, nullptr);
        registry.open(id);
        saveScreen(folder, ui::windowName(id));
        if (id == ui::WindowId::ExpenseEntry) {
            // Enter after the heading code: the cursor goes to the payment type, which must be in sight.
            if (auto *heading = window->findChild<QWidget *>(QStringLiteral("DBEdit5"))) {
                heading->setFocus();
                QTest::keyClick(heading, Qt::Key_Return);
                saveScreen(folder, ui::windowName(id) + QStringLiteral("-after-enter"));
            }
        }
        window->hide();
    }

    // The credit distribution, closed and opened again.
    registry.open(ui::WindowId::CreditDistribution);
    registry.window(ui::WindowId::CreditDistribution)->hide();
    registry.open(ui::WindowId::CreditDistribution);
    saveScreen(folder, ui::windowName(ui::WindowId::CreditDistribution));
    registry.window(ui::WindowId::CreditDistribution)->hide();

    // The plan agreement opened from the project agreement, itself modal from the menu.
    QWidget *projects = registry.window(ui::WindowId::PaidProjectAgreement);
    ASSERT_NE(projects, nullptr);
    QTimer::singleShot(300, projects, [&] {
        saveScreen(folder, ui::windowName(ui::WindowId::PaidProjectAgreement));
        if (auto *button = projects->findChild<QPushButton *>(QStringLiteral("BitBtn17"))) button->click();
        saveScreen(folder, ui::windowName(ui::WindowId::PaidProjectAgreement) + QStringLiteral("-with-") +
                               ui::windowName(ui::WindowId::PlanAgreement));
        registry.window(ui::WindowId::PlanAgreement)->hide();
        projects->hide();
    });
    ui::OpenOptions modal;
    modal.modal = true;
    registry.open(ui::WindowId::PaidProjectAgreement, modal);

    // The county list from the value-added tax list.
    QWidget *vat = registry.window(ui::WindowId::VatList);
    ASSERT_NE(vat, nullptr);
    QTimer::singleShot(300, vat, [&] {
        QTimer::singleShot(300, vat, [&] {
            saveScreen(folder, ui::windowName(ui::WindowId::VatList) + QStringLiteral("-with-") +
                                   ui::windowName(ui::WindowId::CountyList));
            registry.window(ui::WindowId::CountyList)->hide();
            vat->hide();
        });
        if (auto *button = vat->findChild<QPushButton *>(QStringLiteral("BitBtn1"))) button->click();
    });
    registry.open(ui::WindowId::VatList, modal);
}

} // namespace
