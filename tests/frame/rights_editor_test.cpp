// The rights editor: grid without passwords, toggles that only turn rights off, save and exit expansion, the
// refused administrator label, delete with its question, and setting a new password.
#include "builtin_values.h"
#include "startup_support.h"

#include "db/record_cursor.h"
#include "db/settings.h"
#include "frame/rights/rights_editor_rules.h"
#include "frame/rights/rights_editor_window.h"
#include "frame/signin/user_store.h"
#include "ui/data_grid.h"
#include "ui/grid_editor.h"
#include "waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace {

// Drives the rights editor over a user_pas table with the administrator and one ordinary user, and
// compares the grid, the window's record cursor and the table itself. SetUp adds the user before
// showing the window, so that the row is there when it opens, and then stands on that row, since
// the buttons act on the current one. setCell only changes the cursor; the value reaches the table
// with a save, an exit or a move to another row. env.userValue reads the table and so tells
// written values from pending ones.
class RightsEditor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.start());
        env.addUser(QStringLiteral("علي"), QStringLiteral("pass1"));
        window = qobject_cast<RightsEditorWindow *>(env.registry.window(QStringLiteral("TForm18")));
        ASSERT_NE(window, nullptr);
        window->show();
        cursor = window->recordCursor();
        row = rowOf(QStringLiteral("علي"));
        ASSERT_GE(row, 0);
        window->setCurrentRow(row);
    }
    void TearDown() override {
        if (window->isVisible()) window->hide();
    }

    // Searches the cursor's rows for an exact name. The result -1 is also used as proof that a row
    // has left the grid.
    int rowOf(const QString &name) const {
        for (int r = 0; r < cursor->rowCount(); ++r)
            if (cursor->valueAt(r, users::column::userName) == name) return r;
        return -1;
    }
    QPushButton *button(const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); }
    // Types into a cell of the row, standing on it first as a click would.
    void setCell(int r, const QString &column, const QString &text) {
        window->setCurrentRow(r);
        cursor->setValue(column, text);
    }
    // The rows the grid shows, a new row being typed included.
    int rowCount() const { return window->grid()->model()->rowCount(); }
    // Grid columns are looked up by field name through the model, so the tests do not depend on
    // the order of the columns.
    int columnOf(const QString &field) const {
        return qobject_cast<ui::GridColumnsModel *>(window->grid()->model())->columnOfField(field);
    }

    FrameEnvironment env;
    RightsEditorWindow *window = nullptr;
    db::RecordCursor *cursor = nullptr;
    // A position and not a key: it has to be looked up again with rowOf after rows were added or
    // removed.
    int row = -1;
};

TEST_F(RightsEditor, gridShowsTheRightsAndNoPassword) {
    QTableView *view = window->grid();
    QStringList titles;
    // Hidden columns are left out, because the list below is what the user sees.
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c)) titles << view->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("نام كاربر"), QStringLiteral("اضافه كند"), QStringLiteral("بخواند"),
                                   QStringLiteral("حذف كند"), QStringLiteral("دسترسي كامل"), QStringLiteral("نام واحد"),
                                   QStringLiteral("ورتاش")}));
    // Stronger than a hidden column: the cursor does not carry the password at all. The scan that
    // follows also covers the hidden columns, looking for the plain text that SetUp stored.
    EXPECT_FALSE(cursor->hasField(users::column::password));
    for (int r = 0; r < view->model()->rowCount(); ++r)
        for (int c = 0; c < view->model()->columnCount(); ++c)
            EXPECT_NE(view->model()->index(r, c).data().toString(), QStringLiteral("pass1"));
    EXPECT_EQ(qobject_cast<ui::GridColumnsModel *>(view->model())->choicesOf(columnOf(users::column::vahed)).size(), 8);
}

TEST_F(RightsEditor, toggleTurnsATrueRightIntoFalseAndCannotTurnItBack) {
    QPushButton *insert = button("BitBtn6");
    ASSERT_TRUE(insert->isEnabled());
    QTest::mouseClick(insert, Qt::LeftButton);
    // The toggle writes to the table at once, without the save button, and writes 'False' with a
    // capital.
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("insert")), QStringLiteral("False"));
    EXPECT_FALSE(insert->isEnabled());
    // "all" is "false" for this user: its toggle is off from the start.
    EXPECT_FALSE(button("BitBtn7")->isEnabled());
}

TEST_F(RightsEditor, saveExpandsFullAccessAndTicksRead) {
    // With all on 'true', the save must turn delet from 'false' to 'true' and leave insert 'true'.
    // The read right is set to 'false' first, so that its tick can only come from the save.
    setCell(row, users::column::all, QStringLiteral("true"));
    setCell(row, users::column::delet, QStringLiteral("false"));
    setCell(row, users::column::read, QStringLiteral("false"));
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("delet")), QStringLiteral("true"));
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("insert")), QStringLiteral("true"));
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("read")), QStringLiteral("true"));

    // "True" in "all" expands only at exit.
    setCell(row, users::column::all, QStringLiteral("True"));
    setCell(row, users::column::delet, QStringLiteral("false"));
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    // The save tells the two spellings apart: 'true' was expanded above, while 'True' leaves delet
    // at 'false'.
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("delet")), QStringLiteral("false"));
    // The exit button closes the window and writes as well: delet goes from 'false' to 'true'
    // although the save before it had left it alone.
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("delet")), QStringLiteral("true"));
}

TEST_F(RightsEditor, reducedMenuBoxWritesTrueOrFalse) {
    auto *box = window->findChild<QCheckBox *>(QStringLiteral("DBCheckBox5"));
    QTest::mouseClick(box, Qt::LeftButton);
    // A click on the box is checked in the table only after a save. The second round returns to
    // 'False', so both texts are seen to be written.
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("menu")), QStringLiteral("True"));
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("menu")), QStringLiteral("False"));
}

TEST_F(RightsEditor, newUserIsWrittenButTheAdministratorLabelAndDuplicatesAreRefused) {
    const int before = env.countRows(QStringLiteral("user_pas"));
    ModalCatcher catcher;
    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    // The new row is appended at the end, so its index is the row count less one. This count comes
    // from the grid and includes the unsaved row, unlike env.countRows, which asks the table.
    int added = rowCount() - 1;
    setCell(added, users::column::userName, QStringLiteral("مدير سيستم"));
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    EXPECT_EQ(catcher.seen.size(), 1);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), QStringLiteral("مدير سيستم")), 0);

    // A new row is started while the refused name has not been written, so a refusal must not
    // block the next attempt.
    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    added = rowCount() - 1;
    setCell(added, users::column::userName, QStringLiteral("علي"));
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    // One message for the administrator label and one for the duplicate name. No password prompt
    // is among them, so the name is checked before a password is asked for.
    EXPECT_EQ(catcher.seen.size(), 2);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas")), before);

    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    added = rowCount() - 1;
    setCell(added, users::column::userName, QStringLiteral("سارا"));
    setCell(added, users::column::acKardis, QStringLiteral("true"));
    // A new user is written with the password typed into the prompts of "تعيين رمز" (code, then password).
    catcher.answers = {vartash::testing::confirmationCode(), QStringLiteral("sara-1"), QStringLiteral("sara-1")};
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    // The two refusals from before plus three prompts: the code, the password and its repetition.
    // A success therefore adds no message of its own.
    EXPECT_EQ(catcher.seen.size(), 5);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas")), before + 1);
    EXPECT_EQ(env.userValue(QStringLiteral("سارا"), QStringLiteral("ac_kardis")), QStringLiteral("true"));
    EXPECT_TRUE(users::passwordMatches(env.userValue(QStringLiteral("سارا"), QStringLiteral("password")),
                                       QStringLiteral("sara-1")));

    // An appended row left empty is dropped when the row is left.
    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    window->setCurrentRow(0);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas")), before + 1);
    // The grid and the table agree again, which shows that the empty row has left the grid too and
    // was not merely kept out of the table.
    EXPECT_EQ(rowCount(), before + 1);
}

TEST_F(RightsEditor, leavingAnEditedRowWritesIt) {
    setCell(row, users::column::vahed, QStringLiteral("PMS"));
    setCell(row, users::column::insert, QStringLiteral("false"));
    // Moves to a neighbour whichever place the user's row has: from row 0 to row 1, from a later
    // row to row 0. No button is pressed, so the write comes from the move.
    window->setCurrentRow(row == 0 ? 1 : 0);
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("insert")), QStringLiteral("false"));
}

TEST_F(RightsEditor, deleteAsksFirst) {
    ModalCatcher catcher;
    // The catcher otherwise answers yes, so the refusal to delete has to be set before the click.
    catcher.questionAnswer = QMessageBox::No;
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(catcher.texts(), QStringList{QStringLiteral("آيا كاربر مورد نظر حذف شود ؟")});
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), QStringLiteral("علي")), 1);

    catcher.questionAnswer = QMessageBox::Yes;
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), QStringLiteral("علي")), 0);
}

TEST_F(RightsEditor, setsANewPasswordAfterTheCodeAndNeverShowsOne) {
    ModalCatcher catcher;
    catcher.answers = {QStringLiteral("0000")}; // wrong code: nothing, no message
    QTest::mouseClick(button("BitBtn9"), Qt::LeftButton);
    // A single entry means that the wrong code ended the dialog at the first prompt and the
    // password was not asked for.
    EXPECT_EQ(catcher.seen.size(), 1);
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("password")), QStringLiteral("pass1"));

    // A repetition that differs changes nothing, with a message.
    catcher.seen.clear();
    catcher.answers = {vartash::testing::confirmationCode(), QStringLiteral("fresh"), QStringLiteral("fersh")};
    QTest::mouseClick(button("BitBtn9"), Qt::LeftButton);
    EXPECT_EQ(catcher.texts().last(), QStringLiteral("رمز جديد و تكرار آن يكسان نيستند؛ رمز تغيير نكرد"));
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("password")), QStringLiteral("pass1"));

    catcher.seen.clear();
    catcher.answers = {vartash::testing::confirmationCode(), QStringLiteral("fresh"), QStringLiteral("fresh")};
    QTest::mouseClick(button("BitBtn9"), Qt::LeftButton);
    EXPECT_EQ(catcher.texts().last(), QStringLiteral("تغيير رمز عبور با موفقيت انجام شد"));
    const QString stored = env.userValue(QStringLiteral("علي"), QStringLiteral("password"));
    // The column must not hold the typed text; whether it is the right password is then asked
    // through the matching rule and through a real sign-in.
    EXPECT_NE(stored, QStringLiteral("fresh"));
    EXPECT_TRUE(users::passwordMatches(stored, QStringLiteral("fresh")));
    EXPECT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("fresh")));
}

TEST_F(RightsEditor, saveKeepsTheSelectionOnTheSavedRow) {
    env.addUser(QStringLiteral("رضا"), QStringLiteral("pass2"));
    // The window is closed and opened again so that it reads the user just added to the table.
    window->hide();
    window->show();
    // Two users are tried because one alone could pass by chance, for instance if a save put the
    // selection on a fixed row.
    for (const QString &name : {QStringLiteral("علي"), QStringLiteral("رضا")}) {
        SCOPED_TRACE(name.toStdString());
        const int saved = rowOf(name);
        ASSERT_GT(saved, 0); // the administrator's row comes first
        window->setCurrentRow(saved);
        setCell(saved, users::column::vahed, QStringLiteral("PMS"));
        QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
        EXPECT_EQ(env.userValue(name, QStringLiteral("vahed")), QStringLiteral("PMS"));
        // The toggle that follows acts on the current row, so a selection that moved during the
        // save would withdraw the right from another user.
        EXPECT_EQ(window->currentRow(), saved);
        // The next toggle hits the same user.
        QTest::mouseClick(button("BitBtn6"), Qt::LeftButton);
        EXPECT_EQ(env.userValue(name, QStringLiteral("insert")), QStringLiteral("False"));
        EXPECT_EQ(window->currentRow(), saved);
    }
}

TEST_F(RightsEditor, functionKeysKeepTheirCommandsWhileACellIsEdited) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs));
    QTableView *view = window->grid();
    // Opens the cell's editor, replaces its text without committing it and returns the widget that
    // has the focus. If that widget is no line edit, nothing is typed, which is why the caller
    // checks the type first.
    auto typeIntoCell = [&](const QString &column, const QString &text) -> QWidget * {
        const QModelIndex cell = view->model()->index(row, columnOf(column));
        view->setCurrentIndex(cell);
        view->edit(cell);
        // Opening the editor moves the focus into it, so the focus widget is the editor, provided
        // the window is active.
        QWidget *editor = QApplication::focusWidget();
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->selectAll();
            typeText(line, text);
        }
        return editor;
    };

    // F2 in the cell editor saves the row it belongs to.
    QWidget *editor = typeIntoCell(users::column::userName, QStringLiteral("علي۲"));
    ASSERT_NE(qobject_cast<QLineEdit *>(editor), nullptr);
    // The key goes to the editor, not to the window, so the command must work from inside the cell
    // and must first take over the text still being typed.
    QTest::keyClick(editor, Qt::Key_F2);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), QStringLiteral("علي۲")), 1);
    EXPECT_EQ(window->currentRow(), row);

    // F2 on the grid itself saves too: it opens no cell editor.
    view->setFocus();
    // Qt's item views normally open a cell editor on F2, so the window has to claim the key before
    // the view does.
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), view);
    // A closed editor may stay among the children until Qt deletes it later, so the test looks for
    // visible ones instead of expecting none.
    for (QLineEdit *open : view->viewport()->findChildren<QLineEdit *>()) EXPECT_FALSE(open->isVisible());

    // F5 in the cell editor writes the cell and starts a new user.
    const int rowsBefore = rowCount();
    editor = typeIntoCell(users::column::userName, QStringLiteral("علي"));
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), QStringLiteral("علي")), 1);
    EXPECT_EQ(rowCount(), rowsBefore + 1);
    // Rows count from 0, so the old row count is the index of the row just appended: with 2 rows
    // before, the new one is row 2.
    EXPECT_EQ(window->currentRow(), rowsBefore);
}

} // namespace

// Two administrators on one file: each save writes only what its editor changed, on the row as that editor read it.
// A save over a change the other made (the same right, a renamed or deleted row) is refused with the conflict
// message and the grid shows what the table now holds, whether the row is saved with F2 or written by leaving it.
TEST_F(RightsEditor, aSaveOverAnotherAdministratorsChangeIsRefused) {
    struct Case {
        const char *what;
        std::function<void(db::RecordCursor &)> firstEditor; // saves before the window does
        std::function<void()> secondEditor;                  // the window's change, then F2 or a move
        bool refused;
    };
    const QString ali = QStringLiteral("علي");
    const QString dept = rights_editor::departments().first(); // the row holds another one
    // The functions read row only when called, after the loop has looked it up again. In the first
    // case one editor changes insert and the other vahed, so both changes survive. In the second
    // both change insert, 'False' against 'false', and the later save is refused.
    const std::vector<Case> cases{
        {"another column: the withdrawn right stays withdrawn",
         [&](db::RecordCursor &other) { other.setValue(users::column::insert, QStringLiteral("False")); },
         [&] { setCell(row, users::column::vahed, dept); }, false},
        {"the same right",
         [&](db::RecordCursor &other) { other.setValue(users::column::insert, QStringLiteral("False")); },
         [&] { setCell(row, users::column::insert, QStringLiteral("false")); }, true},
        {"the row renamed",
         [&](db::RecordCursor &other) { other.setValue(users::column::userName, QStringLiteral("علي۲")); },
         [&] { setCell(row, users::column::vahed, dept); }, true},
        {"the row deleted", [&](db::RecordCursor &other) { ASSERT_TRUE(other.remove()); },
         [&] { setCell(row, users::column::vahed, dept); }, true},
    };
    // Four cases in two ways give eight rounds, and each of them builds its starting rows anew.
    for (const bool leaving : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(leaving ? "left" : "saved");
            // Everything but the administrator goes, including a user renamed in the round before,
            // so that the counts below speak of this round alone.
            QSqlQuery(env.db()).exec(
                QStringLiteral("DELETE FROM user_pas WHERE \"user name\" <> '%1'").arg(env.adminName()));
            env.addUser(ali, QStringLiteral("pass1"));
            // The window must read the row now, before the other editor writes. If it read the row
            // afterwards, there would be no older state to conflict with.
            window->hide();
            window->show();
            row = rowOf(ali);
            ASSERT_GE(row, 0);
            window->setCurrentRow(row);

            // The other administrator's editor reads the same columns of the same file.
            db::RecordCursor other(env.db(), users::kUsersTable);
            other.setColumns(rights_editor::editedColumns());
            ASSERT_TRUE(other.open()) << other.lastError().toStdString();
            ASSERT_TRUE(other.locate(users::column::userName, ali));
            c.firstEditor(other);
            // A changed value waits in the Edit state and still has to be posted, while remove has
            // already taken effect and leaves nothing to post.
            if (other.state() == db::RecordCursor::State::Edit) {
                ASSERT_TRUE(other.post()) << other.lastError().toStdString();
            }

            ModalCatcher catcher;
            c.secondEditor();
            if (leaving) {
                window->setCurrentRow(rowOf(env.adminName()));
                // Lets events queued by the move run before the messages and the table are
                // checked.
                QApplication::processEvents();
            } else {
                QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
            }
            if (c.refused) {
                EXPECT_EQ(catcher.texts(),
                          QStringList{QStringLiteral("اين ركورد توسط كاربر ديگري تغيير كرده يا حذف شده است")});
                // The department from the window's change must be nowhere in the table, not even
                // under the new name of the renamed user.
                EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("vahed"), dept), 0);
            } else {
                EXPECT_TRUE(catcher.seen.isEmpty());
                EXPECT_EQ(env.userValue(ali, QStringLiteral("vahed")), dept);
            }
            // What the other administrator saved is what the table holds, and what the grid now shows.
            const int shown = rowOf(ali);
            // The user is still there under his name in the first two cases, where insert has to
            // be the 'False' of the other editor. In the first of them this shows that the
            // window's save wrote vahed without writing back the older insert it had read.
            if (env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), ali) == 1) {
                EXPECT_EQ(env.userValue(ali, QStringLiteral("insert")), QStringLiteral("False"));
                ASSERT_GE(shown, 0);
                // Read from the window's cursor, so the grid has taken over the other editor's
                // value without being reopened.
                EXPECT_EQ(cursor->valueAt(shown, users::column::insert), QStringLiteral("False"));
            } else {
                EXPECT_EQ(shown, -1);
            }
        }
}

// Opened with the rights-editor password, nobody is signed in; the administrator's row still cannot go.
TEST_F(RightsEditor, theAdministratorsRowIsNeverDeleted) {
    // With nobody signed in, the refusal cannot come from the rule that protects the signed-in
    // user's own row.
    ASSERT_FALSE(env.session.user.signedIn);
    const int admin = rowOf(env.adminName());
    ASSERT_GE(admin, 0);
    window->setCurrentRow(admin);
    ModalCatcher catcher;
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(catcher.texts().size(), 2); // the question, then the refusal
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), env.adminName()), 1);
    // The row must also remain in the grid, not only in the table.
    EXPECT_GE(rowOf(env.adminName()), 0);
}
