// The notes of a project: a new note for a project without one, reading an existing note until it is edited, and
// the insert right guarding every change.
#include "expenses/expense_texts.h"
#include "expenses/browser/notes_window.h"
#include "expenses_fixture.h"
#include "ui/confirmation_prompt.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace expenses_test;
using namespace vartash::expenses;
using vartash::ui::testing::ModalCatcher;

namespace {

// Opens the notes window through the registry, the way an expense line would hand over its
// project, and works its buttons by name. The tests follow a note from an empty new one through
// saving, editing and deletion, and compare what the window shows with the rows in payam. A
// ModalCatcher records the dialogs that come up and supplies the answers a test has lined up.
class NotesWindowTest : public ExpenseWindows {
protected:
    QWidget *openNotes(const QString &project = "P") {
        ui::OpenOptions options;
        options.values = {{"proje", project}, {"onvan_proje", "title from the line"}};
        EXPECT_EQ(registry->open(kNotesWindowName, options), 1);
        return registry->window(kNotesWindowName);
    }
    QPlainTextEdit *note(QWidget *w) { return child<QPlainTextEdit>(w, "DBMemo1"); }
    void click(QWidget *w, const QString &button) { child<QPushButton>(w, button)->click(); }
};

TEST_F(NotesWindowTest, AProjectWithoutANoteGetsANewEditableOneSavedOnlyWithText) {
    // The project list and the opening values give different titles, so the tests can tell which
    // of the two a saved note took.
    insert(perYear, "list_proje", {{"cod_proje", "P"}, {"onvan_proje", "project P"}});
    // A note of another project must not be shown. It also takes ID 1, which is why the notes
    // saved below are read as 2 and 3.
    insert(perYear, "payam", {{"proje", "other"}, {"payam", "not this one"}});
    ModalCatcher catcher;
    QWidget *w = openNotes();
    EXPECT_EQ(w->windowTitle(), texts::kNotesCaption);
    EXPECT_EQ(child<QLineEdit>(w, "DBEdit1")->text(), "P");
    EXPECT_EQ(child<QLineEdit>(w, "DBEdit2")->text(), "title from the line");
    EXPECT_TRUE(note(w)->isEnabled());
    EXPECT_EQ(w->focusWidget(), note(w));

    click(w, "BitBtn3"); // an empty note is not saved, without a word
    EXPECT_EQ(count(perYear, "payam"), 1);
    EXPECT_TRUE(catcher.seen.isEmpty());

    note(w)->setPlainText("call the contractor");
    click(w, "BitBtn3");
    ASSERT_EQ(count(perYear, "payam"), 2);
    EXPECT_EQ(read(perYear, "payam", "payam", 2).toString(), "call the contractor");
    EXPECT_EQ(read(perYear, "payam", "proje", 2).toString(), "P");
    EXPECT_EQ(read(perYear, "payam", "onvan_proje", 2).toString(), "title from the line");
    EXPECT_TRUE(read(perYear, "payam", "user_sabt", 2).isNull());

    // A further note takes its title from the project list.
    click(w, "BitBtn1");
    note(w)->setPlainText("second");
    click(w, "BitBtn3");
    EXPECT_EQ(read(perYear, "payam", "onvan_proje", 3).toString(), "project P");
}

TEST_F(NotesWindowTest, AnExistingNoteIsReadOnlyUntilEditedAndDeletedAfterCodeAndQuestion) {
    const qint64 id = insert(perYear, "payam", {{"proje", "P"}, {"payam", "old note"}});
    ModalCatcher catcher;
    QWidget *w = openNotes();
    EXPECT_EQ(note(w)->toPlainText(), "old note");
    EXPECT_FALSE(note(w)->isEnabled());
    click(w, "BitBtn2");
    EXPECT_TRUE(note(w)->isEnabled());
    note(w)->setPlainText("new text");
    click(w, "BitBtn3");
    EXPECT_EQ(read(perYear, "payam", "payam", id).toString(), "new text");

    click(w, "BitBtn4"); // cancelled code: nothing
    EXPECT_EQ(count(perYear, "payam"), 1);
    // The first click on delete had no answer lined up and counted as cancelled. Now the code is
    // given, and the question that follows it is the last text seen.
    catcher.answers = {vartash::testing::confirmationCode()};
    click(w, "BitBtn4");
    EXPECT_EQ(catcher.texts().last(), texts::kDeleteNoteQuestion);
    EXPECT_EQ(count(perYear, "payam"), 0);
}

TEST_F(NotesWindowTest, WithoutTheInsertRightNotesCanOnlyBeRead) {
    // The right to delete stays on, and the correct code is lined up too, yet deleting is refused
    // below: this window asks for the insert right for that as well.
    signIn("false", "true");
    insert(perYear, "payam", {{"proje", "P"}, {"payam", "old note"}});
    ModalCatcher catcher;
    catcher.answers = {vartash::testing::confirmationCode()};
    QWidget *w = openNotes();
    for (const char *button : {"BitBtn1", "BitBtn2", "BitBtn4"}) click(w, button);
    // New, edit and delete bring up one notice each.
    EXPECT_EQ(catcher.names().count(ui::kAccessRestrictedName), 3);
    EXPECT_FALSE(note(w)->isEnabled());

    // A project without a note: the new note can be typed but not saved.
    child<QPushButton>(w, "BitBtn5")->click();
    // The three notices from above are dropped, so the checks that follow see just what the window
    // for project Q brings up.
    catcher.seen.clear();
    w = openNotes("Q");
    click(w, "BitBtn3"); // empty: nothing, not even the notice
    EXPECT_TRUE(catcher.seen.isEmpty());
    note(w)->setPlainText("typed");
    click(w, "BitBtn3");
    // With text in the note, saving gets as far as the rights check. An empty note ends before it,
    // which is why the earlier click stayed silent.
    EXPECT_EQ(catcher.names(), QStringList{ui::kAccessRestrictedName});
    EXPECT_EQ(count(perYear, "payam"), 1);
}

} // namespace
