// The rights editor: grid without passwords, toggles that only turn rights off, save and exit expansion, the
// refused administrator label, delete with its question, and setting a new password.
#include "builtin_values.h"
#include "startup_support.h"

#include "db/settings.h"
#include "frame/rights/rights_editor_model.h"
#include "frame/rights/rights_editor_window.h"
#include "frame/signin/user_store.h"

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

class RightsEditor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.start());
        env.addUser(QStringLiteral("علي"), QStringLiteral("pass1"));
        window = qobject_cast<RightsEditorWindow *>(env.registry.window(QStringLiteral("TForm18")));
        ASSERT_NE(window, nullptr);
        window->show();
        model = window->model();
        row = rowOf(QStringLiteral("علي"));
        ASSERT_GE(row, 0);
        window->setCurrentRow(row);
    }
    void TearDown() override {
        if (window->isVisible()) window->hide();
    }

    int rowOf(const QString &name) const {
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->value(r, users::column::userName) == name) return r;
        return -1;
    }
    QPushButton *button(const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); }
    void setCell(int r, RightsEditorModel::Column column, const QString &text) {
        model->setData(model->index(r, column), text);
    }

    FrameEnvironment env;
    RightsEditorWindow *window = nullptr;
    RightsEditorModel *model = nullptr;
    int row = -1;
};

TEST_F(RightsEditor, gridShowsTheRightsAndNoPassword) {
    ASSERT_EQ(model->columnCount(), 7);
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c) titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("نام كاربر"), QStringLiteral("اضافه كند"), QStringLiteral("بخواند"),
                                   QStringLiteral("حذف كند"), QStringLiteral("دسترسي كامل"), QStringLiteral("نام واحد"),
                                   QStringLiteral("ورتاش")}));
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            EXPECT_NE(model->data(model->index(r, c)).toString(), QStringLiteral("pass1"));
    EXPECT_EQ(RightsEditorModel::pickList(RightsEditorModel::Department).size(), 8);
}

TEST_F(RightsEditor, toggleTurnsATrueRightIntoFalseAndCannotTurnItBack) {
    QPushButton *insert = button("BitBtn6");
    ASSERT_TRUE(insert->isEnabled());
    QTest::mouseClick(insert, Qt::LeftButton);
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("insert")), QStringLiteral("False"));
    EXPECT_FALSE(insert->isEnabled());
    // "all" is "false" for this user: its toggle is off from the start.
    EXPECT_FALSE(button("BitBtn7")->isEnabled());
}

TEST_F(RightsEditor, saveExpandsFullAccessAndTicksRead) {
    setCell(row, RightsEditorModel::All, QStringLiteral("true"));
    setCell(row, RightsEditorModel::Delete, QStringLiteral("false"));
    setCell(row, RightsEditorModel::Read, QStringLiteral("false"));
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("delet")), QStringLiteral("true"));
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("insert")), QStringLiteral("true"));
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("read")), QStringLiteral("true"));

    // "True" in "all" expands only at exit.
    setCell(row, RightsEditorModel::All, QStringLiteral("True"));
    setCell(row, RightsEditorModel::Delete, QStringLiteral("false"));
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("delet")), QStringLiteral("false"));
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("delet")), QStringLiteral("true"));
}

TEST_F(RightsEditor, reducedMenuBoxWritesTrueOrFalse) {
    auto *box = window->findChild<QCheckBox *>(QStringLiteral("DBCheckBox5"));
    QTest::mouseClick(box, Qt::LeftButton);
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
    int added = model->rowCount() - 1;
    setCell(added, RightsEditorModel::UserName, QStringLiteral("مدير سيستم"));
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    EXPECT_EQ(catcher.seen.size(), 1);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), QStringLiteral("مدير سيستم")), 0);

    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    added = model->rowCount() - 1;
    setCell(added, RightsEditorModel::UserName, QStringLiteral("علي"));
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    EXPECT_EQ(catcher.seen.size(), 2);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas")), before);

    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    added = model->rowCount() - 1;
    setCell(added, RightsEditorModel::UserName, QStringLiteral("سارا"));
    setCell(added, RightsEditorModel::SignIn, QStringLiteral("true"));
    // A new user is written with the password typed into the prompts of "تعيين رمز" (code, then password).
    catcher.answers = {vartash::testing::confirmationCode(), QStringLiteral("sara-1"), QStringLiteral("sara-1")};
    QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
    EXPECT_EQ(catcher.seen.size(), 5);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas")), before + 1);
    EXPECT_EQ(env.userValue(QStringLiteral("سارا"), QStringLiteral("ac_kardis")), QStringLiteral("true"));
    EXPECT_TRUE(users::passwordMatches(env.userValue(QStringLiteral("سارا"), QStringLiteral("password")),
                                       QStringLiteral("sara-1")));

    // An appended row left empty is dropped when the row is left.
    QTest::mouseClick(button("BitBtn2"), Qt::LeftButton);
    window->setCurrentRow(0);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas")), before + 1);
    EXPECT_EQ(model->rowCount(), before + 1);
}

TEST_F(RightsEditor, leavingAnEditedRowWritesIt) {
    setCell(row, RightsEditorModel::Department, QStringLiteral("PMS"));
    setCell(row, RightsEditorModel::Insert, QStringLiteral("false"));
    window->setCurrentRow(row == 0 ? 1 : 0);
    EXPECT_EQ(env.userValue(QStringLiteral("علي"), QStringLiteral("insert")), QStringLiteral("false"));
}

TEST_F(RightsEditor, deleteAsksFirst) {
    ModalCatcher catcher;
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
    EXPECT_NE(stored, QStringLiteral("fresh"));
    EXPECT_TRUE(users::passwordMatches(stored, QStringLiteral("fresh")));
    EXPECT_TRUE(env.signInAs(QStringLiteral("علي"), QStringLiteral("fresh")));
}

TEST_F(RightsEditor, saveKeepsTheSelectionOnTheSavedRow) {
    env.addUser(QStringLiteral("رضا"), QStringLiteral("pass2"));
    window->hide();
    window->show();
    for (const QString &name : {QStringLiteral("علي"), QStringLiteral("رضا")}) {
        SCOPED_TRACE(name.toStdString());
        const int saved = rowOf(name);
        ASSERT_GT(saved, 0); // the administrator's row comes first
        window->setCurrentRow(saved);
        setCell(saved, RightsEditorModel::Department, QStringLiteral("PMS"));
        QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
        EXPECT_EQ(env.userValue(name, QStringLiteral("vahed")), QStringLiteral("PMS"));
        EXPECT_EQ(window->currentRow(), saved);
        // The next toggle hits the same user.
        QTest::mouseClick(button("BitBtn6"), Qt::LeftButton);
        EXPECT_EQ(env.userValue(name, QStringLiteral("insert")), QStringLiteral("False"));
        EXPECT_EQ(window->currentRow(), saved);
    }
}

TEST_F(RightsEditor, functionKeysKeepTheirCommandsWhileACellIsEdited) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTableView *view = window->grid();
    auto typeIntoCell = [&](RightsEditorModel::Column column, const QString &text) -> QWidget * {
        const QModelIndex cell = view->model()->index(row, column);
        view->setCurrentIndex(cell);
        view->edit(cell);
        QWidget *editor = QApplication::focusWidget();
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->selectAll();
            typeText(line, text);
        }
        return editor;
    };

    // F2 in the cell editor saves the row it belongs to.
    QWidget *editor = typeIntoCell(RightsEditorModel::UserName, QStringLiteral("علي۲"));
    ASSERT_NE(qobject_cast<QLineEdit *>(editor), nullptr);
    QTest::keyClick(editor, Qt::Key_F2);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), QStringLiteral("علي۲")), 1);
    EXPECT_EQ(window->currentRow(), row);

    // F2 on the grid itself saves too: it opens no cell editor.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), view);
    for (QLineEdit *open : view->viewport()->findChildren<QLineEdit *>()) EXPECT_FALSE(open->isVisible());

    // F5 in the cell editor writes the cell and starts a new user.
    const int rowsBefore = model->rowCount();
    editor = typeIntoCell(RightsEditorModel::UserName, QStringLiteral("علي"));
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), QStringLiteral("علي")), 1);
    EXPECT_EQ(model->rowCount(), rowsBefore + 1);
    EXPECT_EQ(window->currentRow(), rowsBefore);
}

} // namespace

// Two administrators on one file: each save writes only what its editor changed, on the row as that editor read it.
// A save over a change the other made (the same right, a renamed or deleted row) is refused with the conflict
// message and the grid shows what the table now holds.
TEST_F(RightsEditor, aSaveOverAnotherAdministratorsChangeIsRefused) {
    struct Case {
        const char *what;
        std::function<void(RightsEditorModel &, int)> firstEditor; // saves before the window does
        std::function<void()> secondEditor;                        // the window's change, then F2
        bool refused;
    };
    const QString ali = QStringLiteral("علي");
    const QString dept = RightsEditorModel::departments().first(); // the row holds another one
    const std::vector<Case> cases{
        {"another column: the withdrawn right stays withdrawn",
         [&](RightsEditorModel &other, int r) { other.setValue(r, users::column::insert, QStringLiteral("False")); },
         [&] { setCell(row, RightsEditorModel::Department, dept); }, false},
        {"the same right",
         [&](RightsEditorModel &other, int r) { other.setValue(r, users::column::insert, QStringLiteral("False")); },
         [&] { setCell(row, RightsEditorModel::Insert, QStringLiteral("false")); }, true},
        {"the row renamed",
         [&](RightsEditorModel &other, int r) { other.setValue(r, users::column::userName, QStringLiteral("علي۲")); },
         [&] { setCell(row, RightsEditorModel::Department, dept); }, true},
        {"the row deleted", [&](RightsEditorModel &other, int r) { ASSERT_TRUE(other.deleteRow(r, nullptr)); },
         [&] { setCell(row, RightsEditorModel::Department, dept); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QSqlQuery(env.db()).exec(
            QStringLiteral("DELETE FROM user_pas WHERE \"user name\" <> '%1'").arg(env.adminName()));
        env.addUser(ali, QStringLiteral("pass1"));
        window->hide();
        window->show();
        row = rowOf(ali);
        ASSERT_GE(row, 0);
        window->setCurrentRow(row);

        RightsEditorModel other;
        QString error;
        ASSERT_TRUE(other.load(env.db(), &error)) << error.toStdString();
        int otherRow = -1;
        for (int r = 0; r < other.rowCount(); ++r)
            if (other.value(r, users::column::userName) == ali) otherRow = r;
        c.firstEditor(other, otherRow);
        if (other.rowCount() > otherRow && other.isDirty(otherRow))
            ASSERT_EQ(other.postRow(otherRow, &error), RightsEditorModel::PostResult::Written) << error.toStdString();

        ModalCatcher catcher;
        c.secondEditor();
        QTest::mouseClick(button("BitBtn8"), Qt::LeftButton);
        if (c.refused) {
            EXPECT_EQ(catcher.texts(),
                      QStringList{QStringLiteral("اين ركورد توسط كاربر ديگري تغيير كرده يا حذف شده است")});
            EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("vahed"), dept), 0);
        } else {
            EXPECT_TRUE(catcher.seen.isEmpty());
            EXPECT_EQ(env.userValue(ali, QStringLiteral("vahed")), dept);
        }
        // What the other administrator saved is what the table holds, and what the grid now shows.
        const int shown = rowOf(ali);
        if (env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), ali) == 1) {
            EXPECT_EQ(env.userValue(ali, QStringLiteral("insert")), QStringLiteral("False"));
            ASSERT_GE(shown, 0);
            EXPECT_EQ(model->value(shown, users::column::insert), QStringLiteral("False"));
        } else {
            EXPECT_EQ(shown, -1);
        }
    }
}

// Opened with the rights-editor password, nobody is signed in; the administrator's row still cannot go.
TEST_F(RightsEditor, theAdministratorsRowIsNeverDeleted) {
    ASSERT_FALSE(env.session.user.signedIn);
    const int admin = rowOf(env.adminName());
    ASSERT_GE(admin, 0);
    window->setCurrentRow(admin);
    ModalCatcher catcher;
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(catcher.texts().size(), 2); // the question, then the refusal
    EXPECT_EQ(env.countRows(QStringLiteral("user_pas"), QStringLiteral("user name"), env.adminName()), 1);
    EXPECT_GE(rowOf(env.adminName()), 0);
}
