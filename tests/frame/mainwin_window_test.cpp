// The main window driven as a user drives it: status bar, themes, reduced menu, exits, pictures, schema upgrade.
#include "mainwin_expected_texts.h"
#include "mainwin_fixture.h"

#include "frame/mainwindow/category_panel.h"
#include "ui/app_style.h"
#include "ui/message_box.h"
#include "waits.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <functional>

namespace mainwin_test {
namespace {

// Takes whichever palette role the widget paints its background with, so the theme tests compare
// the colour set on the widget and need no screen grab.
QColor backgroundOf(QWidget *widget) {
    return widget->palette().color(widget->backgroundRole());
}

// The fixture's clock stands still at 09:30:15 until a test moves it, so the clock panel can be
// compared exactly. The date 05/09/23 is in the Persian calendar, year first, and its 05 is the
// same year that fiscalYearText() returns. Panels are counted from 1 here, and panel 2 is expected
// to be empty.
TEST_F(MainWindowTest, StatusBarShowsHelpClockDateUserAndYear) {
    MainWindow *main = showMainWindow();
    EXPECT_EQ(main->statusPanelText(1), mainwin_expected::kStatusHelp);
    EXPECT_TRUE(main->statusPanelText(2).isEmpty());
    EXPECT_EQ(main->statusPanelText(3), mainwin_expected::kStatusClock + QStringLiteral("09:30:15"));
    EXPECT_EQ(main->statusPanelText(4), mainwin_expected::kStatusDate + QStringLiteral("05/09/23"));
    EXPECT_EQ(main->statusPanelText(5), mainwin_expected::kStatusUser + QStringLiteral("ali"));
    EXPECT_EQ(main->findChild<QLabel *>(QStringLiteral("Label7"))->text(), mainwin_expected::kYearLabel);
    EXPECT_EQ(main->fiscalYearText(), QStringLiteral("05"));

    // The clock keeps running.
    clock.advanceSeconds(61);
    // Sixty-one seconds after 09:30:15 is 09:31:16: the step changes both the minutes and the
    // seconds, so a panel that refreshed just one of them would fail.
    const QString expected = mainwin_expected::kStatusClock + QStringLiteral("09:31:16");
    // The panel catches up while the event loop runs, so the test waits for the text instead of
    // reading it once. The comparison that follows repeats the check so that a timeout prints the
    // text that was really there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->statusPanelText(3) == expected; }, vartash::testing::kFaultBoundMs));
    EXPECT_EQ(main->statusPanelText(3), expected);
}

// The theme is a number kept as text in the user's shahrstan column: 4 is the brown one, 1 the
// first. The test follows it from the menu entry to the colours, to the database row and back
// again at a later sign-in.
TEST_F(MainWindowTest, BrownThemePaintsAtOnceAndComesBackAtNextSignIn) {
    MainWindow *main = showMainWindow();
    QAction *brown = main->navigationAction(QStringLiteral("ghahvei"));
    ASSERT_NE(brown, nullptr);
    EXPECT_EQ(brown->text(), mainwin_expected::kBrownTheme);
    brown->trigger();
    // Read straight after trigger(), with no events processed in between, so the new colours must
    // be set within the call itself.
    EXPECT_EQ(backgroundOf(main), QColor(0xFE, 0xF2, 0xE0));
    for (const char *panel :
         {"CategoryPanel1", "CategoryPanel2", "CategoryPanel3", "CategoryPanel4", "CategoryPanel5", "CategoryPanel6"})
        EXPECT_EQ(backgroundOf(main->categoryPanel(QString::fromLatin1(panel))), QColor(0xFE, 0xF7, 0xED)) << panel;
    // The choice has to be stored under the signed-in user's row alone. Sara's 1 is checked as
    // well, since an update without the right condition would turn her theme brown too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT shahrstan FROM user_pas WHERE [user name] = 'ali'")).toString(),
              QStringLiteral("4"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT shahrstan FROM user_pas WHERE [user name] = 'sara'")).toString(),
              QStringLiteral("1"));

    // Sign in anew as someone else, then as ali again: each gets his own colours.
    main->triggerEntry(QStringLiteral("kh_user"));
    // The order matters: the session changes to the new user first, then opening TForm1 shows the
    // window. The same MainWindow object is reused, so a theme applied just once, at construction,
    // would leave Sara with ali's brown.
    signIn(QStringLiteral("sara"));
    registry.open(QStringLiteral("TForm1"));
    EXPECT_EQ(backgroundOf(main), QColor(0xEB, 0xF3, 0xFE));
    // Hiding the window makes the next open() a real show, as after a return to the sign-in
    // window.
    main->hide();
    signIn(QStringLiteral("ali"));
    registry.open(QStringLiteral("TForm1"));
    EXPECT_EQ(backgroundOf(main), QColor(0xFE, 0xF2, 0xE0));
    EXPECT_EQ(main->appliedTheme(), 4);
}

TEST_F(MainWindowTest, UserWithoutAThemeGetsTheFirstOneAfterAUserWithAnother) {
    // Ali's window is put on theme 4 first. Without that, a fallback that simply left the colours
    // alone could pass, because the window might already be on theme 1.
    setUserColumn(QStringLiteral("ali"), QStringLiteral("shahrstan"), QStringLiteral("4"));
    addUser(QStringLiteral("reza"), QStringLiteral("true"), QString(), QString(), QStringLiteral("False"));
    // Reza has no stored theme and reza9 has a number that selects none. Both must end on theme 1,
    // not on the 4 left over from ali.
    addUser(QStringLiteral("reza9"), QStringLiteral("true"), QStringLiteral("9"), QString(), QStringLiteral("False"));
    signIn(QStringLiteral("ali"));
    MainWindow *main = showMainWindow();
    EXPECT_EQ(main->appliedTheme(), 4);
    for (const QString &name : {QStringLiteral("reza"), QStringLiteral("reza9")}) {
        // The sequence is the one a change of user takes: leave through the menu entry, sign in
        // under the other name, show the window again.
        main->triggerEntry(QStringLiteral("kh_user"));
        signIn(name);
        registry.open(QStringLiteral("TForm1"));
        EXPECT_EQ(main->appliedTheme(), 1) << name.toStdString();
        EXPECT_EQ(backgroundOf(main), QColor(0xEB, 0xF3, 0xFE)) << name.toStdString();
    }
}

// One stored value of the user's menu column, with the window expected for it.
struct ReducedMenuCase {
    const char *menu;
    bool reduced;
};

// Joins the main window fixture to the parameter, so the databases and the window are set up
// afresh for each stored value.
class ReducedMenuTest : public MainWindowTest, public ::testing::WithParamInterface<ReducedMenuCase> {};

// The match is exact, letter case included: "True" reduces the window, while "true", "False" and
// an empty text leave it whole. A comparison that ignored case would take entries away from users
// stored as "true".
TEST_P(ReducedMenuTest, OnlyExactTrueReducesTheWindow) {
    for (const char *name : {"TForm39", "TForm137", "TForm111"}) registerFake(QString::fromLatin1(name));
    // The column is written before the sign-in and the sign-in comes before the show, so the
    // window already has the value when it first appears.
    setUserColumn(QStringLiteral("ali"), QStringLiteral("menu"), QString::fromLatin1(GetParam().menu));
    signIn(QStringLiteral("ali"));
    MainWindow *main = showMainWindow();
    const bool reduced = GetParam().reduced;
    // These three panels disappear in the reduced window. Their captions are compared in both
    // states, which also ties each object name to the right panel.
    const std::pair<const char *, QString> panels[] = {{"CategoryPanel1", mainwin_expected::kBaseDataPanel},
                                                       {"CategoryPanel4", mainwin_expected::kFacilitiesPanel},
                                                       {"CategoryPanel6", mainwin_expected::kDataEntryPanel}};
    for (const auto &[name, caption] : panels) {
        CategoryPanel *panel = main->categoryPanel(QString::fromLatin1(name));
        EXPECT_EQ(panel->header()->text(), caption);
        // isVisible() is true for a child just when its parents are shown too, so this check
        // depends on the main window being on screen.
        EXPECT_EQ(panel->isVisible(), !reduced) << name;
    }
    // The reports panel stays in both states, which tells a reduced menu from an empty one.
    EXPECT_TRUE(main->categoryPanel(QStringLiteral("CategoryPanel2"))->isVisible());
    for (const char *entry : {"Action1", "Action4", "Action8"})
        EXPECT_EQ(main->navigationAction(QString::fromLatin1(entry))->isEnabled(), !reduced) << entry;
    // The hidden facilities panel's search keeps no F9 either.
    EXPECT_EQ(main->navigationAction(QStringLiteral("t_serch"))->shortcut().isEmpty(), reduced);
}

INSTANTIATE_TEST_SUITE_P(Menu, ReducedMenuTest,
                         ::testing::Values(ReducedMenuCase{"True", true}, ReducedMenuCase{"true", false},
                                           ReducedMenuCase{"False", false}, ReducedMenuCase{"", false}),
                         [](const ::testing::TestParamInfo<ReducedMenuCase> &info) {
                             // A test name in GoogleTest may not be empty, so the empty value is
                             // given a word of its own. "True" and "true" remain distinct names
                             // because case counts.
                             return *info.param.menu ? std::string(info.param.menu) : std::string("empty");
                         });

TEST_F(MainWindowTest, UnreadablePictureDoesNotStopTheShow) {
    // A reports-only user whose stored picture is gone still gets his reduced menu, theme and status bar.
    setUserColumn(QStringLiteral("ali"), QStringLiteral("image"), dir.filePath(QStringLiteral("gone.jpg")));
    // The menu and theme values differ from the defaults, so the checks below can tell whether the
    // show went on past the picture or stopped there.
    setUserColumn(QStringLiteral("ali"), QStringLiteral("menu"), QStringLiteral("True"));
    setUserColumn(QStringLiteral("ali"), QStringLiteral("shahrstan"), QStringLiteral("5"));
    signIn(QStringLiteral("ali"));
    MainWindow *main = showMainWindow();
    // The missing file leaves no picture name behind, neither the stored path nor a part of it.
    EXPECT_TRUE(main->backgroundPictureFile().isEmpty());
    EXPECT_TRUE(main->reducedMenu());
    EXPECT_FALSE(main->categoryPanel(QStringLiteral("CategoryPanel1"))->isVisible());
    EXPECT_EQ(main->appliedTheme(), 5);
    EXPECT_EQ(main->statusPanelText(5), mainwin_expected::kStatusUser + QStringLiteral("ali"));
    EXPECT_EQ(main->fiscalYearText(), QStringLiteral("05"));
}

TEST_F(MainWindowTest, ExitAsksAndOnlyYesEndsTheProgram) {
    // The program speaks Persian in Qt's own buttons as well.
    ASSERT_TRUE(ui::installPersianQtTranslation(*qApp));
    MainWindow *main = showMainWindow();
    // Both variables are filled from inside the dialog's handler by reference. They must outlive
    // the modal call, which they do because trigger() returns after the box has closed.
    QString asked;
    QStringList buttons;
    // Armed before the action is triggered, since the question blocks the test until something
    // answers it.
    whenModalShown([&asked, &buttons](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            asked = box->text();
            // Button texts may carry an ampersand that marks the shortcut letter. It is removed so
            // that the bare word is compared.
            for (auto which : {QMessageBox::Yes, QMessageBox::No})
                buttons << box->button(which)->text().remove(QLatin1Char('&'));
            box->button(QMessageBox::No)->click();
        }
    });
    main->navigationAction(QStringLiteral("Action10"))->trigger();
    EXPECT_EQ(asked, mainwin_expected::kExitQuestion);
    EXPECT_EQ(buttons, QStringList({QStringLiteral("بله"), QStringLiteral("خیر")}));
    // Answering No must leave the counter untouched. This also makes the 1 at the end of the test
    // attributable to the Yes.
    EXPECT_EQ(programEnds, 0);
    QString okText;
    whenModalShown([&okText](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            okText = box->button(QMessageBox::Ok)->text().remove(QLatin1Char('&'));
            box->button(QMessageBox::Ok)->click();
        }
    });
    // The text is a mere filler here. The call is made for its Ok button, whose caption comes from
    // the same Qt translation as Yes and No.
    ui::showInformation(main, mainwin_expected::kExitQuestion);
    EXPECT_EQ(okText, QStringLiteral("تأیید"));

    whenModalShown([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) box->button(QMessageBox::Yes)->click();
    });
    // Qt matches a window's shortcuts while that window is active, so the main window is activated
    // before the key is sent.
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_Escape);
    // Escape is a second way to the same question. The count is exactly 1: the earlier No added
    // nothing and this Yes was counted once.
    EXPECT_EQ(programEnds, 1);
}

TEST_F(MainWindowTest, NewUserReturnsToTheSignInWindow) {
    // A fake takes the place of TForm16, so the test sees that the window was opened without
    // running a real sign-in.
    registerFake(QStringLiteral("TForm16"));
    MainWindow *main = showMainWindow();
    QAction *newUser = main->navigationAction(QStringLiteral("kh_user"));
    EXPECT_EQ(newUser->text(), mainwin_expected::kNewUser);
    newUser->trigger();
    // Both halves are needed: the main window has to go as the sign-in window comes, or two
    // windows would stand open for different users.
    EXPECT_FALSE(main->isVisible());
    ASSERT_NE(fake(QStringLiteral("TForm16")), nullptr);
    EXPECT_TRUE(fake(QStringLiteral("TForm16"))->isVisible());
}

TEST_F(MainWindowTest, PanelsOpenAsAnAccordion) {
    MainWindow *main = showMainWindow();
    CategoryPanel *reports = main->categoryPanel(QStringLiteral("CategoryPanel2"));
    CategoryPanel *help = main->categoryPanel(QStringLiteral("CategoryPanel5"));
    // Clicks go to the header, the part of a panel the user presses to open or close it.
    QTest::mouseClick(reports->header(), Qt::LeftButton);
    EXPECT_TRUE(reports->isExpanded());
    QTest::mouseClick(help->header(), Qt::LeftButton);
    EXPECT_TRUE(help->isExpanded());
    EXPECT_FALSE(reports->isExpanded());
    // Counting across categoryPanels() also catches a panel that was open from the start and was
    // not closed by the clicks, which the two checks above would miss.
    int open = 0;
    for (const CategoryPanelInfo &panelInfo : categoryPanels())
        open += main->categoryPanel(panelInfo.objectName)->isExpanded() ? 1 : 0;
    EXPECT_EQ(open, 1);
}

// The entries of the side menu drawn pressed (or framed as under the mouse), by id.
QStringList pressedEntries(MainWindow *main) {
    // The result follows the order of navigationEntries(), not the order of the clicks. Expected
    // lists have to be written in that order, for example r4 before r6.
    QStringList pressed;
    for (const NavigationEntry &entry : navigationEntries()) {
        for (const CategoryPanelInfo &panelInfo : categoryPanels()) {
            // An entry is looked up on each panel in turn, and a panel that does not hold it gives
            // null, hence the test before the state is read.
            const EntryButton *button = main->categoryPanel(panelInfo.objectName)->entryButton(entry.id);
            // One of the three bits is enough. The drawn state is asked for, not the checked flag,
            // because a leftover hover frame would look pressed to the user although nothing is
            // checked.
            if (button && button->drawnState() & (QStyle::State_On | QStyle::State_Sunken | QStyle::State_MouseOver))
                pressed << entry.id;
        }
    }
    return pressed;
}

// Calls back as the window shows, before a modal stand-in closes itself.
class ShowWatch : public QObject {
public:
    // The watcher becomes a child of the watched window. When it is a local variable, as below, it
    // must be destroyed before the window, because a parent deletes its remaining children and
    // this one was not made with new.
    ShowWatch(QWidget *window, std::function<void()> shown) : QObject(window), m_shown(std::move(shown)) {
        window->installEventFilter(this);
    }

protected:
    // Runs before the window handles the event itself. Returning false passes the event on, so the
    // window still shows as usual.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Show) m_shown();
        return false;
    }

private:
    std::function<void()> m_shown;
};

// Follows one set of pressed entries through windows and menus that open and close over each
// other. The steps build on one another: the window of r4 stays open through most of them, so r4
// is expected in the lists until that window is hidden.
TEST_F(MainWindowTest, EveryEntryWhoseWindowOrMenuIsOpenLooksPressedAndNoOther) {
    using ui::WindowId;
    for (const WindowId id :
         {WindowId::SourceProjects, WindowId::PlanProjects, WindowId::GroupAbsorption, WindowId::WorkBalance})
        registerFake(ui::windowName(id));
    MainWindow *main = showMainWindow();
    CategoryPanel *reports = main->categoryPanel(QStringLiteral("CategoryPanel2"));
    // The reports panel is opened first so that its entry buttons are on screen to be clicked.
    QTest::mouseClick(reports->header(), Qt::LeftButton);
    // Events are processed after the click so that the window or menu it opens has appeared before
    // the test looks for it.
    const auto click = [&](const char *entry) {
        EntryButton *button = reports->entryButton(QString::fromLatin1(entry));
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        return button;
    };
    // Lets pending events run before reading, so the list reflects the settled state and not the
    // moment of the last call.
    const auto pressed = [&] {
        QCoreApplication::processEvents();
        return pressedEntries(main);
    };
    const auto entries = [](std::initializer_list<const char *> ids) {
        QStringList list;
        for (const char *id : ids) list << QString::fromLatin1(id);
        return list;
    };

    // A window left open: its entry stays pressed; the toolkit's hover mark, left on it as the mouse went to the
    // window, draws no frame once the mouse is elsewhere.
    EntryButton *fourth = click("r4");
    FakeScreen *sourceProjects = fake(ui::windowName(WindowId::SourceProjects));
    ASSERT_TRUE(sourceProjects->isVisible());
    EXPECT_EQ(pressed(), entries({"r4"}));
    // Set by hand and not cleared here. While the window is open r4 is pressed anyway, so the mark
    // can show its effect just later, when r4 is expected to let go.
    fourth->setAttribute(Qt::WA_UnderMouse);

    // A menu: its entry is pressed while the menu is open, and while the window chosen in it is; the window of the
    // fourth entry, open beneath, keeps its entry pressed all along.
    click("r6");
    QMenu *menu = main->popUpMenu(QStringLiteral("r6"));
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(pressed(), entries({"r4", "r6"}));
    // Makes the item current and confirms it with Return, as a user would at the keyboard. The
    // choice closes the menu and opens the window, and r6 must stay pressed across that change.
    menu->setActiveAction(main->navigationAction(QStringLiteral("MenuItem7")));
    QTest::keyClick(menu, Qt::Key_Return);
    FakeScreen *planProjects = fake(ui::windowName(WindowId::PlanProjects));
    ASSERT_TRUE(planProjects && planProjects->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(pressed(), entries({"r4", "r6"}));
    // Closing the chosen window releases r6, while r4 still has its own window open and stays.
    planProjects->hide();
    EXPECT_EQ(pressed(), entries({"r4"}));

    // A menu left without a choice, then a modal window chosen in a menu: pressed while it is open, not after.
    click("r7");
    EXPECT_EQ(pressed(), entries({"r4", "r7"}));
    // Escape closes the menu with nothing chosen, so no window takes over from it and r7 has to be
    // released at once.
    QTest::keyClick(main->popUpMenu(QStringLiteral("r7")), Qt::Key_Escape);
    EXPECT_EQ(pressed(), entries({"r4"}));
    click("r7");
    QStringList whileModal;
    // Asks for the window before the menu does, so that there is an object to put the watch on.
    registry.window(ui::windowName(WindowId::GroupAbsorption));
    ShowWatch watch(fake(ui::windowName(WindowId::GroupAbsorption)), [&] { whileModal = pressedEntries(main); });
    menu = main->popUpMenu(QStringLiteral("r7"));
    menu->setActiveAction(main->navigationAction(QStringLiteral("N77")));
    QTest::keyClick(menu, Qt::Key_Return);
    // Exactly one show: fetching the window for the watch did not display it, and the menu
    // displayed it once.
    EXPECT_EQ(fake(ui::windowName(WindowId::GroupAbsorption))->shows, 1);
    EXPECT_EQ(whileModal, entries({"r4", "r7"}));
    EXPECT_EQ(pressed(), entries({"r4"}));

    // Another window over the first: both pressed; each entry lets go as its own window closes, in either order.
    click("r8");
    EXPECT_EQ(pressed(), entries({"r4", "r8"}));
    // The window opened first closes first here. After r4 is clicked again the newer one closes,
    // so both orders are covered: r4 and r8, then r8, then r4, then none.
    sourceProjects->hide();
    EXPECT_EQ(pressed(), entries({"r8"}));
    click("r4");
    fake(ui::windowName(WindowId::WorkBalance))->hide();
    EXPECT_EQ(pressed(), entries({"r4"}));
    sourceProjects->hide();
    EXPECT_EQ(pressed(), QStringList());
    // The window's own record of chosen entries must be empty too, not merely the drawing of the
    // buttons.
    EXPECT_EQ(main->chosenPanelEntries(), QStringList());
}

TEST_F(MainWindowTest, PictureButtonsStepBetweenOneAndThirtySix) {
    ASSERT_TRUE(pictures.isValid());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // Thirty-six real files, p1.jpg to p36.jpg, so that a step cannot fail for want of a picture.
    for (int n = 1; n <= 36; ++n) ASSERT_TRUE(picture.save(pictures.filePath(QStringLiteral("p%1.jpg").arg(n)), "JPG"));
    QFile list(pictures.filePath(QStringLiteral("image.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The list file holds just the common beginning of the paths. The number and ".jpg" are added
    // to it, so the prefix ending in /p gives /p36.jpg for picture 36.
    list.write((pictures.path() + QStringLiteral("/p")).toUtf8());
    list.close();
    // Set before the window is shown, so the picture buttons work from this list from the start.
    session.edition.pictureListFile = list.fileName();

    MainWindow *main = showMainWindow();
    auto *next = main->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    auto *previous = main->findChild<QPushButton *>(QStringLiteral("BitBtn2"));
    EXPECT_FALSE(previous->isEnabled());
    for (int n = 1; n <= 36; ++n) QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(main->pictureNumber(), 36);
    // At the upper end the button is switched off, and a disabled button ignores further clicks,
    // so the number cannot run past 36.
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(main->backgroundPictureFile(), pictures.path() + QStringLiteral("/p36.jpg"));
    // Runs from 36 down to 2, which makes thirty-five clicks and ends on picture 1.
    for (int n = 36; n > 1; --n) QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(main->pictureNumber(), 1);
    EXPECT_FALSE(previous->isEnabled());
    // The full path of the last picture shown is stored in the user's row, not its number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT image FROM user_pas WHERE [user name] = 'ali'")).toString(),
              pictures.path() + QStringLiteral("/p1.jpg"));
}

// A numbered picture whose path is longer than the user's row keeps is not stored; the warning says why.
TEST_F(MainWindowTest, PictureStepPastTheFiftyLetterLimitWarnsAndStoresNothing) {
    // The folder name alone has 50 letters, so the path exceeds the limit wherever the temporary
    // directory happens to lie.
    const QString folder = pictures.filePath(QString(50, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // The picture really exists, so the refusal can come from the length of its path and not from
    // a missing file.
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/p1.jpg"), "JPG"));
    QFile list(pictures.filePath(QStringLiteral("image.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((folder + QStringLiteral("/p")).toUtf8());
    list.close();
    session.edition.pictureListFile = list.fileName();

    MainWindow *main = showMainWindow();
    QString said;
    whenModalShown([&said](QWidget *modal) {
        said = qobject_cast<QMessageBox *>(modal)->text();
        qobject_cast<QDialog *>(modal)->accept();
    });
    QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    EXPECT_EQ(said, QStringLiteral("نام فايل تصوير بيش از 50 حرف است"));
    // toString() gives an empty string for NULL as well as for empty text, so either counts as
    // nothing stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT image FROM user_pas WHERE [user name] = 'ali'")).toString(), QString());
}

TEST_F(MainWindowTest, AdministratorStartsOnTheFirstPicture) {
    // The picture lies at a fixed place under the data folder. The test sets up neither a list
    // file nor a stored path for the user, so the administrator flag has to lead there.
    QDir(dir.path()).mkpath(QStringLiteral("data/Image"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("data/Image/1.jpg")), "JPG"));
    session.user.bypasses.administrator = true;
    MainWindow *main = showMainWindow();
    EXPECT_EQ(main->backgroundPictureFile(), dir.filePath(QStringLiteral("data/Image/1.jpg")));
}

// Replaces three tables with narrower ones, so the upgrade has columns to add in both databases:
// analiz_sanavati and shahr in the per-year one, gharardadha in the contracts one.
class SchemaUpgradeTest : public MainWindowTest {
protected:
    // The base set-up comes first because it provides the databases whose tables are dropped here.
    void SetUp() override {
        MainWindowTest::SetUp();
        // Tables as an older installation left them.
        exec(QStringLiteral("DROP TABLE analiz_sanavati"));
        exec(QStringLiteral("CREATE TABLE analiz_sanavati (ID INTEGER PRIMARY KEY)"));
        exec(QStringLiteral("DROP TABLE shahr"));
        exec(QStringLiteral("CREATE TABLE shahr (ID INTEGER PRIMARY KEY, Cod TEXT)"));
        // This table needs its connection named. Without that argument the statement goes to the
        // per-year database, as the ones above do.
        exec(QStringLiteral("DROP TABLE gharardadha"), {}, contracts());
        exec(QStringLiteral("CREATE TABLE gharardadha (ID INTEGER PRIMARY KEY, garardad TEXT)"), {}, contracts());
    }
    // Asks the database itself, so the checks do not rely on what the upgrade reports about its
    // own work.
    QStringList columnsOf(const QString &table, QSqlDatabase db) { return db::existingColumns(db, table); }
};

TEST_F(SchemaUpgradeTest, AddsWhatIsMissingOnceAndSaysSo) {
    MainWindow *main = showMainWindow();
    QString shown;
    // The report box blocks the action until it is accepted, so the handler both keeps its text
    // and closes it.
    whenModalShown([&shown](QWidget *modal) {
        shown = qobject_cast<QMessageBox *>(modal)->text();
        qobject_cast<QMessageBox *>(modal)->accept();
    });
    QAction *upgrade = main->navigationAction(QStringLiteral("N91"));
    EXPECT_EQ(upgrade->text(), mainwin_expected::kSchemaUpgrade);
    upgrade->trigger();
    // The expected additions are three columns here, one in shahr and ten in gharardadha.
    for (const char *column : {"sod_j", "sod_s", "sod_jam"})
        EXPECT_TRUE(columnsOf(QStringLiteral("analiz_sanavati"), perYear()).contains(QString::fromLatin1(column)));
    EXPECT_TRUE(columnsOf(QStringLiteral("shahr"), perYear()).contains(QStringLiteral("tel1")));
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(columnsOf(QStringLiteral("gharardadha"), contracts()).contains(QStringLiteral("t_%1").arg(n)));
    // The report names a new column as table.column. The last of the ten is looked for, so a list
    // cut short would be noticed.
    EXPECT_TRUE(shown.contains(QStringLiteral("gharardadha.t_10"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("shahr.tel1")));

    // The second run finds everything and adds nothing.
    const QStringList before = columnsOf(QStringLiteral("gharardadha"), contracts());
    whenModalShown([&shown](QWidget *modal) {
        shown = qobject_cast<QMessageBox *>(modal)->text();
        qobject_cast<QMessageBox *>(modal)->accept();
    });
    upgrade->trigger();
    EXPECT_EQ(columnsOf(QStringLiteral("gharardadha"), contracts()), before);
    // The text "t_1" is also the beginning of "t_10", so this one check rules out both names in
    // the second report.
    EXPECT_FALSE(shown.contains(QStringLiteral("t_1")));
}

TEST_F(SchemaUpgradeTest, NeedsTheAdministrator) {
    // The rights editor's toggles write "True": not enough to change every workstation's tables.
    setUserColumn(QStringLiteral("ali"), QStringLiteral("insert"), QStringLiteral("True"));
    signIn(QStringLiteral("ali"));
    MainWindow *main = showMainWindow();
    QString noticeName;
    // The notice is recognised by its object name, so a change in its wording does not break the
    // test.
    whenModalShown([&noticeName](QWidget *modal) {
        noticeName = modal->objectName();
        qobject_cast<QDialog *>(modal)->accept();
    });
    // Called directly to get the list of added columns, which must be empty when the right is
    // lacking.
    EXPECT_TRUE(main->runSchemaUpgrade().isEmpty());
    EXPECT_EQ(noticeName, ui::kAccessRestrictedName);
    // One table from each database is checked, since a refusal that came too late could have
    // altered the first and not the second.
    EXPECT_FALSE(columnsOf(QStringLiteral("shahr"), perYear()).contains(QStringLiteral("tel1")));
    EXPECT_FALSE(columnsOf(QStringLiteral("gharardadha"), contracts()).contains(QStringLiteral("t_1")));
}

} // namespace
} // namespace mainwin_test
