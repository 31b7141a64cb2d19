// The background picture window, the system information window and the about window.
#include "mainwin_fixture.h"

#include "frame/mainwindow/about_window.h"
#include "frame/mainwindow/background_picture_window.h"
#include "frame/mainwindow/system_info_window.h"
#include "ui/app_style.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace mainwin_test {
namespace {

// Exercises the background picture window on small pictures made for the run, then the system
// information and about windows directly on the common fixture. A choice of picture is checked in
// the main window and in the user's stored row, and a refused or cancelled one must leave both as
// they were. Message boxes and modal windows hold up the call that opens them, so whenModalShown()
// is always set before the click or trigger that leads to one.
class PictureWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(pictures.isValid());
        ASSERT_TRUE(QDir(pictures.path()).mkpath(QStringLiteral("pics")));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Only 7 and 16 exist; every other number leads to a missing file, which the
        // unreadable-picture test relies on.
        for (int n : {7, 16}) ASSERT_TRUE(picture.save(pictures.filePath(QStringLiteral("pics/%1.jpg").arg(n)), "JPG"));
        ASSERT_TRUE(picture.save(pictures.filePath(QStringLiteral("own.png")), "PNG"));
        QFile list(pictures.filePath(QStringLiteral("image.txt")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // The folder with its separator and no line break after it.
        list.write((pictures.path() + QStringLiteral("/pics/")).toUtf8());
        // Closing writes out the buffered text, so the file is complete before the picture window
        // is created.
        list.close();
        session.edition.pictureListFile = list.fileName();
        main = showMainWindow();
        window = registry.windowAs<BackgroundPictureWindow>(QStringLiteral("TForm60"));
        // show() returns at once and lets SetUp finish, where a modal opening would wait for the
        // window to close.
        window->show();
    }
    void TearDown() override {
        window->hide();
        MainWindowTest::TearDown();
    }
    // Queries the database on each call, so it sees what was really stored, not the session's
    // copy.
    QString storedPicture() {
        return scalar(QStringLiteral("SELECT image FROM user_pas WHERE [user name] = 'ali'")).toString();
    }
    MainWindow *main = nullptr;
    BackgroundPictureWindow *window = nullptr;
};

TEST_F(PictureWindowTest, NumberedPictureShowsAtOnceAndIsStored) {
    auto *prefix = window->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    EXPECT_EQ(prefix->toPlainText(), pictures.path() + QStringLiteral("/pics/"));
    // The button's number is not the picture's: BitBtn16 stands for 7, and the path is the prefix
    // from Memo1, then 7, then .jpg.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtn16")), Qt::LeftButton); // picture 7
    EXPECT_EQ(main->backgroundPictureFile(), pictures.path() + QStringLiteral("/pics/7.jpg"));
    EXPECT_EQ(storedPicture(), pictures.path() + QStringLiteral("/pics/7.jpg"));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtn23")), Qt::LeftButton); // picture 16
    EXPECT_EQ(storedPicture(), pictures.path() + QStringLiteral("/pics/16.jpg"));
    // The session's copy of the user's row has to follow the stored one.
    EXPECT_EQ(session.user.rights.image, pictures.path() + QStringLiteral("/pics/16.jpg"));

    // Thirty-five buttons: picture 21 has none.
    int buttons = 0;
    for (const auto &picture : BackgroundPictureWindow::kPictureButtons) {
        EXPECT_NE(picture.number, 21);
        // A table entry whose button is missing from the window adds 0, so the total counts
        // buttons really found.
        buttons += window->findChild<QPushButton *>(QString::fromLatin1(picture.buttonName)) ? 1 : 0;
    }
    EXPECT_EQ(buttons, 35);
}

TEST_F(PictureWindowTest, UnreadablePictureChangesNothing) {
    // A readable picture is chosen first, so that there is something the failed choice could
    // wrongly replace.
    ASSERT_TRUE(window->choosePicture(7));
    whenModalShown([](QWidget *modal) { qobject_cast<QDialog *>(modal)->accept(); });
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtn25")), Qt::LeftButton); // no 1.jpg
    EXPECT_EQ(main->backgroundPictureFile(), pictures.path() + QStringLiteral("/pics/7.jpg"));
    EXPECT_EQ(storedPicture(), pictures.path() + QStringLiteral("/pics/7.jpg"));
}

TEST_F(PictureWindowTest, CancelledDialogChangesNothing) {
    QString answer = pictures.filePath(QStringLiteral("own.png"));
    int asked = 0;
    // The chooser takes answer by reference, so the test decides what each click gets by changing
    // the variable: first own.png, later an empty text for a cancelled dialog.
    window->setFileChooser([&](QWidget *) {
        ++asked;
        return answer;
    });
    auto *anyPicture = window->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    QTest::mouseClick(anyPicture, Qt::LeftButton);
    EXPECT_EQ(storedPicture(), pictures.filePath(QStringLiteral("own.png")));

    // After a file was once chosen, cancelling does not apply it again.
    ASSERT_TRUE(window->choosePicture(16));
    answer.clear();
    QTest::mouseClick(anyPicture, Qt::LeftButton);
    // Two questions prove that the second click did ask again; picture 16, chosen in between,
    // would be lost if the earlier own.png were applied once more.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(main->backgroundPictureFile(), pictures.path() + QStringLiteral("/pics/16.jpg"));
    EXPECT_EQ(storedPicture(), pictures.path() + QStringLiteral("/pics/16.jpg"));
}

TEST_F(PictureWindowTest, PathLongerThanTheColumnIsRefusedBeforeShowing) {
    // The temporary folder's path has 14 characters; a slash, 60 letters and /x.png bring the
    // whole to 81, over the limit of 50. The file exists and is a valid picture, so its length is
    // the only reason to refuse it.
    const QString deep = pictures.path() + QLatin1Char('/') + QString(60, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(deep + QStringLiteral("/x.png"), "PNG"));
    window->setFileChooser([&](QWidget *) { return deep + QStringLiteral("/x.png"); });
    ASSERT_TRUE(window->choosePicture(7));
    QString said;
    whenModalShown([&said](QWidget *modal) {
        said = qobject_cast<QMessageBox *>(modal)->text();
        qobject_cast<QDialog *>(modal)->accept();
    });
    // The box is answered inside this call, so said is filled by the time it returns. The wording
    // is left open; there only has to be a message.
    EXPECT_FALSE(window->chooseAnyPicture());
    EXPECT_FALSE(said.isEmpty());
    EXPECT_EQ(main->backgroundPictureFile(), pictures.path() + QStringLiteral("/pics/7.jpg"));
    EXPECT_EQ(storedPicture(), pictures.path() + QStringLiteral("/pics/7.jpg"));
}

TEST_F(PictureWindowTest, StretchFollowsTheBox) {
    auto *stretch = window->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    EXPECT_EQ(stretch->isChecked(), main->backgroundStretch());
    // The starting state is read, not assumed, so the test holds whichever way the box is set by
    // default.
    const bool before = main->backgroundStretch();
    QTest::keyClick(stretch, Qt::Key_Space);
    EXPECT_EQ(main->backgroundStretch(), !before);
}

TEST_F(MainWindowTest, SystemInformationMeasuresOnceAndShowsTheSession) {
    const QDateTime before = QDateTime::currentDateTime();
    auto *info = registry.windowAs<SystemInfoWindow>(QStringLiteral("TForm24"));
    // Set before showing, so that ClockValue gives the fixed 09:30:15.
    info->setClock(&clock);
    info->show();
    const QString cpu = info->valueText(QStringLiteral("CpuValue"));
    EXPECT_TRUE(cpu.startsWith(QStringLiteral("CPU speed: ")));
    EXPECT_TRUE(cpu.endsWith(QStringLiteral(" MHz")));
    EXPECT_EQ(info->valueText(QStringLiteral("DateValue")), QStringLiteral("05/09/23"));
    EXPECT_EQ(info->valueText(QStringLiteral("UserValue")), QStringLiteral("ali"));
    EXPECT_EQ(info->valueText(QStringLiteral("ClockValue")), QStringLiteral("09:30:15"));
    const QString start = info->valueText(QStringLiteral("StartValue"));
    // The entry time is when the program registered its windows, not when this window first opened.
    EXPECT_LE(QTime::fromString(start, QStringLiteral("hh:mm:ss")), before.time().addSecs(1));

    // Any key closes it; the next showing keeps the same measurement for a user who signed in later.
    QTest::keyClick(info, Qt::Key_A);
    EXPECT_FALSE(info->isVisible());
    // Changes the user in the session only; the window is the same object, and its next showing
    // has to pick up the new name.
    signIn(QStringLiteral("sara"));
    info->show();
    EXPECT_EQ(info->valueText(QStringLiteral("CpuValue")), cpu);
    EXPECT_EQ(info->valueText(QStringLiteral("StartValue")), start);
    EXPECT_EQ(info->valueText(QStringLiteral("UserValue")), QStringLiteral("sara"));
    // The click lands on a label inside the window, which must close it just as a click on its
    // free area would.
    QTest::mouseClick(info->findChild<QLabel *>(QStringLiteral("DateValue")), Qt::LeftButton);
    EXPECT_FALSE(info->isVisible());
}

TEST_F(MainWindowTest, AboutOpensFromHelpAndClosesOnEscapeOrExit) {
    MainWindow *main = showMainWindow();
    bool shown = false;
    whenModalShown([&shown](QWidget *modal) {
        // If no modal window appears, this never runs and shown stays false, which fails the check
        // after the trigger.
        shown = modal->objectName() == QLatin1String("TForm25");
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    main->navigationAction(QStringLiteral("r_about"))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(registry.window(QStringLiteral("TForm25"))->isVisible());

    // Reset so that the second opening, through the other action and closed by the button, has to
    // prove itself.
    shown = false;
    whenModalShown([&shown](QWidget *modal) {
        shown = true;
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    main->navigationAction(QStringLiteral("ribbon_about"))->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(MainWindowTest, MenuBarShowsTheAboutCaptionWhole) {
    // The style comes first because it can change the font and the padding that the menu's size
    // hint is worked out from.
    ui::applyApplicationStyle(*qApp);
    MainWindow *main = showMainWindow();
    auto *menu = main->findChild<QMenu *>(QStringLiteral("Ribbon1"));
    ASSERT_NE(menu, nullptr);
    // Were the action in some other menu, the measurements below would say nothing about its
    // caption.
    ASSERT_TRUE(menu->actions().contains(main->navigationAction(QStringLiteral("ribbon_about"))));
    // The menu opens as wide as it asks to be; its widest caption must not lose letters to a "…".
    menu->resize(menu->sizeHint());
    const ui::testing::PaintedText painted(menu);
    // Letters are compared sorted because text mixing Persian with (Z) may be painted in several
    // runs and in another order. A dropped letter or an added … still makes the two differ.
    EXPECT_EQ(painted.sortedLetters(), ui::testing::PaintedText::sortedLetters(QStringLiteral("درباره برنامه(Z)")));
    // Having all the letters is not enough: a run that ends beyond the menu's right edge would be
    // cut off on the screen.
    for (const auto &run : painted.runs()) EXPECT_LE(run.right, menu->width()) << run.text.toStdString();
}
} // namespace
} // namespace mainwin_test
