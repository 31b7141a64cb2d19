// The plan, project and company editors driven as a user would, headless, by their controls' names.
#include "basedata/definitions/companies_window.h"
#include "basedata/definitions/company_rules.h"
#include "basedata/definitions/definitions_registration.h"
#include "basedata/definitions/definitions_texts.h"
#include "basedata/definitions/plan_project_window.h"
#include "definitions_fixture.h"
#include "lookup_fixture.h"
#include "report/report_preview.h"
#include "ui/kit_texts.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace lookup_test {
namespace {

namespace defs = basedata::definitions;
using definitions_test::column;
using definitions_test::count;
using definitions_test::insert;
using defs::CompaniesWindow;
using defs::PlanProjectWindow;

// Opens the real windows through the registry against the test's database. Modal boxes are
// answered by queued answers and recorded in modalsSeen, so a test can check which ones appeared
// and in which order.
class DefinitionWindows : public LookupEditorFixture {
protected:
    void SetUp() override {
        // The base class goes first: the session, clock, database and registry used below come
        // from it.
        LookupEditorFixture::SetUp();
        const QString error = vartash::testing::createTables(db, definitions_test::kDefinitionTables);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The administrator test is a function that reads the session when it is asked, so a later
        // signIn() counts for windows registered here.
        defs::DefinitionsContext context{frame::makeWindowContext(session, clock),
                                         [this] { return session.user.bypasses.administrator; }};
        context.databaseOverride = ui::ownDatabases([this] { return db; });
        // Ties the windows to the tests' own confirmation code. Another code, such as the 0000
        // typed in some tests, is wrong.
        context.confirmationCodeMatches = [](const QString &typed) {
            return typed == vartash::testing::confirmationCode();
        };
        // Called last, when the database override and the code check have been filled in.
        defs::registerDefinitionWindows(*registry, context);
    }

    // Opens a window by its registered name and returns it with its own type. The request values
    // travel in the options. A window missing under that name or type is reported, and null may
    // then be returned.
    template <class Window> Window *open(const QString &name, const QVariantMap &request = {}) {
        ui::OpenOptions options;
        options.values = request;
        registry->open(name, options);
        auto *window = registry->windowAs<Window>(name);
        EXPECT_TRUE(window && window->isVisible());
        return window;
    }

    // The main window's request for the project editor.
    PlanProjectWindow *openProjects() {
        return open<PlanProjectWindow>(
            u"Tform49"_s, {{u"gridReadOnly"_s, true},
                           {u"readOnlyControls"_s, QStringList{u"DBEdit6"_s, u"DBEdit4"_s, u"DBEdit5"_s, u"DBEdit7"_s}},
                           {u"disabledControls"_s, QStringList{u"BitBtn19"_s}}});
    }

    // Builds an answer that is run later, when the box is up, so the text is captured by value. It
    // fails the test if the modal shown is not an input box.
    static Answer typeText(const QString &text) {
        return [text](QWidget *modal) {
            auto *box = qobject_cast<QInputDialog *>(modal);
            ASSERT_TRUE(box) << modal->metaObject()->className();
            box->setTextValue(text);
            box->accept();
        };
    }
    // Rejects the box through QDialog, so it fits an input box as well as other dialogs.
    static Answer cancel() {
        return [](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); };
    }
    static Answer ok() { return press(QMessageBox::Ok); }

    // The click returns only after the boxes it opens are closed, so their answers must be queued
    // beforehand. Qt ignores a click on a disabled button.
    template <class Window> void click(Window *window, const char *name) {
        auto *button = window->template findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        button->click();
    }
    // A missing box is reported here by name, but the null pointer is still returned, since a
    // function with a result cannot use ASSERT.
    template <class Window> QLineEdit *edit(Window *window, const char *name) {
        auto *box = window->template findChild<QLineEdit *>(QString::fromLatin1(name));
        EXPECT_TRUE(box) << name;
        return box;
    }
    // Replaces the text by key presses instead of setText(), which would not send QLineEdit's
    // textEdited signal, so the window sees the change as a user's typing.
    static void typeInto(QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        ui::testing::typeText(box, text);
    }

    // Keeps only message boxes, so input boxes and code prompts do not show in the expected lists.
    // The record grows until a test clears modalsSeen, which is why some checks look at last().
    QStringList texts() const {
        QStringList seen;
        for (const ModalSeen &modal : modalsSeen)
            if (modal.kind == u"QMessageBox"_s) seen << modal.text;
        return seen;
    }
};

// Goes through a taken number, a cancelled box, a free number and the search, in one window.
TEST_F(DefinitionWindows, newPlanNumbersAreCheckedAgainstTheDatabaseAndACancelledBoxAddsNothing) {
    insert(db, u"Tarh"_s, {{"tarh", "1001"}, {"Nam", "نخست"}});
    auto *plans = open<PlanProjectWindow>(u"Tform48"_s, {{u"gridReadOnly"_s, true}});
    // Saved elsewhere after the window read its rows.
    const qint64 late = insert(db, u"Tarh"_s, {{"tarh", "1002"}, {"Nam", "ديرتر"}});
    // The answers are used in turn: the first fills the number box, the second closes the notice
    // that the number is taken.
    answerInOrder({typeText(u"1002"_s), ok()});
    click(plans, "BitBtn4");
    EXPECT_EQ(texts(), QStringList{defs::texts::kPlanTaken});
    // After the refusal the window stands on the row that holds the number, although that row was
    // stored after the window had read its rows.
    EXPECT_EQ(plans->recordCursor()->identity().toLongLong(), late);
    EXPECT_EQ(count(db, u"Tarh"_s), 2);

    modalsSeen.clear();
    answerInOrder({cancel()});
    click(plans, "BitBtn4");
    // Cancelling the number box must not begin a new row, so the cursor is still browsing.
    EXPECT_EQ(plans->recordCursor()->state(), db::RecordCursor::State::Browse);
    answerInOrder({typeText(u"1003"_s)});
    click(plans, "BitBtn4");
    // A free number starts a new row with the number already filled in. It is not yet a stored row
    // at this point.
    ASSERT_EQ(plans->recordCursor()->state(), db::RecordCursor::State::Insert);
    EXPECT_EQ(edit(plans, "DBEdit1")->text(), u"1003"_s);
    EXPECT_TRUE(edit(plans, "DBEdit2")->isReadOnly()); // the title is typed after unlocking

    // Search: a miss says so, a hit stands on the row.
    answerInOrder({typeText(u"999"_s), ok()});
    click(plans, "BitBtn8");
    EXPECT_EQ(texts().last(), defs::texts::kPlanNotFound);
    answerInOrder({typeText(u"1001"_s)});
    click(plans, "BitBtn8");
    EXPECT_EQ(plans->recordCursor()->text(u"Nam"_s), u"نخست"_s);
    // Number 1003 was never saved by a button. It is in the table because leaving the new row
    // through the search stored it.
    EXPECT_EQ(column(db, u"Tarh"_s, u"tarh"_s), (QStringList{u"1001"_s, u"1002"_s, u"1003"_s}));
}

// The number box is typed on the Persian layout: a number in Persian or Arabic-Indic digits is the plan its Latin digits
// name, for the taken check of a new plan and for the search alike, and a new plan is stored in Latin digits.
TEST_F(DefinitionWindows, planNumbersTypedInPersianOrArabicIndicDigitsNameThePlanOfTheirLatinDigits) {
    insert(db, u"Tarh"_s, {{"tarh", "30508072"}, {"Nam", "نخست"}});
    insert(db, u"Tarh"_s, {{"tarh", "1002"}, {"Nam", "دوم"}});
    auto *plans = open<PlanProjectWindow>(u"Tform48"_s, {{u"gridReadOnly"_s, true}});
    // The same number once in Persian and once in Arabic-Indic digits; both must lead to the
    // stored 30508072.
    for (const QString &typed : {u"۳۰۵۰۸۰۷۲"_s, u"٣٠٥٠٨٠٧٢"_s}) {
        SCOPED_TRACE(typed.toStdString());
        modalsSeen.clear();
        answerInOrder({typeText(u"1002"_s)});
        click(plans, "BitBtn8"); // stand elsewhere first
        answerInOrder({typeText(typed)});
        click(plans, "BitBtn8");
        // The window was put on 1002 just before, so standing on this number proves that the
        // search moved it.
        EXPECT_EQ(plans->recordCursor()->text(u"tarh"_s), u"30508072"_s);
        // The same text as a new plan must be refused, since the taken check reads the digits in
        // the same way as the search.
        answerInOrder({typeText(typed), ok()});
        click(plans, "BitBtn4");
        EXPECT_EQ(texts(), QStringList{defs::texts::kPlanTaken});
        EXPECT_EQ(count(db, u"Tarh"_s), 2);
    }
    answerInOrder({typeText(u"۱۰۰۳"_s)});
    click(plans, "BitBtn4");
    ASSERT_EQ(plans->recordCursor()->state(), db::RecordCursor::State::Insert);
    // The box shows the digits already turned into Latin ones, before the row is written.
    EXPECT_EQ(edit(plans, "DBEdit1")->text(), u"1003"_s);
}

TEST_F(DefinitionWindows, aProjectNumberTakenMeanwhileIsRefusedAtSave) {
    auto *projects = openProjects();
    // The request that opened the window locks these controls. Starting a new project below must
    // unlock them.
    EXPECT_TRUE(edit(projects, "DBEdit5")->isReadOnly());
    EXPECT_FALSE(projects->findChild<QPushButton *>(u"BitBtn19"_s)->isEnabled());
    answerInOrder({typeText(u"1203"_s)});
    click(projects, "BitBtn4");
    EXPECT_FALSE(edit(projects, "DBEdit5")->isReadOnly());
    EXPECT_TRUE(projects->findChild<QPushButton *>(u"BitBtn19"_s)->isEnabled());
    // The cursor lands in DBEdit6, so typing can go on at once after the number box.
    EXPECT_EQ(projects->focusWidget(), edit(projects, "DBEdit6"));
    // Another workstation saves the same number before this one does.
    insert(db, u"list_proje"_s, {{"cod_proje", "1203"}});
    typeInto(edit(projects, "DBEdit5"), u"مدرسه"_s);
    // Return in DBEdit7 starts the save, so the answer to the refusal is queued before the key is
    // pressed.
    answerInOrder({ok()});
    QTest::keyClick(edit(projects, "DBEdit7"), Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList{defs::texts::kProjectTaken});
    // The one row is the other workstation's; the refused project was not written beside it.
    EXPECT_EQ(count(db, u"list_proje"_s), 1);
    EXPECT_FALSE(projects->findChild<QLabel *>(u"savedNotice"_s)->isVisible());

    // The refused row is dropped when the next one starts; the number is refused again.
    modalsSeen.clear();
    // Three boxes in a row: the pending row is tried once more and refused, then the new number is
    // asked for, and it is refused as well. The number box is no message box, so the list below
    // holds two texts.
    answerInOrder({ok(), typeText(u"1203"_s), ok()});
    click(projects, "BitBtn4");
    EXPECT_EQ(texts(), QStringList(2, defs::texts::kProjectTaken));
    // The dropped row is gone from the cursor too; what remains is the row of the other
    // workstation.
    EXPECT_EQ(projects->recordCursor()->rowCount(), 1);
    EXPECT_TRUE(edit(projects, "DBEdit5")->isReadOnly());
}

TEST_F(DefinitionWindows, savingAProjectPushesItsTitleAndCountyButAGridEditDoesNot) {
    definitions_test::addProjectWithCopies(db);
    // A single county fills the pick list, so the double click below can take the first item.
    insert(db, u"shahr"_s, {{"Cod", 1}, {"Shahr", "جلفا"}});
    auto *projects = openProjects();
    // BitBtn9 asks for the confirmation code before it unlocks the boxes; the next check makes
    // sure it did.
    answerInOrder({typeCode(vartash::testing::confirmationCode())});
    click(projects, "BitBtn9");
    ASSERT_FALSE(edit(projects, "DBEdit5")->isReadOnly());
    typeInto(edit(projects, "DBEdit5"), u"عنوان نو"_s);
    typeInto(edit(projects, "DBEdit7"), u"كليبر"_s);
    QTest::keyClick(edit(projects, "DBEdit7"), Qt::Key_Return);
    auto *notice = projects->findChild<QLabel *>(u"savedNotice"_s);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), defs::texts::kProjectSaved);
    // Both credit rows must carry the new title and county, with their project number unchanged.
    EXPECT_EQ(column(db, u"atbar_ablagi"_s, u"onvan_proje || '/' || shahrstan || '/' || proje"_s),
              QStringList(2, u"عنوان نو/كليبر/1203"_s));
    // The last line belongs to project 1204 and must keep its old values.
    EXPECT_EQ(column(db, u"zir_form_sabt_hazina"_s, u"onvan_proje || '/' || giranda"_s),
              (QStringList{u"عنوان نو/كليبر"_s, u"عنوان نو/كليبر"_s, u"عنوان نو/كليبر"_s, u"ديگري/اهر"_s}));

    // A county picked from the list saves and pushes as well.
    click(projects, "BitBtn19");
    auto *counties = projects->findChild<QListWidget *>(u"ListBox1"_s);
    ASSERT_TRUE(counties->isVisible());
    ASSERT_EQ(counties->count(), 1);
    // The signal is sent by hand in place of a real double click, so no position in the list has
    // to be worked out.
    emit counties->itemDoubleClicked(counties->item(0));
    EXPECT_FALSE(counties->isVisible());
    // All three lines of the project have the picked county without a further key press, so the
    // pick itself saved and pushed.
    EXPECT_EQ(count(db, u"zir_form_sabt_hazina"_s, u"giranda = 'جلفا'"_s), 3);

    // In the grid alone: the title changes, its copies do not.
    ui::GridEditor *grid = projects->grid();
    grid->focusField(u"onvan_proje"_s);
    typeInCell(grid, u"فقط جدول"_s);
    pressEnter(grid);
    pressEnter(grid);
    // The grid edit did reach the project's own row; without this check the unchanged copies below
    // would prove nothing.
    EXPECT_EQ(column(db, u"list_proje"_s, u"onvan_proje"_s), QStringList{u"فقط جدول"_s});
    // The two credit rows still hold the title of the last push, not the one typed in the grid.
    EXPECT_EQ(count(db, u"atbar_ablagi"_s, u"onvan_proje = 'عنوان نو'"_s), 2);
}

// The project row and its copies must be written together or not at all.
TEST_F(DefinitionWindows, aProjectWhoseCopiesFailKeepsItsTypedRowAndWritesNothing) {
    definitions_test::addProjectWithCopies(db);
    // Lets the save get as far as the expense lines and fail there, after other writes may already
    // have been made.
    QSqlQuery(db).exec(u"CREATE TRIGGER copies_blocked BEFORE UPDATE ON zir_form_sabt_hazina "
                       "BEGIN SELECT RAISE(ABORT, 'copies blocked'); END"_s);
    auto *projects = openProjects();
    answerInOrder({typeCode(vartash::testing::confirmationCode())});
    click(projects, "BitBtn9");
    typeInto(edit(projects, "DBEdit5"), u"عنوان نو"_s);
    answerInOrder({press(QMessageBox::Ok)});
    QTest::keyClick(edit(projects, "DBEdit7"), Qt::Key_Return);
    // The two modals are the prompt for the confirmation code and the box with the error.
    ASSERT_EQ(modalsSeen.size(), 2u);
    EXPECT_TRUE(modalsSeen.back().text.contains(u"copies blocked"_s)) << modalsSeen.back().text.toStdString();
    // Nothing was written, and the typed title is still there to save again.
    EXPECT_EQ(count(db, u"list_proje"_s, u"onvan_proje = 'عنوان نو'"_s), 0);
    // The credit rows are checked as well, since they could have been changed before the expense
    // lines refused.
    EXPECT_EQ(count(db, u"atbar_ablagi"_s, u"onvan_proje = 'عنوان نو'"_s), 0);
    EXPECT_EQ(edit(projects, "DBEdit5")->text(), u"عنوان نو"_s);
    EXPECT_EQ(projects->recordCursor()->text(u"onvan_proje"_s), u"عنوان نو"_s);
    // The row still counts as modified, so another save would try it again.
    EXPECT_TRUE(projects->recordCursor()->isModified());
}

TEST_F(DefinitionWindows, unlockedGridAsksForTheNumberAndBlankRowsGoOnShowAndExit) {
    insert(db, u"list_proje"_s, {{"cod_proje", "12"}});
    // Both blank forms, null and empty, are in the table before the window opens, so showing it
    // must remove them.
    insert(db, u"list_proje"_s, {{"cod_proje", QVariant()}, {"onvan_proje", "بي شماره"}});
    insert(db, u"list_proje"_s, {{"cod_proje", ""}});
    auto *projects = openProjects();
    EXPECT_EQ(column(db, u"list_proje"_s, u"cod_proje"_s), QStringList{u"12"_s});
    answerInOrder({typeCode(vartash::testing::confirmationCode())});
    click(projects, "BitBtn9");
    ui::GridEditor *grid = projects->grid();
    ASSERT_TRUE(grid->isEditable());
    grid->focusField(u"cod_proje"_s);
    // The number is emptied in the grid. Enter must then be answered by a message, and the cursor
    // must stay in the field until a number is given.
    typeInCell(grid, QString());
    answerInOrder({ok()});
    pressEnter(grid);
    EXPECT_EQ(texts().last(), basedata::texts::kEmptyCodeMessage);
    EXPECT_EQ(grid->currentField(), u"cod_proje"_s);
    // Drops the emptied number, so the row 12 is unchanged when the window closes.
    projects->recordCursor()->cancel();

    // Written after the window was shown, so only the clean-up on closing can remove it.
    insert(db, u"list_proje"_s, {{"cod_proje", ""}});
    click(projects, "BitBtn5");
    EXPECT_FALSE(projects->isVisible());
    EXPECT_EQ(count(db, u"list_proje"_s), 1);
}

// Walks through the stages of a delete: the code, then the user's rights, then the question.
// Stopping at any of them leaves the project in place.
TEST_F(DefinitionWindows, deletingAProjectAsksCodeRightsAndQuestionAndLeavesItsCopies) {
    definitions_test::addProjectWithCopies(db);
    auto *projects = openProjects();
    // A wrong code ends silently.
    answerInOrder({typeCode(u"0000"_s)});
    click(projects, "BitBtn6");
    // Only the code prompt was shown: a wrong code gives no message here.
    EXPECT_TRUE(modalKinds().size() == 1);
    EXPECT_EQ(count(db, u"list_proje"_s), 1);
    // A user without the right sees the notice.
    signIn(u"false"_s, u"false"_s, {});
    modalsSeen.clear();
    answerInOrder({typeCode(vartash::testing::confirmationCode()), closeNotice()});
    click(projects, "BitBtn6");
    // The right code comes first and the refusal second, so the rights are looked at only after
    // the code was accepted.
    EXPECT_EQ(modalKinds(), (QStringList{u"PasswordPrompt"_s, u"TForm34"_s}));
    signIn(u"true"_s, u"false"_s, {});
    answerInOrder({typeCode(vartash::testing::confirmationCode()), press(QMessageBox::Yes)});
    click(projects, "BitBtn6");
    EXPECT_EQ(count(db, u"list_proje"_s), 0);
    // Two credit rows and four expense lines are all that addProjectWithCopies() put in, so the
    // delete touched none of them.
    EXPECT_EQ(count(db, u"atbar_ablagi"_s), 2);
    EXPECT_EQ(count(db, u"zir_form_sabt_hazina"_s), 4);
}

TEST_F(DefinitionWindows, titleFilterShowsItsConditionAndTheCountIsTheRowsShown) {
    insert(db, u"list_proje"_s, {{"cod_proje", "1"}, {"onvan_proje", "مدرسه"}});
    insert(db, u"list_proje"_s, {{"cod_proje", "2"}, {"onvan_proje", "جاده"}});
    auto *projects = openProjects();
    auto *shown = projects->findChild<QLabel *>(u"Label7"_s);
    EXPECT_EQ(shown->text(), u"2"_s);
    // The filter follows the typing without Enter or a button, as the checks below show.
    ui::testing::typeText(edit(projects, "Edit3"), u"مدر"_s);
    EXPECT_EQ(edit(projects, "Edit4")->text(), u"onvan_proje  Like  '*مدر*'"_s);
    EXPECT_EQ(projects->recordCursor()->rowCount(), 1);
    EXPECT_EQ(shown->text(), u"1"_s);
    // Emptying the box must lift the filter and bring the count back from 1 to 2.
    edit(projects, "Edit3")->clear();
    EXPECT_EQ(projects->recordCursor()->rowCount(), 2);
    EXPECT_EQ(shown->text(), u"2"_s);
    projects->closeEditor();

    // The plans window counts its rows as it shows them, a deleted row included.
    insert(db, u"Tarh"_s, {{"tarh", "11"}, {"Nam", "طرح يك"}});
    insert(db, u"Tarh"_s, {{"tarh", "12"}, {"Nam", "طرح دو"}});
    insert(db, u"Tarh"_s, {{"tarh", "13"}, {"Nam", "طرح سه"}});
    auto *plans = open<PlanProjectWindow>(u"Tform48"_s);
    EXPECT_EQ(plans->findChild<QLabel *>(u"Label7"_s)->text(), u"3"_s);
    // The row is removed through the cursor and not by a button, so the label must follow the
    // cursor's own changes.
    ASSERT_TRUE(plans->recordCursor()->remove());
    EXPECT_EQ(plans->findChild<QLabel *>(u"Label7"_s)->text(), u"2"_s);
}

TEST_F(DefinitionWindows, plansOrderInPersianCaptionsAndTheFirstOptionKeepsTheOrderOfEntry) {
    // Entered out of number order: 13, then 11, then 12.
    for (const char *number : {"13", "11", "12"}) insert(db, u"Tarh"_s, {{"tarh", number}, {"Nam", "طرح"}});
    auto *plans = open<PlanProjectWindow>(u"Tform48"_s);
    // Reads the numbers row by row as the cursor holds them. It is called again after each change
    // of order.
    const auto numbers = [plans] {
        QStringList shown;
        for (int row = 0; row < plans->recordCursor()->rowCount(); ++row)
            shown << plans->recordCursor()->valueAt(row, u"tarh"_s).toString();
        return shown;
    };
    // Three order options are expected, and the loop below would pass without checking anything if
    // none were found.
    const auto options = plans->findChildren<QRadioButton *>();
    ASSERT_EQ(options.size(), 3);
    static const QRegularExpression latin(u"[A-Za-z]"_s);
    // A Latin letter in a caption would mean that a column name is being shown in place of a
    // Persian title.
    for (QRadioButton *option : options) EXPECT_FALSE(option->text().contains(latin)) << option->text().toStdString();

    plans->findChild<QRadioButton *>(u"order_tarh"_s)->click();
    EXPECT_EQ(numbers(), QStringList({u"11"_s, u"12"_s, u"13"_s}));
    auto *entryOrder = plans->findChild<QRadioButton *>(u"order_ID"_s);
    entryOrder->click();
    EXPECT_EQ(entryOrder->text(), u"ترتيب ثبت"_s);
    // Back to 13, 11, 12: the option restores the order of entry after a sort by number.
    EXPECT_EQ(numbers(), QStringList({u"13"_s, u"11"_s, u"12"_s}));
}

// ---------------------------------------------------------------- companies

TEST_F(DefinitionWindows, newCompanyTakesTheLargestCodePlusOne) {
    auto *companies = open<CompaniesWindow>(u"Tform73"_s);
    click(companies, "BitBtn4");
    // With no company stored yet the new row starts at code 1.
    EXPECT_EQ(edit(companies, "DBEdit8")->text(), u"1"_s);
    // Dropped unsaved, so code 1 is free for the rows inserted next.
    companies->recordCursor()->cancel();
    for (int code : {1, 2, 7}) insert(db, u"sharkat"_s, {{"Cod", code}});
    click(companies, "BitBtn4");
    // The largest code is 7, so the box offers 8, read from the table although the rows were added
    // after the window opened.
    EXPECT_EQ(edit(companies, "DBEdit8")->text(), u"8"_s);
    // Another workstation takes 8 meanwhile: the row is written with 9.
    insert(db, u"sharkat"_s, {{"Cod", 8}});
    // The code shown was only a proposal: 8 is now held, so the save must settle on a new one
    // without a refusal.
    ASSERT_TRUE(companies->saveCredentials());
    EXPECT_EQ(column(db, u"sharkat"_s, u"Cod"_s), (QStringList{u"1"_s, u"2"_s, u"7"_s, u"8"_s, u"9"_s}));
}

TEST_F(DefinitionWindows, aCompanyCodeAnotherCompanyHoldsIsRefusedInBothEditors) {
    insert(db, u"sharkat"_s, {{"Cod", 1}, {"sharkat", "آذر"}});
    // Eighteen digits fit a 64-bit integer but neither a 32-bit one nor, exactly, a double, so a
    // detour through either type would change the code and fail the comparisons.
    insert(db, u"sharkat"_s, {{"Cod", 999999999999999999LL}, {"sharkat", "سهند"}});
    const QString refusal = ui::texts::kDuplicateKey.arg(u"«کد» : 1"_s);
    const QStringList untouched = {u"1"_s, u"999999999999999999"_s};

    // The credentials editor: another company's code typed over a written row's.
    auto *credentials = open<CompaniesWindow>(u"Tform73"_s);
    // The edit is made on the second company, so typing 1 collides with the first.
    ASSERT_TRUE(credentials->recordCursor()->locate(u"Cod"_s, 999999999999999999LL));
    answerInOrder({typeCode(vartash::testing::confirmationCode())});
    click(credentials, "BitBtn8");
    typeInto(edit(credentials, "DBEdit8"), u"1"_s);
    modalsSeen.clear();
    answerInOrder({ok()});
    // The refused save must return false, show the one message and leave both codes as they were.
    EXPECT_FALSE(credentials->saveCredentials());
    EXPECT_EQ(texts(), QStringList{refusal});
    EXPECT_EQ(column(db, u"sharkat"_s, u"Cod"_s), untouched);
    // Keeping its own code, the row saves.
    typeInto(edit(credentials, "DBEdit8"), u"999999999999999999"_s);
    typeInto(edit(credentials, "DBEdit9"), u"سهند نو"_s);
    // The row must not be compared with itself: its own unchanged code is no duplicate.
    EXPECT_TRUE(credentials->saveCredentials());
    EXPECT_EQ(column(db, u"sharkat"_s, u"sharkat"_s, u"Cod = 999999999999999999"_s), QStringList{u"سهند نو"_s});
    credentials->close();

    // The plain editor: a new company typed with a held code.
    auto *plain = open<CompaniesWindow>(u"Tform136"_s);
    ui::GridEditor *grid = plain->grid();
    // The plain editor takes the new company directly in the grid, cell by cell, with Enter going
    // on to the next.
    click(plain, "BitBtn4");
    typeInCell(grid, u"1"_s);
    pressEnter(grid);
    typeInCell(grid, u"البرز"_s);
    pressEnter(grid);
    modalsSeen.clear();
    // The refusal comes with the last Enter, so the record is cleared and the answer queued just
    // before it.
    answerInOrder({ok()});
    pressEnter(grid);
    EXPECT_EQ(texts(), QStringList{refusal});
    // The new company البرز was not written, so the two original codes are all there is.
    EXPECT_EQ(column(db, u"sharkat"_s, u"Cod"_s), untouched);
}

TEST_F(DefinitionWindows, credentialsPanelChecksCodesNamesAndLengthsBeforeWriting) {
    insert(db, u"sharkat"_s, {{"Cod", 1}, {"sharkat", "آذر"}, {"code_company", 500}, {"user_company", "TAKEN001"}});
    insert(db, u"sharkat"_s, {{"Cod", 2}, {"sharkat", "سهند"}});
    auto *companies = open<CompaniesWindow>(u"Tform73"_s);
    // The work is done on company 2, while company 1 holds the code 500 and the user name that
    // will be typed.
    ASSERT_TRUE(companies->recordCursor()->locate(u"Cod"_s, 2));
    auto *panel = companies->findChild<QWidget *>(u"Panel3"_s);
    // A wrong code here is answered by a message, so two answers are needed, and the panel must
    // stay closed.
    answerInOrder({typeCode(u"0000"_s), ok()});
    companies->findChild<QAction *>(u"N12"_s)->trigger();
    EXPECT_EQ(texts(), QStringList{basedata::texts::kWrongCodeMessage});
    EXPECT_FALSE(panel->isVisible());
    answerInOrder({typeCode(vartash::testing::confirmationCode())});
    companies->findChild<QAction *>(u"N12"_s)->trigger();
    ASSERT_TRUE(panel->isVisible());

    // One save with its expected boxes: clears the record, queues the answers and presses the
    // button. An empty list means that no box is expected.
    const auto save = [&](const std::vector<Answer> &answers) {
        modalsSeen.clear();
        answerInOrder(answers);
        click(companies, "BitBtn3");
    };
    // A 7-character user name: the message, and nothing written.
    typeInto(edit(companies, "DBEdit10"), u"ABCDEFG"_s);
    // Only one answer is queued, because a refused length shows a single message and ends the
    // save.
    save({ok()});
    EXPECT_EQ(texts(), QStringList{defs::texts::kPortalUserLength});
    // "<null>" shows that the column was never written; an empty text would look different.
    EXPECT_EQ(column(db, u"sharkat"_s, u"user_company"_s, u"Cod = 2"_s), QStringList{u"<null>"_s});
    // A 7-character password beside a user name.
    typeInto(edit(companies, "DBEdit10"), u"ABCDEFGH"_s);
    // The user name now has its eight characters, so this time the password's length is what gets
    // refused.
    typeInto(edit(companies, "DBEdit7"), u"1234567"_s);
    save({ok()});
    EXPECT_EQ(texts(), QStringList{defs::texts::kPortalPasswordLength});
    EXPECT_EQ(column(db, u"sharkat"_s, u"pas"_s, u"Cod = 2"_s), QStringList{u"<null>"_s});
    // A company code and user name another company holds are emptied; the rest is written.
    typeInto(edit(companies, "DBEdit12"), u"500"_s);
    typeInto(edit(companies, "DBEdit10"), u"TAKEN001"_s);
    typeInto(edit(companies, "DBEdit7"), u"12345678"_s);
    // Two notices, first for the company code and then for the user name. Neither of them stops
    // the save.
    save({ok(), ok()});
    EXPECT_EQ(texts(), (QStringList{defs::texts::kPortalCodeTaken, defs::texts::kPortalUserTaken}));
    // The two emptied columns are null, and joining null would make the whole text null, hence
    // coalesce. The result -/-/12345678 shows both left empty and the password written.
    EXPECT_EQ(column(db, u"sharkat"_s,
                     u"coalesce(code_company, '-') || '/' || coalesce(user_company, '-') || '/' || pas"_s,
                     u"Cod = 2"_s),
              QStringList{u"-/-/12345678"_s});
    // Enter in the company code box checks at once.
    typeInto(edit(companies, "DBEdit12"), u"500"_s);
    modalsSeen.clear();
    answerInOrder({ok()});
    // Here the check runs on Return in the box itself, without the save button, and empties the
    // box.
    QTest::keyClick(edit(companies, "DBEdit12"), Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList{defs::texts::kPortalCodeTaken});
    EXPECT_TRUE(edit(companies, "DBEdit12")->text().isEmpty());

    // A random user name and password: 8 characters, written only by the save.
    companies->recordCursor()->cancel();
    // Between them the two menu entries fill both the user name and the password box.
    for (const char *entry : {"N14", "MenuItem35"})
        companies->findChild<QAction *>(QString::fromLatin1(entry))->trigger();
    const QString user = edit(companies, "DBEdit10")->text();
    const QString password = edit(companies, "DBEdit7")->text();
    for (const QString &drawn : {user, password}) {
        EXPECT_EQ(drawn.size(), 8);
        for (QChar c : drawn) EXPECT_TRUE(defs::portalCodeAlphabet().contains(c));
    }
    // Drawing alone must not touch the table: the user name is still null until the save.
    EXPECT_EQ(column(db, u"sharkat"_s, u"user_company"_s, u"Cod = 2"_s), QStringList{u"<null>"_s});
    save({});
    // The stored pair must be exactly what the boxes showed, so nothing is drawn anew while
    // saving.
    EXPECT_EQ(column(db, u"sharkat"_s, u"user_company || pas"_s, u"Cod = 2"_s), QStringList{user + password});
}

TEST_F(DefinitionWindows, noGridShowsAPasswordAndDeleteFollowsEachEditorsRule) {
    insert(db, u"sharkat"_s, {{"Cod", 1}, {"sharkat", "آذر"}, {"pas", "SECRET01"}, {"code_company", 500}});
    insert(db, u"sharkat"_s, {{"Cod", 2}, {"sharkat", "سهند"}, {"pas", "SECRET02"}});
    // Both editors are checked, since each opens its own grid on the same table.
    for (const QString &name : {u"Tform73"_s, u"Tform136"_s}) {
        auto *companies = open<CompaniesWindow>(name);
        ui::GridEditor *grid = companies->grid();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                // Hidden columns may hold the raw value, as the user does not see them.
                if (grid->isColumnHidden(c)) continue;
                const QModelIndex index = grid->model()->index(row, c);
                // The model's data is not what appears on the screen. The delegate turns it into
                // the shown text, so that text is what must not begin with the password.
                auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForIndex(index));
                ASSERT_TRUE(delegate);
                const QString text = delegate->displayText(index.data(), QLocale());
                EXPECT_FALSE(text.startsWith(u"SECRET"_s)) << name.toStdString();
            }
        }
        // There must be no option to sort by the password either, as an order could tell something
        // about its value.
        EXPECT_FALSE(companies->findChild<QRadioButton *>(u"order_pas"_s));
        companies->close();
    }
    // The plain editor deletes without a code; the credentials editor's F7 asks the rights test first.
    auto *plain = open<CompaniesWindow>(u"Tform136"_s);
    modalsSeen.clear();
    answerInOrder({press(QMessageBox::Yes)});
    click(plain, "BitBtn6");
    // The question is the only box: this editor asks for no code before it deletes.
    EXPECT_EQ(modalKinds(), QStringList{u"QMessageBox"_s});
    EXPECT_EQ(count(db, u"sharkat"_s), 1);
    plain->close();
    // The sign-in comes before the window is opened, so the user is without the right from the
    // start.
    signIn(u"false"_s, u"false"_s, {});
    auto *credentials = open<CompaniesWindow>(u"Tform73"_s);
    modalsSeen.clear();
    answerInOrder({closeNotice()});
    key(credentials, Qt::Key_F7);
    // Only the notice appears. Neither the code nor the question comes up, and the remaining
    // company stays.
    EXPECT_EQ(modalKinds(), QStringList{u"TForm34"_s});
    EXPECT_EQ(count(db, u"sharkat"_s), 1);
}

TEST_F(DefinitionWindows, theCompaniesCountIsTheRowsShownThroughFilterAndDelete) {
    insert(db, u"sharkat"_s, {{"Cod", 1}, {"sharkat", "آذر"}});
    insert(db, u"sharkat"_s, {{"Cod", 2}, {"sharkat", "سهند"}});
    insert(db, u"sharkat"_s, {{"Cod", 3}, {"sharkat", "آرش"}});
    auto *companies = open<CompaniesWindow>(u"Tform136"_s);
    auto *shown = companies->findChild<QLabel *>(u"Label7"_s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), u"3"_s);
    // Two of the three names begin with آ, so the count must go from 3 to 2 and, once the box is
    // cleared, back to 3.
    typeInto(edit(companies, "Edit2"), u"آ"_s);
    ASSERT_EQ(companies->recordCursor()->rowCount(), 2);
    EXPECT_EQ(shown->text(), u"2"_s);
    edit(companies, "Edit2")->clear();
    EXPECT_EQ(shown->text(), u"3"_s);
    // A new row being typed is not counted until it is stored.
    click(companies, "BitBtn4");
    EXPECT_EQ(shown->text(), u"3"_s);
    // The unfinished row is dropped first, so the delete below works on a stored company.
    companies->recordCursor()->cancel();
    answerInOrder({press(QMessageBox::Yes)});
    click(companies, "BitBtn6");
    // Checks that the delete took place, so the label is compared with a true count of 2.
    ASSERT_EQ(count(db, u"sharkat"_s), 2);
    EXPECT_EQ(shown->text(), u"2"_s);
}

TEST_F(DefinitionWindows, loginSheetsGoToCompaniesWithACodeAndTheirPreviewOffersPrintOnly) {
    // One company with a code, one with code 0 and one with none: the credentials editor may print
    // a sheet only for the first.
    insert(db, u"sharkat"_s, {{"Cod", 1}, {"sharkat", "آذر"}, {"code_company", 500}, {"user_company", "USER0001"}});
    insert(db, u"sharkat"_s, {{"Cod", 2}, {"sharkat", "سهند"}, {"code_company", 0}});
    insert(db, u"sharkat"_s, {{"Cod", 3}, {"sharkat", "ارس"}, {"pas", "PASS0003"}});
    // The starting values are such that a preview that never opened is noticed: zero pages, no
    // texts and export still marked as offered.
    struct Seen {
        int pages = 0;
        QStringList texts;
        bool exportOffered = true;
    };
    // Prints by a menu entry and reports what the preview held.
    const auto printed = [&](CompaniesWindow *window, const char *entry) {
        Seen seen;
        // Set up before the entry is triggered, because the preview blocks until it is closed. The
        // local result can be captured by reference, since the handler runs before this function
        // returns.
        ui::testing::whenModalShown([&seen](QWidget *modal) {
            auto *preview = qobject_cast<report::ReportPreview *>(modal);
            ASSERT_TRUE(preview);
            seen.pages = preview->pageCount();
            for (const report::ReportPage &page : preview->document().pages)
                for (const report::PageElement &element : page.elements) seen.texts << element.text;
            seen.exportOffered = preview->document().preview.offers(u"export"_s);
            // Closes the preview; otherwise the trigger below would not return.
            preview->reject();
        });
        window->findChild<QAction *>(QString::fromLatin1(entry))->trigger();
        return seen;
    };
    auto *credentials = open<CompaniesWindow>(u"Tform73"_s);
    const Seen all = printed(credentials, "N1");
    EXPECT_EQ(all.pages, 1);
    EXPECT_TRUE(all.texts.contains(u"USER0001"_s));
    EXPECT_FALSE(all.exportOffered);
    credentials->close();

    auto *plain = open<CompaniesWindow>(u"Tform136"_s);
    // The plain editor's entry of the same name prints all three companies, whether or not they
    // have a company code.
    EXPECT_EQ(printed(plain, "N1").pages, 3);
    ASSERT_TRUE(plain->recordCursor()->locate(u"Cod"_s, 3));
    // N9 prints one page, for the company the cursor stands on.
    const Seen one = printed(plain, "N9");
    EXPECT_EQ(one.pages, 1);
    EXPECT_TRUE(one.texts.contains(u"3"_s)); // the user name is the company code
    EXPECT_TRUE(one.texts.contains(u"PASS0003"_s));
    // N11 is the contrast to the sheets: its preview does offer export.
    EXPECT_TRUE(printed(plain, "N11").exportOffered);
}

} // namespace
} // namespace lookup_test

namespace lookup_test {
namespace {

// The grid windows open wide enough for their columns where the screen has room, and as wide as the screen where it
// has not: never at their old fixed width with the columns scrolled sideways.
TEST_F(DefinitionWindows, gridWindowsOpenAsWideAsTheirColumnsNeedWithinTheScreen) {
    // A long name makes the column ask for room, so a window of fixed width would have to scroll.
    insert(db, u"sharkat"_s, {{"Cod", 1}, {"sharkat", u"شركت ساختماني و راهسازي آذر بناي شمال غرب كشور"_s}});
    QList<std::pair<const char *, QWidget *>> windows = {{"companies", open<CompaniesWindow>(u"Tform73"_s)},
                                                         {"projects", openProjects()}};
    for (const auto &[name, window] : windows) {
        // Lets the pending resize and layout events run, so the sizes measured below are the final
        // ones.
        QCoreApplication::processEvents();
        auto *grid = window->findChild<QTableView *>(u"DBGrid1"_s);
        ASSERT_TRUE(grid) << name;
        const QRect area = window->screen()->availableGeometry();
        // The frame with its title bar must fit the usable area of the screen, however wide the
        // columns are.
        EXPECT_TRUE(area.contains(window->frameGeometry())) << name;
        // If the columns still do not fit, the window must already take the whole width, give or
        // take 16 pixels: at least 1904 on an area of 1920. If they do fit, there must be no
        // horizontal scroll bar.
        if (grid->horizontalHeader()->length() > grid->viewport()->width())
            EXPECT_GE(window->frameGeometry().width(), area.width() - 16) << name; // the screen has no more room
        else
            EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << name;
        EXPECT_GT(window->width(), 653) << name;
        window->close();
    }
}

} // namespace
} // namespace lookup_test
