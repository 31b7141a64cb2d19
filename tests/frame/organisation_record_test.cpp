// The organisation record editor: rights on edit and save, its modes, the hidden settings item, the logo.
#include "startup_support.h"

#include "frame/mainwindow/organisation_record_window.h"
#include "frame/signin/sign_in_rules.h"
#include "waits.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace {

// Drives the organisation record window through its own buttons and checks the widgets as well as
// the masolin table behind them. SetUp starts the environment, puts known values into masolin,
// adds two users whose last flag differs and fetches the window from the registry without showing
// it. A test then signs in where it needs a user, shows the window and clicks. The stored helpers
// query the database directly, so an expectation on them proves what was written, not what the
// window holds.
class OrganisationRecord : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.start());
        QSqlQuery query(env.db());
        // These are the starting values the tests compare with: cancelling must bring this masol1
        // back, and send_sms has to start as 'False' for a saved tick to show as a change. The
        // statement has no WHERE clause, so it does not depend on a key.
        ASSERT_TRUE(query.exec(
            QStringLiteral("UPDATE masolin SET nam_dasgah1 = 'اداره كل', masol1 = 'مسئول قديم', send_sms = 'False'")));
        env.addUser(QStringLiteral("writer"), QStringLiteral("w"), QStringLiteral("true"), QStringLiteral("true"));
        env.addUser(QStringLiteral("reader"), QStringLiteral("r"), QStringLiteral("true"), QStringLiteral("false"));
        window = qobject_cast<OrganisationRecordWindow *>(env.registry.window(QStringLiteral("TForm23")));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (window->isVisible()) window->hide();
    }

    // The name must be that of a child of the requested type: findChild returns null otherwise,
    // and the callers use the result directly.
    QLineEdit *edit(const char *name) { return window->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); }
    // The column name goes in as a quoted identifier, since a bound value cannot stand for a
    // column. The first row counts; a NULL and a missing row both come back as an empty string.
    QString stored(const QString &column) {
        QSqlQuery query(env.db());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT \"%1\" FROM masolin").arg(column)));
        return query.next() ? query.value(0).toString() : QString();
    }
    QByteArray storedImage() {
        QSqlQuery query(env.db());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT image FROM masolin")));
        return query.next() ? query.value(0).toByteArray() : QByteArray();
    }
    // Fires the action itself instead of sending its key, so the window need not be active. A
    // disabled action would do nothing.
    void trigger(const char *action) { window->findChild<QAction *>(QLatin1String(action))->trigger(); }

    FrameEnvironment env;
    OrganisationRecordWindow *window = nullptr;
};

TEST_F(OrganisationRecord, userWithoutInsertRightSeesTheNoticeOnEditAndSave) {
    ASSERT_TRUE(env.signInAs(QStringLiteral("reader"), QStringLiteral("r")));
    window->show();
    // The catcher has to exist before the click: the notice is modal and would otherwise wait for
    // an answer inside mouseClick.
    ModalCatcher catcher;
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(catcher.names(), QStringList{QStringLiteral("TForm34")});
    EXPECT_FALSE(window->isEditing());
    EXPECT_FALSE(edit("DBEdit3")->isEnabled());

    trigger("N2"); // F8 save
    // The catcher keeps what it has seen, so the notice from the edit button is the first entry
    // and the one from the save is the second.
    EXPECT_EQ(catcher.names().size(), 2);
    EXPECT_EQ(catcher.names().last(), QStringLiteral("TForm34"));
}

TEST_F(OrganisationRecord, administratorWithTheMasterPasswordEditsDespiteHisRight) {
    QSqlQuery query(env.db());
    // The right is withdrawn before the sign-in, so what the sign-in finds is already 'false' and
    // edit mode cannot come from the right. Both column names need quotes: insert is an SQL
    // keyword and the other contains a space.
    query.prepare(QStringLiteral("UPDATE user_pas SET \"insert\" = 'false' WHERE \"user name\" = ?"));
    query.addBindValue(env.adminName());
    ASSERT_TRUE(query.exec());
    ASSERT_TRUE(env.signInAs(env.adminName(), env.masterPassword()));
    window->show();
    ModalCatcher catcher;
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(catcher.seen.isEmpty());
    EXPECT_TRUE(window->isEditing());
}

TEST_F(OrganisationRecord, editModeKeepsTheOrganisationNamesDisabledAndSaveStaysInEditMode) {
    ASSERT_TRUE(env.signInAs(QStringLiteral("writer"), QStringLiteral("w")));
    window->show();
    EXPECT_EQ(edit("DBEdit1")->text(), QStringLiteral("اداره كل"));
    // isVisible is true only while the parents are shown too, so the button checks mean something
    // only after window->show().
    EXPECT_FALSE(button("BitBtn3")->isVisible());
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    ASSERT_TRUE(window->isEditing());
    EXPECT_FALSE(button("BitBtn1")->isVisible());
    EXPECT_TRUE(button("BitBtn3")->isVisible());
    for (const char *name : {"DBEdit1", "DBEdit2"}) EXPECT_FALSE(edit(name)->isEnabled()) << name;
    for (const char *name : {"DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "DBEdit7", "DBEdit8", "DBEdit9", "DBEdit13"})
        EXPECT_TRUE(edit(name)->isEnabled()) << name;
    EXPECT_TRUE(window->findChild<QCheckBox *>(QStringLiteral("DBCheckBox1"))->isEnabled());

    edit("DBEdit3")->setText(QStringLiteral("مسئول جديد"));
    window->findChild<QCheckBox *>(QStringLiteral("DBCheckBox1"))->setChecked(true);
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("masol1")), QStringLiteral("مسئول جديد"));
    // The tick box is stored as the text 'True', with a capital, the counterpart of the 'False'
    // set in SetUp.
    EXPECT_EQ(stored(QStringLiteral("send_sms")), QStringLiteral("True"));
    EXPECT_EQ(stored(QStringLiteral("nam_dasgah1")), QStringLiteral("اداره كل"));
    EXPECT_TRUE(window->isEditing());

    // The second change is made without pressing the edit button again, which works only because
    // the first save left the window in edit mode.
    edit("DBEdit4")->setText(QStringLiteral("دوم"));
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("masol2")), QStringLiteral("دوم"));
    EXPECT_EQ(stored(QStringLiteral("date")), env.session.dateOfDay());
}

TEST_F(OrganisationRecord, cancelDropsUnsavedChangesAndReopensInViewMode) {
    ASSERT_TRUE(env.signInAs(QStringLiteral("writer"), QStringLiteral("w")));
    ModalCatcher catcher; // the unsaved-changes question is answered with discard
    window->show();
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    edit("DBEdit3")->setText(QStringLiteral("نوشته نشود"));
    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored(QStringLiteral("masol1")), QStringLiteral("مسئول قديم"));

    // Showing the window again must start from the stored row: the dropped text is gone from the
    // box and the fields are locked, although the window was hidden while editing.
    window->show();
    EXPECT_FALSE(window->isEditing());
    EXPECT_EQ(edit("DBEdit3")->text(), QStringLiteral("مسئول قديم"));
    for (const char *name : {"DBEdit1", "DBEdit3", "DBEdit9", "DBEdit13"})
        EXPECT_FALSE(edit(name)->isEnabled()) << name;
}

TEST_F(OrganisationRecord, hiddenSettingsItemShowsTheProgrammingField) {
    window->show();
    EXPECT_FALSE(edit("DBEdit11")->isVisible());
    // The key combination reaches the window's shortcut only while the window is active, so the
    // test waits for that before sending it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
    QTest::keyClick(window, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(edit("DBEdit11")->isVisible());
    // Nobody is signed in and the edit button was not pressed, so these fields are enabled by the
    // hidden item alone.
    EXPECT_TRUE(edit("DBEdit11")->isEnabled());
    EXPECT_TRUE(edit("DBEdit12")->isEnabled());
}

TEST_F(OrganisationRecord, logoIsStoredWithTheNextSaveAndAFileThatIsNoPictureIsRefused) {
    ASSERT_TRUE(env.signInAs(QStringLiteral("writer"), QStringLiteral("w")));
    // The XXXXXX part is replaced by a unique string while the .jpg ending stays. The file is
    // deleted with its QTemporaryFile object, so both objects have to live until the last click
    // that reads them.
    QTemporaryFile jpeg(QDir::tempPath() + QStringLiteral("/logoXXXXXX.jpg"));
    ASSERT_TRUE(jpeg.open());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(&jpeg, "JPG"));
    jpeg.close();
    // This file has the same ending as the real picture, so the refusal has to come from its
    // content and not from its name.
    QTemporaryFile text(QDir::tempPath() + QStringLiteral("/notlogoXXXXXX.jpg"));
    ASSERT_TRUE(text.open());
    text.write("not a picture");
    text.close();

    QString chosen = text.fileName();
    // The chooser captures chosen by reference: assigning a new path later changes what the next
    // click picks, without setting another chooser.
    window->setLogoChooser([&chosen](QWidget *) { return chosen; });
    window->show();
    ModalCatcher catcher;
    QTest::mouseClick(button("BitBtn4"), Qt::LeftButton);
    EXPECT_EQ(catcher.seen.size(), 1);
    EXPECT_TRUE(window->logo().isEmpty());

    chosen = jpeg.fileName();
    QTest::mouseClick(button("BitBtn4"), Qt::LeftButton);
    EXPECT_FALSE(window->logo().isEmpty());
    EXPECT_TRUE(storedImage().isEmpty()); // not yet saved
    // The picture was picked in view mode, so it also has to survive the change to edit mode
    // before the save writes it.
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(storedImage(), window->logo());

    chosen.clear(); // a cancelled dialog changes nothing
    QTest::mouseClick(button("BitBtn4"), Qt::LeftButton);
    EXPECT_EQ(storedImage(), window->logo());
}

TEST_F(OrganisationRecord, fiscalYearIsStoredAsTwoAsciiDigitsAndAnythingElseIsRefused) {
    ASSERT_TRUE(env.signInAs(QStringLiteral("writer"), QStringLiteral("w")));
    struct Case {
        QString typed;
        QString stored; // empty: refused
    };
    // Persian and Arabic-Indic digits are both turned into ASCII. Too few or too many digits,
    // letters, a mix and no input are refused; 006 is not cut down to 06. The valid 05 comes last
    // to show that a save still works after a run of refusals.
    const QList<Case> cases = {{QStringLiteral("۰۶"), QStringLiteral("06")},
                               {QStringLiteral("٠٧"), QStringLiteral("07")},
                               {QStringLiteral("6"), {}},
                               {QStringLiteral("ab"), {}},
                               {QStringLiteral("006"), {}},
                               {QStringLiteral("۰a"), {}},
                               {QString(), {}},
                               {QStringLiteral("05"), QStringLiteral("05")}};
    window->show();
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    ASSERT_TRUE(window->isEditing());
    // One edit session serves the whole list, since neither a save nor a refusal leaves edit mode.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The stored year carries over from case to case: after the first two it is 07, the five
        // refused values must leave it at 07, and the last case makes it 05.
        const QString before = stored(QStringLiteral("sal"));
        edit("DBEdit9")->clear();
        typeText(edit("DBEdit9"), c.typed);
        // A new catcher for each case keeps an earlier refusal out of texts().
        ModalCatcher catcher;
        QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(catcher.texts(), QStringList{QStringLiteral("سال مالي بايد دو رقم باشد؛ مثلا 05")});
            EXPECT_EQ(stored(QStringLiteral("sal")), before);
        } else {
            EXPECT_EQ(stored(QStringLiteral("sal")), c.stored);
            EXPECT_EQ(edit("DBEdit9")->text(), c.stored);
        }
        // The rule is also asked directly with the same input. A refusal has no value there, and
        // value_or turns it into the empty string that marks a refusal in the table.
        EXPECT_EQ(fiscalYearToStore(c.typed).value_or(QString()), c.stored);
    }
}

TEST_F(OrganisationRecord, tabFollowsTheVisualOrderInBothModes) {
    ASSERT_TRUE(env.signInAs(QStringLiteral("writer"), QStringLiteral("w")));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
    // Right to left, top to bottom: officials row by row, the year and its box, the SMS number, the picture, the
    // buttons; then round again.
    const QList<QStringList> chains = {
        {"BitBtn4", "BitBtn1", "BitBtn2", "BitBtn4"},
        {"DBEdit7", "DBEdit8", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "DBEdit9", "DBCheckBox1", "DBEdit13",
         "BitBtn4", "BitBtn3", "BitBtn2", "DBEdit7"},
    };
    for (int mode = 0; mode < 2; ++mode) {
        // The first chain is walked in view mode and the second after the edit button, where
        // BitBtn3 has taken the place of the hidden BitBtn1.
        if (mode == 1) QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
        const QStringList &chain = chains.at(mode);
        // Each name is checked against its successor, and a chain ends with the name it began
        // with, so the last step closes the circle: 4 names give 3 steps and 13 names give 12.
        for (int i = 0; i + 1 < chain.size(); ++i) {
            auto *from = window->findChild<QWidget *>(chain.at(i));
            ASSERT_NE(from, nullptr) << chain.at(i).toStdString();
            // Focus is set anew for each step instead of following the last Tab, so one wrong step
            // is reported once and does not shift the rest.
            from->setFocus(Qt::TabFocusReason);
            QTest::keyClick(from, Qt::Key_Tab);
            const QWidget *reached = QApplication::focusWidget();
            EXPECT_EQ(reached ? reached->objectName() : QString(), chain.at(i + 1))
                << "mode " << mode << " from " << chain.at(i).toStdString();
        }
    }
}

} // namespace
