// The lookup-table editors driven as a user would: opened from the main window's entries, rows typed into the
// grid, keys and buttons pressed, prompts answered.
#include "lookup_fixture.h"
#include "ui/print_report.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>

#include "ui/app_style.h"

using namespace Qt::StringLiterals;

namespace lookup_test {
namespace {

using Table = LookupEditorFixture;

// Expected texts of one editor window. The window name is a plain char pointer because it is both
// streamed into failure messages and turned into a QString by fromLatin1.
struct MemberTexts {
    const char *window;
    QString caption;
    QString heading;
    // Titles in the order they appear on screen with hidden columns left out, which is the form
    // shownTitles returns.
    QStringList columnTitles;
};

// The texts are compared exactly, so Arabic and Persian letter forms are not interchangeable here:
// the chapters title is written with an Arabic kaf, the code titles of the other rows with a
// Persian one. Normalising the spelling of this table would break the comparison.
const MemberTexts kMembers[] = {
    {"Tform2", u"فصول هزينه"_s, u"معرفي فصول هزينه"_s, {u"كد فصل"_s, u"عنوان فصل"_s}},
    {"Tform4", u"منابع اعتباري"_s, u"معرفي منابع اعتباري"_s, {u"کد"_s, u"عنوان منبع"_s}},
    {"Tform5", u"سرفصل ها"_s, u"جدول سرفصل ها"_s, {u"کد"_s, u"عنوان سرفصل"_s}},
    {"Tform6",
     u"شهرستان ها"_s,
     u"جدول شهرستان ها"_s,
     {u"کد"_s, u"شهرستان"_s, u"شماره تلفن"_s, u"کد گروه"_s, u"عنوان گروه"_s}},
    {"Tform14", u""_s, u"جدول كد بندي هزينه ها"_s, {u"کد"_s, u"شرح هزينه"_s, u"مبلغ"_s}},
    {"Tform72", u"پيمانكاران"_s, u"ليست پيمانكاران"_s, {u"کد"_s, u"نام پيمانكار"_s, u"وضعيت"_s}},
    {"Tform74", u"ناظرين"_s, u"ليست ناظرين"_s, {u"کد"_s, u"نام ناظر"_s}},
    {"Tform156", u"لیست اسناد خزانه"_s, u"لیست اسناد خزانه"_s, {u"کد"_s, u"عنوان اسناد"_s}},
    {"Tform7", u"وضعيت پروژه"_s, u"وضعيت پروژه"_s, {u"کد"_s, u"وضيعت"_s}},
    {"Tform75", u"نحوه اجراي پيمان"_s, u"نحوه اجراي پيمان"_s, {u"کد"_s, u"عنوان"_s}},
    {"Tform76", u"نوع واگذاري پروژه"_s, u"نوع واگذاري پروژه"_s, {u"کد"_s, u"عنوان"_s}},
};

// Collects the header texts as the user reads them. It walks visual positions and maps each to its
// logical column, so a moved column is reported where it is shown, and a hidden column adds
// nothing to the list.
QStringList shownTitles(ui::GridEditor *grid) {
    QStringList titles;
    QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!grid->isColumnHidden(logical)) titles << grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}

TEST_F(Table, everyMemberOpensFromItsEntryWithItsTextsAndAReadOnlyGrid) {
    // The loop only visits the windows listed in kMembers, so the sizes are compared first: a
    // member added to the program without an entry in the table fails here instead of going
    // untested.
    ASSERT_EQ(std::size(kMembers), basedata::lookupMembers().size());
    for (const MemberTexts &expected : kMembers) {
        const QString name = QString::fromLatin1(expected.window);
        LookupEditorWindow *window = openFromMainWindow(name);
        ASSERT_TRUE(window) << expected.window;
        EXPECT_TRUE(window->isVisible()) << expected.window;
        EXPECT_EQ(window->objectName(), name);
        EXPECT_EQ(window->windowTitle(), expected.caption) << expected.window;
        EXPECT_EQ(window->findChild<QLabel *>(u"headingLabel"_s)->text(), expected.heading) << expected.window;
        EXPECT_EQ(shownTitles(window->grid()), expected.columnTitles) << expected.window;
        // Label7 carries the row count. No rows are inserted in this test, so it must read 0.
        EXPECT_EQ(window->findChild<QLabel *>(u"Label7"_s)->text(), u"0"_s) << expected.window;
        // The main window hands every editor a read-only grid, and the chapters editor a read-only table.
        const bool typingRefused = !window->grid()->isEditable() || window->recordCursor()->isReadOnly();
        EXPECT_TRUE(typingRefused) << expected.window;
        window->closeEditor();
    }
}

// Uses a count above 999, the first range where a separator is needed: 1234 rows must read
// "1,234". The rows go in before the window opens, so the count is already right on opening.
TEST_F(Table, countShowsThousandsSeparators) {
    QList<QPair<QVariant, QString>> rows;
    for (int i = 1; i <= 1234; ++i) rows << qMakePair(QVariant(i), u"منبع %1"_s.arg(i));
    insertRows(u"Manb"_s, u"Cod"_s, u"Manb"_s, rows);
    LookupEditorWindow *window = openFromMainWindow(u"Tform4"_s);
    EXPECT_EQ(window->findChild<QLabel *>(u"Label7"_s)->text(), u"1,234"_s);
}

// One trip through a new row with the Enter key. The first entry of further lands in the title
// column, which is what the test reads back from the table afterwards.
struct WalkCase {
    const char *window;
    QString table;
    QString code;        // typed into the code column
    QStringList further; // typed into the following columns of the walk
    QString lastColumn;  // where the walk ends before the commit
};

// Drives a new row from its first cell to the written record, then re-reads the table. For Tform6
// the trip is: 12 in the code column, Enter, the title, Enter, 0861 in tel1, and one more Enter
// that writes the row and returns to the code column.
TEST_F(Table, enterWalksTheColumnsCommitsAndTheRowSurvivesReorganise) {
    const WalkCase cases[] = {
        {"Tform4", u"Manb"_s, u"11"_s, {u"منبع يازده"_s}, u"Manb"_s},
        {"Tform6", u"shahr"_s, u"12"_s, {u"اراك"_s, u"0861"_s}, u"tel1"_s},
        {"Tform14", u"cod_hazine"_s, u"13"_s, {u"هزينه"_s, u"2500"_s}, u"mablagh"_s},
        {"Tform72", u"paymankar"_s, u"14"_s, {u"پيمانكار"_s, u"فعال"_s}, u"vaziyat"_s},
        {"Tform7", u"vazyat_proje"_s, u"15"_s, {u"در دست اجرا"_s}, u"vazyat"_s},
    };
    for (const WalkCase &c : cases) {
        const QString name = QString::fromLatin1(c.window);
        LookupEditorWindow *window = openFromMainWindow(name);
        unlock(window);
        ui::GridEditor *grid = window->grid();
        // The two generations start a new row differently: generation A through its button, the
        // other by the Insert key, which is sent to the grid and so needs the grid focused.
        if (window->member().generation == basedata::Generation::A) {
            window->findChild<QAbstractButton *>(u"BitBtn4"_s)->click();
        } else {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Insert);
        }
        // Both ways must land on the code column. This is an ASSERT because typing from any other
        // column would put the values in the wrong fields and make the later failures misleading.
        ASSERT_EQ(grid->currentField(), window->member().codeColumn) << c.window;
        typeInCell(grid, c.code);
        for (const QString &text : c.further) {
            pressEnter(grid);
            typeInCell(grid, text);
        }
        EXPECT_EQ(grid->currentField(), c.lastColumn) << c.window;
        // Enter on the last column of the walk is the commit. The current field being the code
        // column again shows that the walk has started over.
        pressEnter(grid);
        EXPECT_EQ(grid->currentField(), window->member().codeColumn) << c.window;
        // The code typed in the grid is the search key, so an empty record means the commit did
        // not reach the table.
        const QSqlRecord written = rowWhere(c.table, window->member().codeColumn, c.code);
        ASSERT_FALSE(written.isEmpty()) << c.window;
        EXPECT_EQ(written.value(window->member().titleColumn).toString(), c.further.first()) << c.window;

        // F5 re-reads the table behind the please-wait notice and stays on the row.
        const QVariant id = written.value(u"ID"_s);
        // After the commit the cursor need not stand on the written row, so it is placed there by
        // ID first. Only then does the comparison after F5 show that the re-read kept the row.
        window->recordCursor()->locate(u"ID"_s, id);
        key(window, Qt::Key_F5);
        EXPECT_TRUE(registry->window(ui::kPleaseWaitName)->isVisible()) << c.window;
        EXPECT_EQ(window->recordCursor()->identity().toLongLong(), id.toLongLong()) << c.window;
        window->closeEditor();
        // The notice is looked up in the registry again for the next case. Left visible, it would
        // satisfy that case's check even if its own F5 showed nothing.
        registry->window(ui::kPleaseWaitName)->hide();
    }
}

TEST_F(Table, commitOnTheLastRowStaysOnTheLastRowAndInTheMiddleMovesOn) {
    insertRows(u"Manb"_s, u"Cod"_s, u"Manb"_s, {{1, u"الف"_s}, {2, u"ب"_s}, {3, u"ج"_s}});
    LookupEditorWindow *window = openFromMainWindow(u"Tform4"_s);
    unlock(window);
    db::RecordCursor *cursor = window->recordCursor();
    ui::GridEditor *grid = window->grid();

    // Positions count from 0, so this is the row with code 2, the middle one of three. After its
    // commit the cursor is expected at position 2, the row with code 3.
    cursor->moveTo(1);
    grid->focusField(u"Manb"_s);
    pressEnter(grid); // code column to title
    typeInCell(grid, u"ب دوم"_s);
    pressEnter(grid);
    EXPECT_EQ(cursor->position(), 2);
    EXPECT_EQ(rowWhere(u"Manb"_s, u"Cod"_s, 2).value(u"Manb"_s).toString(), u"ب دوم"_s);

    cursor->last();
    grid->focusField(u"Cod"_s);
    pressEnter(grid);
    typeInCell(grid, u"ج دوم"_s);
    pressEnter(grid);
    EXPECT_EQ(cursor->state(), db::RecordCursor::State::Browse); // the blank row was dropped by the re-read
    // Position 2 of three rows is still the last row: the commit neither wrapped to the top nor
    // left the cursor on an added fourth row.
    EXPECT_EQ(cursor->position(), 2);
    EXPECT_EQ(cursor->rowCount(), 3);
    EXPECT_EQ(rowWhere(u"Manb"_s, u"Cod"_s, 3).value(u"Manb"_s).toString(), u"ج دوم"_s);
}

// How a delete is asked for and what the user answers.
enum class DeleteBy { Button, F7 };

// One delete attempt: who is signed in, how the delete is asked for, what is answered and what
// must remain. The answers and modalsExpected lists run in parallel, one answer for each dialog,
// in the order the dialogs appear.
struct DeleteCase {
    const char *label;
    const char *window;
    DeleteBy by;
    // The insert and tabe rights are passed to signIn as the texts "true" and "false", not as
    // booleans.
    QString insert;
    QString tabe;
    frame::SessionBypasses bypasses;
    std::vector<Answer> answers;
    QStringList modalsExpected;
    bool deleted;
};

// The cases pin the order of the gates: first the code, then the user's rights, and the yes/no
// question last. A wrong code therefore ends before the rights are looked at, and a refused right
// ends in the notice without the question. The generations differ in the master password: it
// passes a withheld insert in A but not in B.
TEST_F(Table, deleteAsksCodeRightAndQuestionPerGeneration) {
    const QString code = vartash::testing::confirmationCode();
    // This is the class name recorded for a message box, and it fits the wrong-code message as
    // well as the delete question. The kind alone cannot tell them apart, so the loop below also
    // compares texts.
    const QString yesNo = u"QMessageBox"_s;
    const QString prompt = ui::kPasswordPromptName;
    const QString notice = ui::kAccessRestrictedName;
    const frame::SessionBypasses none{};
    const frame::SessionBypasses master{.masterPassword = true};
    const std::vector<DeleteCase> cases = {
        {"A: wrong code ends silently",
         "Tform4",
         DeleteBy::F7,
         u"true"_s,
         u"false"_s,
         none,
         {typeCode(u"0000"_s)},
         {prompt},
         false},
        {"A: contractors say the code is wrong",
         "Tform72",
         DeleteBy::Button,
         u"true"_s,
         u"false"_s,
         none,
         {typeCode(u"0000"_s), press(QMessageBox::Ok)},
         {prompt, yesNo},
         false},
        {"A: withheld insert gets the notice",
         "Tform4",
         DeleteBy::Button,
         u"false"_s,
         u"false"_s,
         none,
         {typeCode(code), closeNotice()},
         {prompt, notice},
         false},
        {"A: No keeps the row",
         "Tform74",
         DeleteBy::F7,
         u"true"_s,
         u"false"_s,
         none,
         {typeCode(code), press(QMessageBox::No)},
         {prompt, yesNo},
         false},
        {"A: Yes deletes",
         "Tform14",
         DeleteBy::F7,
         u"true"_s,
         u"false"_s,
         none,
         {typeCode(code), press(QMessageBox::Yes)},
         {prompt, yesNo},
         true},
        {"A: master password passes a withheld insert",
         "Tform156",
         DeleteBy::Button,
         u"false"_s,
         u"false"_s,
         master,
         {typeCode(code), press(QMessageBox::Yes)},
         {prompt, yesNo},
         true},
        {"B: the button asks the code",
         "Tform7",
         DeleteBy::Button,
         u"true"_s,
         u"false"_s,
         none,
         {typeCode(code), press(QMessageBox::Yes)},
         {prompt, yesNo},
         true},
        // F7 is the key "حذف F7" names: it asks the code as the button does.
        {"B: F7 asks the code as its button does",
         "Tform75",
         DeleteBy::F7,
         u"true"_s,
         u"false"_s,
         none,
         {typeCode(code), press(QMessageBox::Yes)},
         {prompt, yesNo},
         true},
        {"B: tabe without a bypass gets the notice",
         "Tform76",
         DeleteBy::F7,
         u"true"_s,
         u"true"_s,
         none,
         {typeCode(code), closeNotice()},
         {prompt, notice},
         false},
        {"B: master password does not pass a withheld insert",
         "Tform7",
         DeleteBy::F7,
         u"false"_s,
         u"false"_s,
         master,
         {typeCode(code), closeNotice()},
         {prompt, notice},
         false},
    };
    for (const DeleteCase &c : cases) {
        // Signing in comes before opening, so that the window is opened under the rights of this
        // case.
        signIn(c.insert, c.tabe, c.bypasses);
        // The list of dialogs grows over the whole test. Without clearing it, the dialogs of
        // earlier cases would be counted in this one.
        modalsSeen.clear();
        const QString name = QString::fromLatin1(c.window);
        const basedata::LookupMember &member = *basedata::findLookupMember(name);
        // Some windows occur in more than one case, and a refused delete leaves both rows behind.
        // Emptying the table first keeps the counts at the end valid: a second Tform4 case would
        // otherwise start with four rows.
        QSqlQuery(db).exec(u"DELETE FROM %1"_s.arg(member.table));
        // Row 5 is the target and row 6 the bystander. The cursor is not moved after opening, so
        // the delete acts on the row the window opens on, which is expected to be 5.
        insertRows(member.table, member.codeColumn, member.titleColumn, {{u"5"_s, u"حذفي"_s}, {u"6"_s, u"ماندني"_s}});
        LookupEditorWindow *window = openFromMainWindow(name);
        // The answers are queued before the key or click, because a modal dialog holds that call
        // until it is answered.
        answerInOrder(c.answers);
        if (c.by == DeleteBy::F7)
            key(window, Qt::Key_F7);
        else
            window->findChild<QAbstractButton *>(u"BitBtn6"_s)->click();
        EXPECT_EQ(modalKinds(), c.modalsExpected) << c.label;
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses, not text. The size is checked again since the EXPECT above does not
        // stop the test, and index 1 may not exist.
        if (c.window == std::string("Tform72") && modalsSeen.size() > 1) {
            EXPECT_EQ(modalsSeen[1].text, basedata::texts::kWrongCodeMessage) << c.label;
        }
        // The text is compared only where a row is deleted: in a refused case the last message box
        // can be the wrong-code message, as it is for Tform72.
        if (!modalsSeen.empty() && modalsSeen.back().kind == yesNo && c.deleted) {
            EXPECT_EQ(modalsSeen.back().text, basedata::texts::kDeleteQuestion) << c.label;
        }
        // Two counts are needed: this one shows whether row 5 is gone, the total after it shows
        // that nothing else went with it. A delete leaves 0 and 1, a refusal 1 and 2.
        const int left = countWhere(u"SELECT COUNT(*) FROM %1 WHERE %2 = '5'"_s.arg(member.table, member.codeColumn));
        EXPECT_EQ(left, c.deleted ? 0 : 1) << c.label;
        EXPECT_EQ(countWhere(u"SELECT COUNT(*) FROM %1"_s.arg(member.table)), c.deleted ? 1 : 2) << c.label;
        window->closeEditor();
    }
}

TEST_F(Table, newRowOnALockedGridAsksTheCodeFirstThenGivesARowToTypeInto) {
    // The sources editor opens from the main window with its grid locked.
    LookupEditorWindow *window = openFromMainWindow(u"Tform4"_s);
    ui::GridEditor *grid = window->grid();
    ASSERT_FALSE(grid->isEditable());
    // A wrong code takes two answers, one for the code prompt and one for the message that
    // follows, hence the two dialogs counted below.
    answerInOrder({typeCode(u"9999"_s), press(QMessageBox::Ok)});
    window->findChild<QAbstractButton *>(u"BitBtn4"_s)->click();
    ASSERT_EQ(modalsSeen.size(), 2u);
    EXPECT_EQ(modalsSeen[1].text, basedata::texts::kWrongCodeMessage);
    EXPECT_FALSE(grid->isEditable());
    // A refused code must not leave a half-started row behind the locked grid.
    EXPECT_NE(window->recordCursor()->state(), db::RecordCursor::State::Insert);

    answerInOrder({typeCode(vartash::testing::confirmationCode())});
    // One click does both steps after a right code: it unlocks the grid and starts the row. The
    // button is not pressed a second time before typing.
    window->findChild<QAbstractButton *>(u"BitBtn4"_s)->click();
    ASSERT_TRUE(grid->isEditable());
    ASSERT_EQ(grid->currentField(), window->member().codeColumn);
    typeInCell(grid, u"21"_s);
    // This editor walks two columns, so the first Enter moves from code to title and the second
    // one writes the row.
    pressEnter(grid);
    typeInCell(grid, u"منبع بيست و يك"_s);
    pressEnter(grid);
    EXPECT_EQ(rowWhere(u"Manb"_s, u"Cod"_s, u"21"_s).value(u"Manb"_s).toString(), u"منبع بيست و يك"_s);
    window->closeEditor();
}

// The same button is pressed under two sign-ins. What decides is the read-only state of the record
// cursor, so the window is closed and opened again after the second sign-in.
TEST_F(Table, chaptersAreReadOnlyForAnOrdinaryUserAndWritableAfterAMasterSignIn) {
    LookupEditorWindow *window = openFromMainWindow(u"Tform2"_s);
    EXPECT_TRUE(window->recordCursor()->isReadOnly());
    // Only one answer is queued: on the read-only table the button leads to a single message with
    // OK, and no row is written.
    answerInOrder({press(QMessageBox::Ok)});
    window->findChild<QAbstractButton *>(u"BitBtn4"_s)->click();
    ASSERT_EQ(modalsSeen.size(), 1u);
    EXPECT_EQ(countWhere(u"SELECT COUNT(*) FROM Fosol"_s), 0);
    window->closeEditor();

    signIn(u"true"_s, u"false"_s, {.administrator = true, .masterPassword = true});
    window = openFromMainWindow(u"Tform2"_s);
    EXPECT_FALSE(window->recordCursor()->isReadOnly());
    // No unlock and no queued code here: after the master sign-in the button gives a row that can
    // be typed into directly.
    window->findChild<QAbstractButton *>(u"BitBtn4"_s)->click();
    typeInCell(window->grid(), u"10100"_s);
    pressEnter(window->grid());
    typeInCell(window->grid(), u"مطالعه"_s);
    pressEnter(window->grid());
    const QSqlRecord row = rowWhere(u"Fosol"_s, u"Cod"_s, u"10100"_s);
    ASSERT_FALSE(row.isEmpty());
    // The stamp is read back from the table: the signed-in user, the date of the day and the time.
    // The time is compared with a constant, so the test depends on the clock being fixed for it.
    EXPECT_EQ(row.value(u"user_sabt"_s).toString(), kUser);
    EXPECT_EQ(row.value(u"date_sabt"_s).toString(), kDateOfDay);
    EXPECT_EQ(row.value(u"time_sabt"_s).toString(), u"10:20:30"_s);
    EXPECT_EQ(window->findChild<QLabel *>(u"DBText1"_s)->text(), kUser);
}

TEST_F(Table, headingsPageEditUnlocksOnlyWithTheCode) {
    LookupEditorWindow *window = openFromMainWindow(u"Tform5"_s);
    auto *pageEdit = window->findChild<QAction *>(u"pageEditEntry"_s);
    ASSERT_TRUE(pageEdit);
    EXPECT_EQ(pageEdit->text(), basedata::texts::kPageEditEntry);

    // The first trigger shows one dialog, the second shows two. The list is not cleared in
    // between, so three are expected in total and the wrong-code message is at index 2.
    answerInOrder({typeCode(vartash::testing::confirmationCode())});
    pageEdit->trigger();
    EXPECT_TRUE(window->grid()->isEditable());

    answerInOrder({typeCode(u"9999"_s), press(QMessageBox::Ok)});
    pageEdit->trigger();
    ASSERT_EQ(modalsSeen.size(), 3u);
    EXPECT_EQ(modalsSeen[2].text, basedata::texts::kWrongCodeMessage);
    // A wrong code does more than refuse: the grid unlocked by the first trigger is locked again.
    EXPECT_FALSE(window->grid()->isEditable());
}

// The code is worked out twice: once when the row is started, so that the user sees a number, and
// again when it is written, because another user may have taken that number meanwhile.
TEST_F(Table, contractorsTakeTheLargestCodePlusOneWhenTheRowIsWritten) {
    LookupEditorWindow *window = openFromMainWindow(u"Tform72"_s);
    unlock(window);
    window->newRow();
    EXPECT_EQ(window->recordCursor()->text(u"Cod"_s), u"1"_s); // an empty table starts at 1
    window->closeEditor();

    // The codes and names are chosen to disagree. By name the order is 2, 7, 1, so taking the last
    // row plus one would give 2, a code already in use, while the largest code plus one gives 8.
    insertRows(u"paymankar"_s, u"Cod"_s, u"paymankar"_s, {{1, u"ي"_s}, {2, u"الف"_s}, {7, u"ب"_s}});
    window = openFromMainWindow(u"Tform72"_s);
    unlock(window);
    window->findChild<QAction *>(u"sortByName"_s)->trigger();
    window->recordCursor()->last();
    EXPECT_EQ(window->recordCursor()->text(u"Cod"_s), u"1"_s); // the last row of this order is not the largest
    window->newRow();
    EXPECT_EQ(window->recordCursor()->text(u"Cod"_s), u"8"_s);
    // Another workstation writes 8 meanwhile: this row takes the next free code when it is written.
    insertRows(u"paymankar"_s, u"Cod"_s, u"paymankar"_s, {{8, u"ديگري"_s}});
    ui::GridEditor *grid = window->grid();
    // This editor's walk has three columns: the first Enter leaves the code, the second leaves the
    // name, and the third leaves the status column and writes the row.
    pressEnter(grid);
    typeInCell(grid, u"تازه"_s);
    pressEnter(grid);
    pressEnter(grid);
    // The row was started as 8, but 8 is now the largest stored code, so it is written as 9. The
    // other row keeps 8 to itself, as the count below shows.
    EXPECT_EQ(rowWhere(u"paymankar"_s, u"paymankar"_s, u"تازه"_s).value(u"Cod"_s).toLongLong(), 9);
    EXPECT_EQ(countWhere(u"SELECT COUNT(*) FROM paymankar WHERE Cod = 8"_s), 1);
}

TEST_F(Table, contractorsFilterByCodeAndName) {
    // The names hold characters that have a meaning in SQL patterns or quoting: a percent sign, an
    // underscore and an apostrophe. Each must be matched as plain text.
    insertRows(u"paymankar"_s, u"Cod"_s, u"paymankar"_s,
               {{1, u"شركت 100%"_s}, {2, u"ab_c"_s}, {12, u"o'brien"_s}, {20, u"شركت 1000"_s}});
    LookupEditorWindow *window = openFromMainWindow(u"Tform72"_s);
    auto *code = window->findChild<QLineEdit *>(u"Edit2"_s);
    auto *name = window->findChild<QLineEdit *>(u"Edit3"_s);
    db::RecordCursor *cursor = window->recordCursor();

    // The code filter compares whole codes: 2 finds one row, although 12 and 20 also contain that
    // digit.
    ui::testing::typeText(code, u"2"_s);
    EXPECT_EQ(cursor->rowCount(), 1);
    EXPECT_EQ(cursor->text(u"paymankar"_s), u"ab_c"_s);
    code->clear();
    // Letters cannot be a code. The list goes empty and the box is marked by a property and a
    // style; clearing the box removes the mark and brings back the four rows.
    ui::testing::typeText(code, u"ab"_s);
    EXPECT_EQ(cursor->rowCount(), 0);
    EXPECT_TRUE(code->property("unreadable").toBool());
    EXPECT_FALSE(code->styleSheet().isEmpty());
    code->clear();
    EXPECT_FALSE(code->property("unreadable").toBool());
    EXPECT_EQ(cursor->rowCount(), 4);

    // Each pair is the typed text and the rows it must find. "100%" finds one row and not "1000",
    // which it would if the percent sign stood for any text; a lone percent sign finds one row,
    // not four; an asterisk occurs in no name and finds none.
    const std::pair<QString, int> names[] = {{u"100%"_s, 1}, {u"%"_s, 1}, {u"_"_s, 1},
                                             {u"'"_s, 1},    {u"*"_s, 0}, {u"شركت"_s, 2}};
    for (const auto &[typed, rows] : names) {
        name->clear();
        ui::testing::typeText(name, typed);
        EXPECT_EQ(cursor->rowCount(), rows) << typed.toStdString();
    }
    // The name box still holds the last text of the loop, so both filters apply together. The row
    // with code 20 is the one that meets both.
    ui::testing::typeText(code, u"20"_s);
    EXPECT_EQ(cursor->rowCount(), 1);
}

TEST_F(Table, expenseCodingRefusesAnEmptyCodeAndKeepsTheExpenseBrowsersReadOnlyOpening) {
    LookupEditorWindow *window = openFromMainWindow(u"Tform14"_s);
    unlock(window);
    window->newRow();
    answerInOrder({press(QMessageBox::Ok)});
    // The new row's code is still empty when Enter is pressed. The message is the second dialog of
    // the test, after the one shown while unlocking, and the cell stays in the code column so that
    // the code can be typed.
    pressEnter(window->grid());
    ASSERT_EQ(modalsSeen.size(), 2u);
    EXPECT_EQ(modalsSeen[1].text, basedata::texts::kEmptyCodeMessage);
    EXPECT_EQ(window->grid()->currentField(), u"cod_hazine"_s);
    window->closeEditor();

    // A restricted user opens it from the expense browser: read-only, and still so from the main window later.
    insertRows(u"cod_hazine"_s, u"cod_hazine"_s, u"onvan_hazine"_s, {{u"1"_s, u"حقوق"_s}});
    signIn(u"false"_s, u"false"_s, {});
    // The handler is set before the window is opened, because open does not return while the modal
    // window is up. Closing the editor inside the handler is what lets the test go on.
    ui::testing::whenModalShown([](QWidget *modal) {
        EXPECT_EQ(modal->objectName(), u"Tform14"_s);
        EXPECT_TRUE(qobject_cast<LookupEditorWindow *>(modal)->recordCursor()->isReadOnly());
        qobject_cast<LookupEditorWindow *>(modal)->closeEditor();
    });
    registry->open(u"Tform14"_s, basedata::expenseCodingOpening());
    signIn(u"true"_s, u"false"_s, {});
    window = openFromMainWindow(u"Tform14"_s);
    // The user now has the insert right and comes through the main window, yet the cursor is still
    // read-only: the restricted opening outlasts both the close and the new sign-in.
    EXPECT_TRUE(window->recordCursor()->isReadOnly());
    unlock(window);
    // Unlocking acts on the grid, not on the cursor, so the cell's own flag is checked: without
    // ItemIsEditable the view cannot start an editor there.
    EXPECT_FALSE(window->grid()->model()->flags(window->grid()->currentIndex()).testFlag(Qt::ItemIsEditable));

    // The six-digit master password passes the same opening.
    window->closeEditor();
    // The insert right is withheld again, so the bypass alone accounts for the writable cursor
    // checked in the handler.
    signIn(u"false"_s, u"false"_s, {.masterDigits = true});
    ui::testing::whenModalShown([](QWidget *modal) {
        EXPECT_FALSE(qobject_cast<LookupEditorWindow *>(modal)->recordCursor()->isReadOnly());
        qobject_cast<LookupEditorWindow *>(modal)->closeEditor();
    });
    registry->open(u"Tform14"_s, basedata::expenseCodingOpening());
}

struct StampCase {
    const char *window;
    QString table;
    QString expectedDate; // empty: no stamp
};

// Editors differ in the stamp they write: two use the date of the day, two the Gregorian date of
// the machine, and Tform4 writes none. An existing row is edited in each, so the stamp is shown to
// belong to a change and not only to a new row.
TEST_F(Table, writtenRowsCarryTheStampTheirEditorWrites) {
    const QString gregorian = QDate::currentDate().toString(u"yyyy/MM/dd"_s);
    const StampCase cases[] = {
        {"Tform74", u"nazer"_s, kDateOfDay},       {"Tform72", u"paymankar"_s, kDateOfDay},
        {"Tform75", u"ajrae_payman"_s, gregorian}, {"Tform76", u"vagozari_proje"_s, gregorian},
        {"Tform4", u"Manb"_s, QString()},
    };
    for (const StampCase &c : cases) {
        const QString name = QString::fromLatin1(c.window);
        const basedata::LookupMember &member = *basedata::findLookupMember(name);
        // Only code and title are passed in, so a stamp found later must come from the edit.
        insertRows(c.table, member.codeColumn, member.titleColumn, {{u"3"_s, u"قبلي"_s}});
        LookupEditorWindow *window = openFromMainWindow(name);
        unlock(window);
        ui::GridEditor *grid = window->grid();
        grid->focusField(member.codeColumn);
        pressEnter(grid);
        typeInCell(grid, u"تغيير"_s);
        // Presses Enter until the walk is back at the code column, which means the row is written.
        // Tform4 needs one press; Tform72 needs two, since its status column follows the name. The
        // bound stops the loop after two presses should the walk not return.
        for (int i = 1; i < 3 && grid->currentField() != member.codeColumn; ++i) pressEnter(grid);
        const QSqlRecord row = rowWhere(c.table, member.codeColumn, 3);
        EXPECT_EQ(row.value(member.titleColumn).toString(), u"تغيير"_s) << c.window;
        EXPECT_EQ(row.value(u"date_sabt"_s).toString(), c.expectedDate) << c.window;
        // Without a stamp, user and time must be missing as well as the date: the three are
        // written together or not at all.
        EXPECT_EQ(row.value(u"user_sabt"_s).toString(), c.expectedDate.isEmpty() ? QString() : kUser) << c.window;
        EXPECT_EQ(row.value(u"time_sabt"_s).isNull(), c.expectedDate.isEmpty()) << c.window;
        window->closeEditor();
    }
}

// A list whose rows others join by its title holds each name once: a title that folds like another row's is refused,
// typed as a row's new title or into a new row, naming the row that holds it, and nothing is written; another name is
// taken, and the lists joined by code keep taking every title.
struct SpellingCase {
    const char *window;
    QString held;  // the title row 1 holds
    QString typed; // typed as row 3's new title, or into a new row
    // True types the title into a new row with code 7, false retitles the existing row 3. Both
    // ways must meet the same check.
    bool newRow;
    bool refused;
};

TEST_F(Table, aListJoinedByItsTitleRefusesASecondSpellingOfATitleAnotherRowHolds) {
    // Many of these pairs look alike but differ in code points, so the literals must not be
    // normalised. The last three would also fold to the same name, but their lists are joined by
    // code, so accepting them shows that the list decides and not the title alone.
    const SpellingCase cases[] = {
        {"Tform6", u"خوي"_s, u"خوی"_s, false, true},                   // Persian yeh for Arabic
        {"Tform6", u"ما كو"_s, u"ماکو"_s, true, true},                 // no blank, Persian kaf
        {"Tform6", u"ماکو"_s, u"ما\u200cکو"_s, false, true},           // a non-joiner
        {"Tform6", u"خوي"_s, u"خوی سفلی"_s, false, false},             // another name
        {"Tform4", u"ملي ابلاغي"_s, u"ملی\u00a0ابلاغی"_s, true, true}, // a no-break space
        {"Tform4", u"استاني"_s, u"استانـی"_s, false, true},            // a tatweel
        {"Tform72", u"شركت الف"_s, u"شرکت الف"_s, false, false},       // joined by code
        {"Tform14", u"هزينه"_s, u"هزینه"_s, false, false},
        {"Tform7", u"در دست اجرا"_s, u"دردست اجرا"_s, false, false},
    };
    for (const SpellingCase &c : cases) {
        const QString name = QString::fromLatin1(c.window);
        const basedata::LookupMember &member = *basedata::findLookupMember(name);
        QSqlQuery(db).exec(u"DELETE FROM %1"_s.arg(member.table));
        // Row 1 holds the title and row 3 is the one to be edited. The refusal has to name code 1,
        // so the two roles need different codes.
        insertRows(member.table, member.codeColumn, member.titleColumn, {{1, c.held}, {3, u"قبلي"_s}});
        LookupEditorWindow *window = openFromMainWindow(name);
        unlock(window);
        ui::GridEditor *grid = window->grid();
        if (c.newRow) {
            window->findChild<QAbstractButton *>(u"BitBtn4"_s)->click();
            typeInCell(grid, u"7"_s);
        } else {
            window->recordCursor()->last(); // row 3, the codes in order
            grid->focusField(member.codeColumn);
        }
        pressEnter(grid);
        typeInCell(grid, c.typed);
        // Finds the last column that takes part in the Enter walk, because leaving it writes the
        // row. Tform6 goes on to the telephone number after the title, so the title cell is not
        // always the place to commit from.
        QString last;
        for (const basedata::LookupColumn &column : member.columns)
            if (column.enterWalk) last = column.field;
        while (grid->currentField() != last) pressEnter(grid);
        // Unlocking has already shown dialogs. They are dropped here so that the counts below
        // cover the final Enter alone.
        modalsSeen.clear();
        if (c.refused) answerInOrder({press(QMessageBox::Ok)});
        pressEnter(grid);
        const QString typedAt = c.newRow ? u"7"_s : u"3"_s;
        // Looks the row up by its own code. A refused new row does not exist, so the value is a
        // null string, while a refused edit leaves the earlier title of row 3.
        const QString written = rowWhere(member.table, member.codeColumn, typedAt).value(member.titleColumn).toString();
        if (c.refused) {
            ASSERT_EQ(modalsSeen.size(), 1u) << c.window;
            // The message quotes the title as row 1 holds it, not as it was just typed, so the
            // user can find the row in the list.
            EXPECT_TRUE(modalsSeen[0].text.contains(u"رديف كد 1 آن را «%1»"_s.arg(c.held))) << c.window;
            EXPECT_EQ(written, c.newRow ? QString() : u"قبلي"_s) << c.window;
        } else {
            EXPECT_TRUE(modalsSeen.empty()) << c.window;
            EXPECT_EQ(written, c.typed) << c.window;
        }
        // Gives up whatever edit is still open, so that a refused title is not pending when the
        // editor closes.
        window->recordCursor()->cancel();
        window->closeEditor();
    }
}

// A list that already holds a name twice keeps every other edit of those rows: only a new or changed title is held
// against the others.
TEST_F(Table, aRowOfANameHeldTwiceKeepsItsOtherEdits) {
    // The two spellings of one name are put straight into the table, since typing the second one
    // in the editor would be refused.
    insertRows(u"shahr"_s, u"Cod"_s, u"Shahr"_s, {{1, u"خوي"_s}, {2, u"خوی"_s}});
    LookupEditorWindow *window = openFromMainWindow(u"Tform6"_s);
    unlock(window);
    ui::GridEditor *grid = window->grid();
    modalsSeen.clear();
    window->recordCursor()->last();
    grid->focusField(u"Cod"_s);
    // Two Enters pass over the title without changing it and reach the telephone column. As the
    // title is untouched, the commit must not compare it with row 1.
    pressEnter(grid);
    pressEnter(grid);
    typeInCell(grid, u"0441"_s);
    pressEnter(grid);
    EXPECT_TRUE(modalsSeen.empty());
    EXPECT_EQ(rowWhere(u"shahr"_s, u"Cod"_s, 2).value(u"tel1"_s).toString(), u"0441"_s);
}

TEST_F(Table, aClickRemovesARowWithoutCodeOnlyForAUserWhoMayDelete) {
    // The middle entry has a NULL code. Whether NULL sorts first or stays in the middle, grid row
    // 2 is the row with code 3, so the click falls on a row other than the one to be removed.
    insertRows(u"Manb"_s, u"Cod"_s, u"Manb"_s, {{1, u"الف"_s}, {QVariant(), u"بي كد"_s}, {3, u"ج"_s}});
    signIn(u"false"_s, u"false"_s, {});
    LookupEditorWindow *window = openFromMainWindow(u"Tform4"_s);
    ui::GridEditor *grid = window->grid();
    // The click goes to the viewport, because that is the widget of an item view that receives
    // mouse events and visualRect gives its coordinates.
    auto clickCell = [grid](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, grid->currentIndex().column()));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickCell(2);
    EXPECT_EQ(countWhere(u"SELECT COUNT(*) FROM Manb"_s), 3); // refused silently
    EXPECT_TRUE(modalsSeen.empty());
    window->closeEditor();

    signIn(u"true"_s, u"false"_s, {});
    window = openFromMainWindow(u"Tform4"_s);
    clickCell(2);
    EXPECT_EQ(countWhere(u"SELECT COUNT(*) FROM Manb"_s), 2);
    EXPECT_EQ(countWhere(u"SELECT COUNT(*) FROM Manb WHERE Cod IS NULL"_s), 0);
    // Removing a row above the clicked one moves it from index 2 to 1, so the cursor has to follow
    // the row and not its number.
    EXPECT_EQ(window->recordCursor()->text(u"Manb"_s), u"ج"_s); // the clicked row stays current
}

TEST_F(Table, sortRadiosSearchAndSortKeys) {
    // The codes and the names give different first rows: by code the list starts with row 1, by
    // name with row 2, so index 0 is enough to tell which order is active.
    insertRows(u"shahr"_s, u"Cod"_s, u"Shahr"_s, {{1, u"ساوه"_s}, {2, u"اراك"_s}, {3, u"خمين"_s}});
    LookupEditorWindow *window = openFromMainWindow(u"Tform6"_s);
    db::RecordCursor *cursor = window->recordCursor();
    EXPECT_TRUE(window->findChild<QRadioButton *>(u"RadioButton1"_s)->isChecked());
    window->findChild<QRadioButton *>(u"RadioButton2"_s)->click();
    EXPECT_EQ(cursor->valueAt(0, u"Shahr"_s).toString(), u"اراك"_s);
    window->findChild<QRadioButton *>(u"RadioButton1"_s)->click();
    EXPECT_EQ(cursor->valueAt(0, u"Shahr"_s).toString(), u"ساوه"_s);

    // The dialog is modal, so the handler that fills and accepts it has to be in place before F9
    // is sent.
    auto search = [&](const QString &text) {
        ui::testing::whenModalShown([text](QWidget *modal) {
            auto *box = qobject_cast<QInputDialog *>(modal);
            box->setTextValue(text);
            box->accept();
        });
        key(window, Qt::Key_F9);
    };
    search(u"خمين"_s);
    EXPECT_EQ(cursor->text(u"Shahr"_s), u"خمين"_s);
    // The same box takes a name or a code: a name found the row above, and "2" finds the row with
    // that code.
    search(u"2"_s);
    EXPECT_EQ(cursor->text(u"Shahr"_s), u"اراك"_s);

    // F10 sorts by the focused column, so the name column is focused first. Row 1 then moves to
    // index 2, while the row found by the last search remains the current one.
    window->grid()->focusField(u"Shahr"_s);
    key(window, Qt::Key_F10);
    EXPECT_EQ(cursor->valueAt(2, u"Shahr"_s).toString(), u"ساوه"_s);
    EXPECT_EQ(cursor->text(u"Shahr"_s), u"اراك"_s); // the current row is kept
}

// Ordered by a title, a list orders by the name: one name's spellings together, by their codes, never split by
// another name.
TEST_F(Table, aTitleOrdersByTheNameAndOneNamesRowsByTheirCodes) {
    // Codes 1, 3 and 4 are spellings of one name. Ordered by raw code points the list would be 1,
    // 3, 2, 4: the blank sorts first, and the Arabic kaf before meem but the Persian kaf after it,
    // so row 2 would split the name. Ordered by the folded name it is 2, then 1, 3, 4 by code.
    insertRows(u"shahr"_s, u"Cod"_s, u"Shahr"_s, {{3, u"ماكو"_s}, {1, u"ما کو"_s}, {2, u"مامقان"_s}, {4, u"ماکو"_s}});
    LookupEditorWindow *window = openFromMainWindow(u"Tform6"_s);
    window->findChild<QRadioButton *>(u"RadioButton2"_s)->click();
    db::RecordCursor *cursor = window->recordCursor();
    QStringList codes;
    for (int row = 0; row < cursor->rowCount(); ++row) codes << cursor->valueAt(row, u"Cod"_s).toString();
    EXPECT_EQ(codes, (QStringList{u"2"_s, u"1"_s, u"3"_s, u"4"_s}));
}

// Print hands the rows and the date of the day to the kit's print helper, which shows the preview.
TEST_F(Table, printHandsTheRowsAndTheDateOfTheDayToThePreview) {
    insertRows(u"Manb"_s, u"Cod"_s, u"Manb"_s, {{1, u"الف"_s}, {2, u"ب"_s}});
    QStringList printed;
    QString date;
    // Takes the place of the preview and records what it would have been given. The lambda holds
    // references to the two locals above.
    ui::setReportPresenter([&](const report::ReportTemplate &, const report::ReportData &data, QWidget *) {
        const report::ReportDataset *rows = data.dataset(u"rows"_s);
        // Column 1 of the dataset is the title. If there is no such dataset the loop does nothing
        // and the comparison below fails instead of a null pointer being used.
        for (int r = 0; rows && r < rows->rowCount(); ++r) printed << rows->value(r, 1).toString();
        date = data.parameter(u"date_of_day"_s).toString();
    });
    LookupEditorWindow *window = openFromMainWindow(u"Tform4"_s);
    ASSERT_TRUE(window);
    window->findChild<QPushButton *>(u"BitBtn7"_s)->click();
    // Resets the presenter before the comparisons, so that it cannot outlive the locals it refers
    // to or serve a later test.
    ui::setReportPresenter({});
    EXPECT_EQ(printed, (QStringList{u"الف"_s, u"ب"_s}));
    EXPECT_EQ(date, kDateOfDay);
    window->closeEditor();
}

} // namespace
} // namespace lookup_test

namespace lookup_test {
namespace {

// Produces a picture rather than checking behaviour, so it is skipped unless the environment
// variable gives a target path.
TEST_F(LookupEditorFixture, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    insertRows(u"paymankar"_s, u"Cod"_s, u"paymankar"_s,
               {{1, u"شركت ساختماني البرز"_s}, {2, u"پيمانكاري سهند"_s}, {7, u"راه سازان"_s}});
    // The inserted rows carry only code and name. The stamp columns are filled here so that the
    // picture shows them with values.
    QSqlQuery(db).exec(u"UPDATE paymankar SET user_sabt = 'رضايي', date_sabt = '1405/03/10', time_sabt = '09:12:00'"_s);
    LookupEditorWindow *window = openFromMainWindow(u"Tform72"_s);
    window->setFont(ui::persianFont());
    // Runs the event loop for a moment so that pending layout and painting are done before the
    // window is grabbed.
    QTest::qWait(100);
    // The image format follows from the suffix of the path, and save returns false when the file
    // cannot be written.
    EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(path)));
}

} // namespace
} // namespace lookup_test
