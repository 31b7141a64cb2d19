// Pictures of the frame's windows as a new user meets them, for a person to look at (opt-in: set
// VARTASH_SCREENSHOT_DIR to a folder; run under xvfb-run with QT_QPA_PLATFORM=xcb to see the real desktop).
#include "startup_support.h"

#include "frame/mainwindow/category_panel.h"
#include "frame/mainwindow/main_window.h"
#include "ui/app_style.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace vartash;
using namespace vartash::frame;
using vartash::frame::testing::FrameEnvironment;

// A quiet background picture, so the screenshot shows the centre as users see it.
QString writeBackground(const QString &folder) {
    // The image starts with undefined pixels, which is fine because the gradient then fills the
    // whole rectangle. The format has no alpha channel, and JPEG could not keep one.
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient gradient(600, 400, 700);
    gradient.setColorAt(0, QColor(0x8F, 0xB8, 0xE0));
    gradient.setColorAt(1, QColor(0x2F, 0x5E, 0x9C));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 60));
    // Flat ellipses around the centre: r = 20 gives a height radius of 13 (integer division), and
    // the last, r = 788, gives 525. The outer ones run past the edge and are clipped.
    for (int r = 20; r < 800; r += 24) painter.drawEllipse(QPoint(600, 400), r, r * 2 / 3);
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString path = QDir(folder).filePath(QStringLiteral("background.jpg"));
    image.save(path, "JPG");
    return path;
}

void save(QWidget *window, const QString &folder, const QString &name) {
    // Runs the event loop for a moment, so that pending layout and paint work is done before the
    // window is grabbed.
    QTest::qWait(150);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(name))) << name.toStdString();
}

TEST(FrameScreenshots, Screenshot) {
    const QString folder = qEnvironmentVariable("VARTASH_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT_DIR to a folder to take them";
    QDir().mkpath(folder);
    ui::applyApplicationStyle(*qApp);

    FrameEnvironment env;
    ASSERT_TRUE(env.start());
    const QString name = QStringLiteral("علي رضايي");
    env.addUser(name, QStringLiteral("p1"), QStringLiteral("true"), QStringLiteral("true"), QString());
    QSqlQuery query(env.db());
    query.prepare(QStringLiteral("UPDATE user_pas SET image = ? WHERE [user name] = ?"));
    // The picture goes into the environment's own home, not the screenshot folder, and must be on
    // the user's row before he signs in.
    query.addBindValue(writeBackground(env.home()));
    query.addBindValue(name);
    ASSERT_TRUE(query.exec());
    ASSERT_TRUE(env.signInAs(name, QStringLiteral("p1")));

    auto *main = qobject_cast<MainWindow *>(env.registry.window(QStringLiteral("TForm1")));
    ASSERT_NE(main, nullptr);
    main->setClock(&env.clock);
    main->setWindowState(Qt::WindowNoState);
    main->resize(1280, 800);
    env.registry.open(QStringLiteral("TForm1"));
    // Set again after opening, so the size in the picture does not depend on what opening did to
    // it.
    main->resize(1280, 800);
    main->categoryPanel(QStringLiteral("CategoryPanel2"))->setExpanded(true);
    save(main, folder, QStringLiteral("main-window.png"));
    QWidget *status = main->statusBar();
    // Cuts the right-hand 320 pixels of the status bar and enlarges them three times, to 960 wide,
    // so that small marks can be judged by eye.
    EXPECT_TRUE(status->grab()
                    .toImage()
                    .copy(status->width() - 320, 0, 320, status->height())
                    .scaled(960, status->height() * 3)
                    .save(QDir(folder).filePath(QStringLiteral("status-help.png"))));

    // Pop-up menus with shortcut letters: the window menu and the themes.
    for (QMenu *menu : {main->windowMenu(), main->findChild<QMenu *>(QStringLiteral("PopupActionBar2"))}) {
        ASSERT_NE(menu, nullptr);
        // popup() returns at once, where exec() would block until the menu closed and no picture
        // could be taken.
        menu->popup(main->mapToGlobal(QPoint(300, 200)));
        save(menu, folder, menu->objectName() + QStringLiteral(".png"));
        menu->hide();
    }

    // The registry key doubles as the file name. Each window is hidden again before the next is
    // shown.
    for (const char *window : {"TForm19", "TForm20", "TForm23", "TForm24", "TForm25", "TForm18"}) {
        QWidget *shown = env.registry.window(QString::fromLatin1(window));
        ASSERT_NE(shown, nullptr) << window;
        shown->show();
        save(shown, folder, QString::fromLatin1(window) + QStringLiteral(".png"));
        shown->hide();
    }
    // A file dialog as the logo button opens it: Persian captions, paths and sizes left to right.
    QFileDialog files(main, QStringLiteral("تصوير سازمان :"), env.home());
    // Qt has to draw the dialog itself, since a native one is not made of widgets that grab() can
    // render.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setViewMode(QFileDialog::Detail);
    files.show();
    files.resize(760, 460);
    save(&files, folder, QStringLiteral("file-dialog.png"));
    files.hide();
    main->hide();
}

} // namespace
