// The expense browser driven as a user drives it: choosing project, source and contract, the keys and their
// rights, the document number, the sorts, the bulk plan change, the pop-ups and the flagged-party warnings.
#include "basedata/pick_lists/pick_list_registration.h"
#include "common/typed_date.h"
#include "db/record_cursor.h"
#include "expenses/expense_browser.h"
#include "expenses/expense_texts.h"
#include "expenses_fixture.h"
#include "reports/counties_years/chapter_representative_window.h"
#include "reports/county_texts.h"
#include "reports/counties_years/payment_detail_window.h"
#include "ui/app_style.h"
#include "ui/confirmation_prompt.h"
#include "ui/cut_figures.h"
#include "ui/data_grid.h"
#include "ui/kit_texts.h"
#include "ui/slide_in_notice.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

using namespace expenses_test;
using namespace vartash::expenses;
using vartash::ui::testing::ModalCatcher;

namespace {

// Drives the browser through its widgets and checks three things: what it shows, which windows it
// opens and what the databases hold afterwards. Setup seeds one project, source and plan and
// registers recording windows for the entry form and the contract search. A test usually inserts
// its lines before listed() walks project, source and contract in that order, since nothing is
// listed before the contract step. A ModalCatcher must exist before an action that can raise a
// dialog, because it supplies the answers and keeps the names and texts the test compares.
class ExpenseBrowserTest : public ExpenseWindows {
protected:
    // The atbar_ablagi row ties project P and source 1 to plan T1, so the default choice of the
    // tests exists in all three tables. A test that works with a further project adds its own
    // rows, as those for 1001 and Q do.
    void SetUp() override {
        ExpenseWindows::SetUp();
        insert(perYear, "list_proje", {{"cod_proje", "P"}, {"onvan_proje", "project P"}});
        insert(perYear, "Manb", {{"Cod", 1}, {"Manb", "source one"}});
        insert(perYear, "atbar_ablagi", {{"proje", "P"}, {"cod_manb", "1"}, {"barname", "T1"}});
        // These two windows are registered before the browser opens them by name. They record the
        // values handed over in `opened`, so a test can tell "not opened" from "opened with the
        // wrong values" without running the real windows.
        entry = standIn("TForm54");
        contractSearch = standIn("TForm65");
    }

    // Opening again goes through the same registry name, so a test can hide the browser and call
    // this once more to see what a second showing resets.
    QWidget *openBrowser(const ui::OpenOptions &options = {}) {
        EXPECT_EQ(registry->open(kExpenseBrowserName, options), 1);
        return registry->window(kExpenseBrowserName);
    }
    // Fetched from the registry at each use instead of being kept in a field, so a test calls it
    // after openBrowser() or listed().
    ExpenseBrowser *browser() { return expenseBrowser(*registry); }

    // Project P, source 1 and Enter in the contract field: the lines of P and 1 are listed.
    QWidget *listed(const QString &contract = {}) {
        // An empty contract does not mean "lines without a contract": it sets no limit, so a line
        // of G1 is listed too. A given contract narrows the list, and one that is not found stops
        // at the contract field with a message.
        QWidget *w = openBrowser();
        enter(w, "Edit33", "P");
        enter(w, "Edit34", "1");
        enter(w, "Edit60", contract);
        return w;
    }
    QTableView *gridView(QWidget *w) { return child<QTableView>(w, "DBGrid1"); }
    // The key event goes straight to the target and does not move the focus. Where the browser's
    // answer depends on whether the grid has the focus, the test has to set the focus itself
    // first.
    void key(QWidget *target, Qt::Key k) { QTest::keyClick(target, k); }
    void trigger(QWidget *w, const QString &action) { child<QAction>(w, action)->trigger(); }

    // Both are null until SetUp() has registered the windows; the tests read `opened` from them
    // after driving the browser.
    StandInWindow *entry = nullptr;
    StandInWindow *contractSearch = nullptr;
};

// Follows the choice step by step: an unknown code stops at its own field, a known one fills the
// title beside it, and the cursor stays closed until Enter in the contract field. Of the two lines
// only the one of source 1 may appear, hence a row count of 1.
TEST_F(ExpenseBrowserTest, ChoosingProjectSourceAndContractListsTheLinesOnlyAfterTheContractStep) {
    line(11, 100);
    line(11, 50, {{"manb", "2"}});
    ModalCatcher catcher;
    QWidget *w = openBrowser();
    EXPECT_EQ(w->windowTitle(), texts::kBrowserCaption);
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "Edit33"));

    enter(w, "Edit33", "X");
    EXPECT_EQ(catcher.texts(), QStringList{texts::kNoSuchRecord});
    enter(w, "Edit33", "P");
    EXPECT_EQ(child<QLineEdit>(w, "Edit48")->text(), "project P");

    enter(w, "Edit34", "1");
    EXPECT_EQ(child<QLineEdit>(w, "Edit49")->text(), "source one");
    // Confirming the source opens the contract search already narrowed to the project, while the
    // lines stay closed. The unknown source 9 further down must not open it a second time, so the
    // count stays at 1 there.
    ASSERT_EQ(contractSearch->opened.size(), 1u);
    EXPECT_EQ(contractSearch->opened[0].values.value("proje"), "P");
    EXPECT_EQ(contractSearch->opened[0].values.value("searchMode"), "hazine");
    EXPECT_FALSE(browser()->lines()->isOpen());

    // An unknown source stops and empties the title.
    enter(w, "Edit34", "9");
    EXPECT_EQ(catcher.texts().last(), texts::kNoSuchRecord);
    EXPECT_EQ(child<QLineEdit>(w, "Edit49")->text(), "");
    EXPECT_EQ(contractSearch->opened.size(), 1u);

    enter(w, "Edit34", "1");
    enter(w, "Edit60", "");
    ASSERT_TRUE(browser()->lines()->isOpen());
    EXPECT_EQ(browser()->lines()->rowCount(), 1);
    EXPECT_EQ(w->focusWidget(), gridView(w));

    // Refreshed cells are emptied when the window is shown again, with the focus on the project.
    child<QPushButton>(w, "BitBtn8")->click();
    EXPECT_EQ(child<QLineEdit>(w, "Edit16")->text(), "0");
    child<QPushButton>(w, "BitBtn10")->click();
    EXPECT_FALSE(w->isVisible());
    openBrowser();
    EXPECT_EQ(child<QLineEdit>(w, "Edit16")->text(), "");
    EXPECT_EQ(child<QLineEdit>(w, "Edit33")->text(), "");
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "Edit33"));
}

// The apostrophe in G'1 would end a text literal if the code were pasted into the SQL, so finding
// this contract shows that it is matched literally. The order matters as well: the unknown G9 has
// to keep the focus in the contract field before the valid code is tried.
TEST_F(ExpenseBrowserTest, ContractCheckFindsTheContractLiterallyAndTellsItsArticleStatus) {
    insert(contracts, "gharardadha", {{"proje", "P"}, {"garardad", "G'1"}, {"onvan_vazeyat_proje", texts::kArticle48}});
    line(11, 100, {{"gharardad", "G'1"}});
    line(11, 100, {{"gharardad", "G2"}});
    ModalCatcher catcher;
    QWidget *w = listed("G9");
    EXPECT_EQ(catcher.texts().last(), texts::kNoSuchContract);
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "Edit60"));

    enter(w, "Edit60", "G'1");
    EXPECT_EQ(catcher.texts().last(),
              texts::kContractStatusPrefix + texts::kArticle48 + " " + texts::kContractStatusSuffix);
    // Two lines exist, of G'1 and G2; one row means that the contract narrowed the list and did
    // not merely pass its check.
    EXPECT_EQ(browser()->lines()->rowCount(), 1);
    EXPECT_EQ(browser()->currentLine()->contract, "G'1");
}

// Covers two separate gates. Without a project and source the key and the button stop with their
// own, different messages; with both chosen, a user who may insert but not delete is refused for
// new, edit and delete alike.
TEST_F(ExpenseBrowserTest, NewAndEditNeedProjectAndSourceAndTheDeleteRight) {
    ModalCatcher catcher;
    QWidget *w = openBrowser();
    key(child<QWidget>(w, "Edit33"), Qt::Key_F5);
    child<QPushButton>(w, "BitBtn4")->click();
    EXPECT_EQ(catcher.texts(), (QStringList{texts::kEnterProjectAndSource, texts::kEnterPlanAndSource}));

    line(11, 100);
    signIn("true", "false");
    listed();
    catcher.seen.clear();
    // Valid codes are ready so that a cancelled code prompt cannot be the reason why nothing
    // opened or was deleted. The three access notices, one for each key, then show that the right
    // itself stopped them.
    catcher.answers = {vartash::testing::confirmationCode(), vartash::testing::confirmationCode()};
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F4, Qt::Key_F7}) key(gridView(w), k);
    EXPECT_EQ(catcher.names().count(ui::kAccessRestrictedName), 3);
    EXPECT_TRUE(entry->opened.empty());
    EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 1);
}

// Walks one line through the ways to edit it. F4 in the grid asks for the code, the button does
// not, and for the configured restricted user F4 goes by the line's user_sabt instead: the own
// line opens without a code, another user's does not open at all.
TEST_F(ExpenseBrowserTest, EditFromTheGridAsksTheCodeExceptOfTheRestrictedUsersOwnLines) {
    line(11, 100, {{"user_sabt", kUser}});
    ModalCatcher catcher;
    QWidget *w = listed();
    key(gridView(w), Qt::Key_F4); // cancelled code: nothing
    EXPECT_TRUE(catcher.sawName(ui::kPasswordPromptName));
    EXPECT_TRUE(entry->opened.empty());
    catcher.answers = {vartash::testing::confirmationCode()};
    key(gridView(w), Qt::Key_F4);
    ASSERT_EQ(entry->opened.size(), 1u);
    EXPECT_EQ(entry->opened[0].values.value("mode"), "edit");

    // Emptying `seen` makes the following sawName() checks speak only of what comes after this
    // point; otherwise the earlier code prompts would still be found.
    catcher.seen.clear();
    child<QPushButton>(w, "BitBtn4")->click(); // the button asks no code
    EXPECT_FALSE(catcher.sawName(ui::kPasswordPromptName));
    EXPECT_EQ(entry->opened.size(), 2u);

    restrictedUser = kUser;
    key(gridView(w), Qt::Key_F4);
    EXPECT_FALSE(catcher.sawName(ui::kPasswordPromptName));
    EXPECT_EQ(entry->opened.size(), 3u);
    // The owner is changed behind the browser's back, so the cursor has to be refreshed before F4.
    // Without that it would still hold the line as it was read, with the signed-in user as its
    // owner.
    QSqlQuery(perYear).exec("UPDATE zir_form_sabt_hazina SET user_sabt = 'another'");
    browser()->lines()->refresh();
    key(gridView(w), Qt::Key_F4); // another user's line: the restricted user may not
    EXPECT_EQ(entry->opened.size(), 3u);
}

// The same key behaves by where the focus is. In the grid F7 asks for the code and then the
// question, in another field only the question. Each run removes one line, so the count goes from
// 2 to 1 to 0.
TEST_F(ExpenseBrowserTest, DeleteInTheGridAsksTheCodeOutsideItOnlyTheQuestion) {
    line(11, 100, {{"tarikh", "05/01/01"}});
    line(11, 200, {{"tarikh", "05/01/02"}});
    ModalCatcher catcher;
    QWidget *w = listed();
    catcher.answers = {vartash::testing::confirmationCode()};
    key(gridView(w), Qt::Key_F7);
    EXPECT_TRUE(catcher.sawName(ui::kPasswordPromptName));
    EXPECT_EQ(catcher.texts().last(), texts::kDeleteLineQuestion);
    EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 1);

    catcher.seen.clear();
    QWidget *project = child<QWidget>(w, "Edit33");
    // The focus must really leave the grid here, because sending the key to the project field
    // alone would not move it.
    project->setFocus();
    key(project, Qt::Key_F7);
    EXPECT_FALSE(catcher.sawName(ui::kPasswordPromptName));
    EXPECT_EQ(catcher.texts(), QStringList{texts::kDeleteLineQuestion});
    EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 0);
}

// Unlike F7, the menu items do not look at the focus. The test therefore puts the focus on the
// opposite side each time: outside the grid for N22, which asks for the code, and inside it for
// MenuItem1, which does not.
TEST_F(ExpenseBrowserTest, DeleteMenuItemsAskTheCodeAsTheirMenuSaysAndARefusedRightAsksNoCode) {
    line(11, 100, {{"tarikh", "99/01/01"}});
    line(11, 200, {{"tarikh", "05/01/02"}});
    ModalCatcher catcher;
    QWidget *w = listed();
    // The grid's item asks the code even with the focus outside the grid; the window's item never asks it.
    child<QWidget>(w, "Edit33")->setFocus();
    // No answer has been queued, so the code prompt is cancelled and both lines must survive.
    trigger(w, "N22"); // code cancelled: nothing is deleted
    EXPECT_TRUE(catcher.sawName(ui::kPasswordPromptName));
    EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 2);

    catcher.seen.clear();
    gridView(w)->setFocus();
    trigger(w, "MenuItem1");
    EXPECT_FALSE(catcher.sawName(ui::kPasswordPromptName));
    EXPECT_EQ(catcher.texts(), QStringList{texts::kDeleteLineQuestion});
    EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 1);

    // Without the delete right the notice comes first and no code is asked for.
    signIn("true", "false");
    catcher.seen.clear();
    key(gridView(w), Qt::Key_F7);
    EXPECT_EQ(catcher.names(), QStringList{ui::kAccessRestrictedName});
    EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 1);
}

// The line is read with D-1, then changed to D-2 in the database while the browser still shows the
// old value. Typing D-3 must not overwrite D-2: the user gets a second message, and the stored
// value stays as the other workstation left it.
TEST_F(ExpenseBrowserTest, DocumentNumberOverAnotherWorkstationsChangeWritesNothingAndLeavesTheLineAsRead) {
    const qint64 id = line(11, 100, {{"sharh", "D-1"}});
    ModalCatcher catcher;
    QWidget *w = listed();
    QSqlQuery(perYear).exec("UPDATE zir_form_sabt_hazina SET sharh = 'D-2'");
    catcher.answers = {"D-3"};
    key(gridView(w), Qt::Key_F12);
    EXPECT_EQ(catcher.texts().size(), 2); // the prompt, then why nothing was written
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "sharh", id).toString(), "D-2");
    // A refused write must not leave an edit pending in the cursor. Back in Browse the line shows
    // D-1, the value it was read with, since nothing has refreshed it.
    EXPECT_EQ(browser()->lines()->state(), vartash::db::RecordCursor::State::Browse);
    EXPECT_EQ(browser()->currentLine()->document, "D-1");
}

// Entering the document number is not a full edit of the line: sharh changes, while user_sabt and
// date_sabt keep the name and date of the first entry.
TEST_F(ExpenseBrowserTest, DocumentNumberKeepsTheStampAndTheDocumentSortOrdersByStatement) {
    const qint64 id = line(11, 100, {{"sorat_vazyat", "3"}, {"user_sabt", "someone"}, {"date_sabt", "05/01/01"}});
    line(11, 100, {{"sorat_vazyat", "1"}});
    line(11, 100, {{"sorat_vazyat", "2"}});
    ModalCatcher catcher;
    QWidget *w = listed();
    // The cursor need not stand on this line after listing, and F12 writes to the current one, so
    // the test moves there by ID first.
    browser()->lines()->locate("ID", id);
    catcher.answers = {"D-77"};
    key(gridView(w), Qt::Key_F12);
    EXPECT_EQ(catcher.texts(), QStringList{texts::kDocumentPrompt});
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "sharh", id).toString(), "D-77");
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "user_sabt", id).toString(), "someone");
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "date_sabt", id).toString(), "05/01/01");

    auto *sort = child<QAction>(w, "sort_sorat_vazyat");
    EXPECT_EQ(sort->text(), texts::kSortDocument);
    sort->trigger();
    EXPECT_TRUE(sort->isChecked());
    // The lines were inserted with statements 3, 1, 2, so the order 1, 2, 3 cannot come from the
    // order of insertion.
    QStringList order;
    for (int r = 0; r < browser()->lines()->rowCount(); ++r)
        order << browser()->lines()->valueAt(r, "sorat_vazyat").toString();
    EXPECT_EQ(order, (QStringList{"1", "2", "3"}));
}

// Takes the panel through its refusals before the change that succeeds, and rereads the plan after
// both refusals to show that nothing was written. The panel opens filled from the current line:
// plan T1, contract G1 and the line's date as the start of the range.
TEST_F(ExpenseBrowserTest, BulkPlanChangeFromThePanel) {
    const qint64 id = line(11, 100, {{"gharardad", "G1"}, {"tarikh", "05/02/01"}});
    insert(contracts, "gharardadha", {{"proje", "P"}, {"garardad", "G1"}, {"barname", "T1"}});
    ModalCatcher catcher;
    QWidget *w = listed();
    trigger(w, "N23");
    EXPECT_TRUE(child<QWidget>(w, "Panel4")->isVisible());
    EXPECT_EQ(child<QLineEdit>(w, "Edit69")->text(), "T1");
    EXPECT_EQ(child<QLineEdit>(w, "Edit78")->text(), "G1");
    EXPECT_EQ(child<QLineEdit>(w, "Edit70")->text(), "05/02/01");
    child<QPushButton>(w, "bulkAccept")->click(); // the new plan is empty
    EXPECT_EQ(catcher.texts(), QStringList{texts::kEnterBulkInput});
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", id).toString(), "T1");

    child<QLineEdit>(w, "Edit72")->setText("T2");
    // Years have two digits, and 99 stands for 1399 while 05 stands for 1405. Compared as plain
    // text, "99/12/29" would come after "05/02/01" and the reversed range would pass unnoticed.
    child<QLineEdit>(w, "Edit71")->setText("99/12/29"); // before the "from" date
    child<QPushButton>(w, "bulkAccept")->click();
    EXPECT_EQ(catcher.texts().last(), ui::texts::kReversedDateRange);
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", id).toString(), "T1");

    // Start and end are now the same day, the day of the line. That the line still moves shows
    // that both ends belong to the range.
    child<QLineEdit>(w, "Edit71")->setText("05/02/01");
    child<QPushButton>(w, "bulkAccept")->click();
    EXPECT_EQ(catcher.texts().last(), texts::kBulkChanged);
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", id).toString(), "T2");
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "manb", id).toString(), "1");
    // The same input again finds no line left on the old plan, so the user is told that there is
    // no such record instead of being told of a change.
    child<QPushButton>(w, "bulkAccept")->click(); // nothing left to move
    EXPECT_EQ(catcher.texts().last(), texts::kNoSuchRecord);
}

// One contract with lines on 05/02/01 and 05/03/10, so that an end date between them has to split
// the lines. It checks that the date boxes refuse impossible days, accept Persian digits and
// compare by calendar year.
TEST_F(ExpenseBrowserTest, BulkPanelReadsItsDatesByTheDateRule) {
    const qint64 spring = line(11, 100, {{"gharardad", "G1"}, {"tarikh", "05/02/01"}});
    const qint64 summer = line(11, 100, {{"gharardad", "G1"}, {"tarikh", "05/03/10"}});
    const qint64 row = insert(contracts, "gharardadha", {{"proje", "P"}, {"garardad", "G1"}, {"barname", "T1"}});
    // Reads all three plans from the databases anew at each call, in the order spring line, summer
    // line, contract row. Comparing them together also catches a change that reached one table but
    // not the other.
    const auto plans = [&] {
        return QStringList{read(perYear, "zir_form_sabt_hazina", "barname", spring).toString(),
                           read(perYear, "zir_form_sabt_hazina", "barname", summer).toString(),
                           read(contracts, "gharardadha", "barname", row).toString()};
    };
    ModalCatcher catcher;
    QWidget *w = listed();
    trigger(w, "N23");
    child<QLineEdit>(w, "Edit72")->setText("T2");
    auto *from = child<QLineEdit>(w, "Edit70");
    auto *to = child<QLineEdit>(w, "Edit71");

    // An impossible end: the date check's message, the focus on that box, nothing written.
    from->setText("05/01/01");
    // Month 7 of the Persian calendar has 30 days, so the 31st does not exist. The expected text
    // is taken from readTypedDate() itself, which keeps the test in step with the wording of the
    // date check.
    to->setText("05/07/31");
    child<QPushButton>(w, "bulkAccept")->click();
    EXPECT_EQ(catcher.texts(), QStringList{readTypedDate(u"05/07/31").check.message});
    EXPECT_EQ(w->focusWidget(), to);
    EXPECT_EQ(plans(), (QStringList{"T1", "T1", "T1"}));

    // Persian digits: 1405/01/01 is after 1399/12/29.
    from->setText("۰۵/۰۱/۰۱");
    to->setText("۹۹/۱۲/۲۹");
    child<QPushButton>(w, "bulkAccept")->click();
    EXPECT_EQ(catcher.texts().last(), ui::texts::kReversedDateRange);
    EXPECT_EQ(plans(), (QStringList{"T1", "T1", "T1"}));

    // A Persian-digit end bounds the range: the summer line stays, the contract row moves with the spring line.
    from->setText("95/01/01");
    to->setText("۰۵/۰۲/۳۰");
    child<QPushButton>(w, "bulkAccept")->click();
    EXPECT_EQ(catcher.texts().last(), texts::kBulkChanged);
    EXPECT_EQ(plans(), (QStringList{"T2", "T1", "T2"}));
}

// A source code is compared as a number: Persian 1, Arabic 1 and a padded " 01 " all find source
// 1, and the field is rewritten as "1". Text that is not a plain whole number is refused like an
// unknown source.
TEST_F(ExpenseBrowserTest, TheSourceCodeReadsInAnyDigitsAndIsShownInItsPlainDigits) {
    line(11, 100);
    ModalCatcher catcher;
    QWidget *w = openBrowser();
    enter(w, "Edit33", "P");
    for (const char *typed : {"۱", " 01 ", "١"}) {
        SCOPED_TRACE(typed);
        enter(w, "Edit34", QString::fromUtf8(typed));
        EXPECT_EQ(child<QLineEdit>(w, "Edit49")->text(), "source one");
        EXPECT_EQ(child<QLineEdit>(w, "Edit34")->text(), "1");
    }
    enter(w, "Edit60", "");
    EXPECT_EQ(browser()->lines()->rowCount(), 1);
    EXPECT_TRUE(catcher.texts().isEmpty());
    // The field holds the valid source 1 before this loop, so the first refusal also has to clear
    // "source one" from the title. A title left standing would name a source that the code no
    // longer means.
    for (const char *typed : {"1.5", "1,0", "-1"}) {
        SCOPED_TRACE(typed);
        enter(w, "Edit34", QString::fromUtf8(typed));
        EXPECT_EQ(catcher.texts().last(), texts::kNoSuchRecord);
        EXPECT_EQ(child<QLineEdit>(w, "Edit49")->text(), "");
    }
}

// The code is normalised before it is used, not just for the title: the lines are stored under
// Latin "1001", so Persian or Arabic digits used as typed would list none. The line of project P
// makes sure that a count of 1 really comes from the project.
TEST_F(ExpenseBrowserTest, TheProjectCodeReadsInAnyDigitsAndListsTheLinesOfItsLatinDigits) {
    insert(perYear, "list_proje", {{"cod_proje", "1001"}, {"onvan_proje", "project 1001"}});
    insert(perYear, "atbar_ablagi", {{"proje", "1001"}, {"cod_manb", "1"}, {"barname", "T1"}});
    line(11, 100, {{"proje", "1001"}});
    line(11, 200);
    ModalCatcher catcher;
    QWidget *w = openBrowser();
    // Each spelling goes through the whole choice again, because the title could be found by one
    // reading of the code and the lines by another.
    for (const char *typed : {"1001", "۱۰۰۱", "١٠٠١"}) {
        SCOPED_TRACE(typed);
        enter(w, "Edit33", QString::fromUtf8(typed));
        EXPECT_EQ(child<QLineEdit>(w, "Edit48")->text(), "project 1001");
        EXPECT_EQ(child<QLineEdit>(w, "Edit33")->text(), "1001");
        enter(w, "Edit34", "1");
        enter(w, "Edit60", "");
        EXPECT_EQ(browser()->lines()->rowCount(), 1);
    }
    EXPECT_TRUE(catcher.texts().isEmpty()) << catcher.texts().join("|").toStdString();
}

// Opening with the read-only key must stop the two writes the browser makes itself, the document
// number and the bulk plan change, even for a user who has the rights.
TEST_F(ExpenseBrowserTest, ReadOnlyOpeningRefusesTheBrowsersOwnWrites) {
    const qint64 id = line(11, 100, {{"gharardad", "G1"}, {"tarikh", "05/02/01"}});
    ModalCatcher catcher;
    ui::OpenOptions options;
    options.values.insert(ui::openkeys::kTableReadOnly, true);
    openBrowser(options);
    // This opens the browser a second time without the read-only key. linesReadOnly() is still
    // expected to be true at the end, so opening the shown window again must not lift the
    // restriction.
    QWidget *w = listed();
    // With a document number ready to be typed, an empty sharh afterwards cannot be blamed on a
    // cancelled prompt.
    catcher.answers = {"D-1"};
    key(gridView(w), Qt::Key_F12);
    trigger(w, "N23");
    child<QLineEdit>(w, "Edit72")->setText("T2");
    child<QPushButton>(w, "bulkAccept")->click();
    EXPECT_EQ(catcher.names().count(ui::kAccessRestrictedName), 2);
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "sharh", id).toString(), "");
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", id).toString(), "T1");
    EXPECT_TRUE(browser()->linesReadOnly());
}

// Each pop-up gets its values from the current line, so the target windows are registered as
// recorders before the buttons and menu items are used. The keys checked here, such as "bySource"
// and "oneProject", are the contract between the browser and those windows.
TEST_F(ExpenseBrowserTest, PopUpsHandOverTheLine) {
    line(11, 100, {{"gharardad", "G1"}, {"onvan_proje", "project P"}});
    StandInWindow *notes = standIn("TForm88");
    StandInWindow *register_ = standIn("TForm42");
    StandInWindow *detail = standIn("TForm33");
    StandInWindow *byChapter = standIn("TForm69");
    StandInWindow *temporary = standIn("TForm87");
    ModalCatcher catcher;
    QWidget *w = listed();
    child<QPushButton>(w, "BitBtn11")->click();
    child<QPushButton>(w, "BitBtn13")->click();
    trigger(w, "N41");
    trigger(w, "N43");
    ASSERT_EQ(notes->opened.size(), 1u);
    EXPECT_EQ(notes->opened[0].values.value("proje"), "P");
    EXPECT_EQ(notes->opened[0].values.value("onvan_proje"), "project P");
    ASSERT_EQ(register_->opened.size(), 1u);
    EXPECT_EQ(register_->opened[0].values.value("garardad"), "G1");
    EXPECT_EQ(register_->opened[0].values.value("manb"), "1");
    ASSERT_EQ(detail->opened.size(), 1u);
    EXPECT_EQ(detail->opened[0].values.value("manb"), "1");
    EXPECT_TRUE(detail->opened[0].values.value("bySource").toBool());
    ASSERT_EQ(byChapter->opened.size(), 1u);
    EXPECT_TRUE(byChapter->opened[0].values.value("oneProject").toBool());

    // This item needs more than the others do: the line has a contract but no k_g, so the user
    // gets a message and the window must not be opened half filled.
    trigger(w, "N33"); // the line has no contract code
    EXPECT_EQ(catcher.texts().last(), texts::kCoverIncomplete);
    EXPECT_TRUE(temporary->opened.empty());
}

// The path runs from the line's contract to the contract row, and from its codes 7 and 3 to the
// flagged company and contractor. Both have a vaziyat, so two warnings are due, the company first.
TEST_F(ExpenseBrowserTest, RefreshWarnsOfFlaggedCompanyThenContractor) {
    insert(perYear, "sharkat", {{"Cod", 7}, {"sharkat", "company"}, {"vaziyat", "x"}});
    insert(perYear, "paymankar", {{"Cod", 3}, {"paymankar", "contractor"}, {"vaziyat", "y"}});
    insert(contracts, "gharardadha",
           {{"proje", "P"}, {"manb", "1"}, {"garardad", "G1"}, {"sharkat", "7"}, {"paymankar", "3"}});
    line(11, 100, {{"gharardad", "G1"}});
    ModalCatcher catcher;
    QStringList kinds;
    // Returning false leaves the dialog to the catcher's usual handling once its label has been
    // noted. `kinds` is not emptied together with `seen`, so the exact list of two also shows that
    // merely listing G1 raised no warning.
    catcher.handler = [&kinds](QWidget *modal) {
        if (modal->objectName() == "TForm97") kinds << modal->findChild<QLabel *>("Label15")->text();
        return false;
    };
    QWidget *w = listed("G1");
    catcher.seen.clear();
    child<QPushButton>(w, "BitBtn8")->click();
    EXPECT_EQ(kinds, (QStringList{texts::kPartyCompany, texts::kPartyContractor}));
    EXPECT_EQ(child<QLineEdit>(w, "Edit36")->text(), "100");
}

// The contract row with an empty code is a trap: a check run for a line without a contract would
// match it and warn of company 7. The warning window must therefore stay away although such a row
// exists.
TEST_F(ExpenseBrowserTest, DoubleClickRefreshesUnderTheNoticeWithoutACheckForALineWithoutContract) {
    insert(perYear, "sharkat", {{"Cod", 7}, {"sharkat", "company"}, {"vaziyat", "x"}});
    insert(contracts, "gharardadha", {{"proje", "P"}, {"manb", "1"}, {"garardad", ""}, {"sharkat", "7"}});
    line(11, 100);
    ModalCatcher catcher;
    QWidget *w = listed();
    QTableView *view = gridView(w);
    // The column is looked up by field name, so the test does not depend on the order of the
    // grid's columns. The cell must have a visible rectangle before the double click on it is
    // signalled.
    const int column = qobject_cast<ui::GridColumnsModel *>(view->model())->columnOfField("proje");
    const QModelIndex cell = view->model()->index(0, column);
    ASSERT_FALSE(view->visualRect(cell).isEmpty());
    emit view->doubleClicked(cell);
    auto *notice = w->findChild<ui::SlideInNotice *>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->title(), texts::kProgramTitle);
    EXPECT_EQ(notice->text(), texts::kPleaseWaitNotice);
    EXPECT_EQ(child<QLineEdit>(w, "Edit23")->text(), "100");
    EXPECT_FALSE(catcher.sawName("TForm97"));

    // A new page empties the choice, the lines and the cells.
    child<QPushButton>(w, "BitBtn5")->click();
    EXPECT_FALSE(browser()->lines()->isOpen());
    EXPECT_EQ(child<QLineEdit>(w, "Edit33")->text(), "");
    EXPECT_EQ(child<QLineEdit>(w, "Edit49")->text(), "");
    EXPECT_EQ(child<QLineEdit>(w, "Edit23")->text(), "");
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "Edit33"));
}

// Calls the methods that other windows use in place of typing. They must bring the browser to the
// same state as the choice by hand and raise no dialog at all, which the empty `seen` at the end
// confirms.
TEST_F(ExpenseBrowserTest, OtherWindowsDriveTheBrowserThroughItsInterface) {
    insert(contracts, "gharardadha",
           {{"proje", "P"}, {"garardad", "G1"}, {"onvan_sharkat", "company"}, {"onvan_paymankar", "contractor"}});
    line(11, 100, {{"gharardad", "G1"}});
    const qint64 second = line(11, 300, {{"gharardad", "G1"}, {"tarikh", "00/01/01"}});
    line(11, 500);
    ModalCatcher catcher;
    openBrowser();
    // Listing by contract G1 leaves out the third line, hence two rows, and the given ID decides
    // which of them becomes current.
    ASSERT_TRUE(browser()->showLine("P", "1", "G1", second));
    EXPECT_EQ(browser()->currentLine()->id, second);
    EXPECT_EQ(browser()->lines()->rowCount(), 2);
    EXPECT_EQ(browser()->placement().sourceTitle, "source one");

    // The last argument makes the lines read-only, while the names passed in become part of the
    // placement.
    browser()->acceptContract("G1", "company", "contractor", true);
    EXPECT_TRUE(browser()->linesReadOnly());
    EXPECT_EQ(browser()->placement().company, "company");

    // Without a contract the browser names no company.
    browser()->fillProjectAndSource("P", "1");
    EXPECT_EQ(browser()->placement().company, "");
    EXPECT_EQ(browser()->placement().contractor, "");
    EXPECT_EQ(browser()->lines()->rowCount(), 3);
    EXPECT_EQ(browser()->balance().text("Edit23"), "900");
    EXPECT_TRUE(catcher.seen.isEmpty());
}

} // namespace

namespace {

// The two report windows the browser opens with the project of its choice or of its line.
TEST_F(ExpenseBrowserTest, ReportsOpenWithTheProjectTheyAreAbout) {
    line(11, 100, {{"onvan_proje", "project P"}});
    ui::WindowContext reportContext;
    reportContext.databaseOverride = ui::ownDatabases([this] { return perYear; });
    reportContext.registry = registry.get();
    // The factory keeps its own copy of the context, so the registry can build the window later
    // without depending on the local variable.
    registry->registerWindow("TForm33", [reportContext](ui::WindowRegistry &) -> QWidget * {
        return new reports::PaymentDetailWindow(reportContext);
    });
    registry->registerWindow("TForm69", [reportContext](ui::WindowRegistry &) -> QWidget * {
        return new reports::ChapterRepresentativeWindow(reportContext);
    });
    ModalCatcher catcher;
    QStringList seenInDetail;
    // The detail window is modal, so its fields can only be read while trigger() is still running.
    // The handler notes them and returns false to let the catcher close the window.
    catcher.handler = [&seenInDetail](QWidget *modal) {
        if (modal->objectName() != "TForm33") return false;
        seenInDetail << modal->findChild<QLineEdit *>("Edit2")->text()
                     << modal->findChild<QLineEdit *>("Edit10")->text()
                     << (modal->findChild<QCheckBox *>("CheckBox2")->isChecked() ? "checked" : "unchecked");
        return false;
    };
    QWidget *w = listed();
    trigger(w, "N41");
    EXPECT_EQ(seenInDetail, (QStringList{"P", "1", "checked"}));

    // This window stays open beside the browser, so it is examined after trigger() has returned
    // and is closed by the test itself.
    trigger(w, "N43");
    QWidget *byChapter = registry->window("TForm69");
    EXPECT_TRUE(byChapter->isVisible());
    EXPECT_TRUE(byChapter->findChild<QCheckBox *>("CheckBox3")->isChecked());
    EXPECT_EQ(byChapter->findChild<QLineEdit *>("Edit12")->text(), "P");
    EXPECT_EQ(byChapter->findChild<QLineEdit *>("Edit17")->text(), "project P");
    byChapter->close();
}

// The payment detail drives the browser: the status strip it prints is the browser's panel for the project and
// source of the run, handed to the template by the organisation record's names and never stored; an unknown project
// hands no status and leaves the browser where it stood.
TEST_F(ExpenseBrowserTest, PaymentDetailPrintsTheBrowsersStatusOfTheProjectItRunsFor) {
    QSqlQuery(perYear).exec(db::createTableSql(*db::findTable("masolin"), db::Dialect::Sqlite));
    // These values are older than the run and differ from what will be printed. They serve twice:
    // the print must not show them, and the row must still hold them at the end.
    insert(perYear, "masolin", {{"atbar", "999"}, {"shahrstan", "earlier county"}});
    insert(perYear, "atbar_ablagi",
           {{"proje", "Q"},
            {"cod_manb", "1"},
            {"barname", "T1"},
            {"jam_atabr", 7000000},
            {"jam_tajhsis", 5000000},
            {"jam_daryafti", 4000000}});
    // The browser starts on project P while the report runs for Q. Distinct counties and amounts
    // make any figure taken from the wrong project visible.
    line(11, 100, {{"giranda", "county P"}});
    line(11, 250000, {{"proje", "Q"}, {"giranda", "county Q"}});
    line(13, 50000, {{"proje", "Q"}, {"giranda", "county Q"}});

    std::vector<report::ReportData> printed;
    ui::WindowContext reportContext;
    reportContext.databaseOverride = ui::ownDatabases([this] { return perYear; });
    reportContext.registry = registry.get();
    reportContext.preview = [&printed](const report::ReportTemplate &, const report::ReportData &data, QWidget *) {
        printed.push_back(data);
    };
    registry->registerWindow("TForm33", [reportContext](ui::WindowRegistry &) -> QWidget * {
        return new reports::PaymentDetailWindow(reportContext);
    });
    // Types the project into the report, accepts, and closes the report once its print was captured.
    QString project;
    bool accepted = false;
    ModalCatcher catcher;
    // The catcher comes back to this handler while the report is open. The first visit types the
    // project and accepts; later ones wait until the run is Idle and then press the close button.
    // It returns true throughout, so that the catcher does not close the window in the middle of a
    // run.
    catcher.handler = [&](QWidget *modal) {
        auto *report = qobject_cast<ui::ReportWindow *>(modal);
        if (!report || modal->objectName() != "TForm33") return false;
        if (!accepted) {
            accepted = true;
            modal->findChild<QLineEdit *>("Edit2")->setText(project);
            modal->findChild<QPushButton *>("BitBtn3")->click();
        } else if (report->state() == ui::ReportWindow::State::Idle) {
            modal->findChild<QPushButton *>("BitBtn4")->click();
        }
        return true;
    };
    const QStringList names = {"atbar", "takhsis", "daryafti", "pardakhti", "mande", "tankha", "shahrstan"};
    // Each figure reaches the template in two ways, as a parameter and as a field of the masolin
    // dataset, and the two must agree. The texts are returned in the order of `names`.
    const auto printedStatus = [&printed, &names] {
        QStringList figures;
        for (const QString &name : names) {
            EXPECT_EQ(printed.back().parameter(name), printed.back().dataset("masolin")->value(0, name))
                << name.toStdString();
            figures << printed.back().parameter(name).toString();
        }
        return figures;
    };

    QWidget *w = listed();
    project = "Q";
    trigger(w, "N41");
    ASSERT_EQ(printed.size(), 1u);
    // The run has moved the browser from P to Q, with source 1 kept, since the printed status is
    // read from its panel.
    EXPECT_EQ(child<QLineEdit>(w, "Edit33")->text(), "Q");
    EXPECT_EQ(child<QLineEdit>(w, "Edit34")->text(), "1");
    const BalanceCells &cells = browser()->balance();
    EXPECT_EQ(printedStatus(), (QStringList{"7,000,000", "5,000,000", "4,000,000", cells.text("Edit23"),
                                            cells.text("Edit24"), cells.text("Edit46"), "county Q"}));
    // 250,000 from the line of kind 11 less 50,000 from the line of kind 13 gives 200,000; the 100
    // of project P is not in it. The parameter "t" carries the same sum without grouping commas.
    EXPECT_EQ(cells.text("Edit23"), "200,000");
    EXPECT_EQ(printed.back().parameter("t").toString(), "200000");
    EXPECT_FALSE(catcher.texts().contains(reports::county_texts::kNoSuchProject));

    // The flag has to be reset, or the handler would treat the second report as already accepted
    // and close it without a run.
    accepted = false;
    project = "X";
    trigger(w, "N41");
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(catcher.texts().contains(reports::county_texts::kNoSuchProject));
    // Seven empty texts, one for each name. A null QString equals an empty one, so a parameter
    // that was not handed over and one handed over empty both pass; figures left from Q would not.
    EXPECT_EQ(printedStatus(), QStringList(names.size(), QString()));
    EXPECT_EQ(child<QLineEdit>(w, "Edit33")->text(), "Q");
    QSqlQuery stored(perYear);
    ASSERT_TRUE(stored.exec("SELECT atbar, shahrstan FROM masolin") && stored.next());
    EXPECT_EQ(stored.value(0).toString(), "999");
    EXPECT_EQ(stored.value(1).toString(), "earlier county");
}

} // namespace

namespace {

// Makes a picture to look at and is skipped unless the variable names a target. The large amounts
// are there to fill the panel with figures of realistic width.
TEST_F(ExpenseBrowserTest, Screenshot) {
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    QSqlQuery(perYear).exec("UPDATE atbar_ablagi SET jam_atabr = 50000000, atbar1 = 20000000, jam_tajhsis = 40000000");
    insert(perYear, "sabt_takhsis", {{"barname", "T1"}, {"cod_manb", "1"}, {"jam_atabr", 900000000}});
    insert(contracts, "gharardadha", {{"proje", "P"}, {"manb", "1"}, {"garardad", "G1"}, {"jam_kol", 30000000}});
    line(11, 12500000, {{"gharardad", "G1"}, {"tarikh", "05/01/12"}, {"sarfasl", "heading"}});
    line(37, 3000000, {{"tarikh", "05/02/01"}});
    line(46, 4500000, {{"tarikh", "05/02/03"}});
    ModalCatcher catcher;
    QWidget *w = listed();
    w->setFont(ui::persianFont());
    browser()->lines()->first();
    child<QPushButton>(w, "BitBtn8")->click();
    // Keeps the event loop running for a moment, so that pending layout and painting are done
    // before the window is grabbed.
    QTest::qWait(200);
    EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(path)));
}

} // namespace

namespace {

// Uses the real pick lists instead of typing. Each has a single row to offer, so accepting at once
// returns P and then source 1, and the titles are filled as they are after Enter.
TEST_F(ExpenseBrowserTest, F1ListsFillTheChoiceAndTheSourceListRunsTheConfirmation) {
    ui::WindowContext lists = frame::makeWindowContext(session, clock);
    lists.databaseOverride = [this](db::DatabaseRole role, const QString &) {
        return role == db::DatabaseRole::Contracts ? contracts : perYear;
    };
    basedata::registerPickLists(*registry, lists);
    ModalCatcher catcher;
    catcher.handler = [](QWidget *modal) {
        auto *accept = modal->findChild<QPushButton *>("BitBtn1");
        if (!accept || (modal->objectName() != "TForm13" && modal->objectName() != "TForm10")) return false;
        accept->click();
        return true;
    };
    QWidget *w = openBrowser();
    key(child<QWidget>(w, "Edit33"), Qt::Key_F1);
    EXPECT_EQ(child<QLineEdit>(w, "Edit33")->text(), "P");
    EXPECT_EQ(child<QLineEdit>(w, "Edit48")->text(), "project P");
    QWidget *source = child<QWidget>(w, "Edit34");
    source->setFocus();
    key(source, Qt::Key_F1);
    EXPECT_EQ(child<QLineEdit>(w, "Edit34")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(w, "Edit49")->text(), "source one");
    // Picking a source from the list must run the same confirmation as Enter does, and the single
    // opening of the contract search is the sign of it.
    EXPECT_EQ(contractSearch->opened.size(), 1u);
    EXPECT_EQ(catcher.names(), (QStringList{"TForm13", "TForm10"}));
}

} // namespace

namespace {

// The balance panel on a laptop's screen (the suite also runs on a 1024x768 and a 1366x768 screen): the project's five
// figures take the width their row offers, so that an 18-digit figure shows whole as the window opens and when it is
// made as wide as the screen.
TEST_F(ExpenseBrowserTest, TheProjectRowOfTheBalancePanelTakesTheWidthItsRowOffers) {
    QWidget *w = openBrowser();
    w->setFont(ui::persianFont());
    const QStringList projectRow{"Edit16", "Edit19", "Edit21", "Edit23", "Edit24"};
    auto *panel = child<QWidget>(w, "AdvSmoothPanel4");
    const QString pictures = qEnvironmentVariable("VARTASH_SCREENSHOT_DIR");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool screenWide : {false, true}) {
        SCOPED_TRACE(screenWide ? "as wide as the screen" : "as the window opens");
        // The second pass widens the same window, with 16 pixels left free, so the boxes have to
        // grow with the row instead of being right only at their opening size.
        if (screenWide) w->resize(screen.width() - 16, w->height());
        for (const QString &name : projectRow) child<QLineEdit>(w, name)->setText("-123,456,789,012,345,678");
        // The new size and texts take effect in the layout through events, so these are processed
        // before any width is measured.
        QCoreApplication::processEvents();
        if (!pictures.isEmpty())
            w->grab().save(QDir(pictures).filePath(
                QString("expense-browser-%1-on-%2x%3.png").arg(w->width()).arg(screen.width()).arg(screen.height())));
        int boxes = 0;
        QRect row;
        for (const QString &name : projectRow) {
            auto *box = child<QLineEdit>(w, name);
            boxes += box->width();
            row |= box->geometry();
            EXPECT_FALSE(ui::cutFigureInBox(box).has_value()) << name.toStdString() << " " << box->width();
        }
        // The boxes take the whole panel bar the row's caption: nothing beside them is left empty.
        auto *grid = qobject_cast<QGridLayout *>(panel->layout());
        ASSERT_NE(grid, nullptr);
        int at = 0, column = 0, span = 0;
        // Only the row number is needed, to find the caption in column 0 of the same row; both
        // spans are written to one variable because neither is used.
        grid->getItemPosition(grid->indexOf(child<QWidget>(w, "Edit16")), &at, &column, &span, &span);
        const QWidget *caption = grid->itemAtPosition(at, 0)->widget();
        const QRect area = panel->contentsRect().marginsRemoved(grid->contentsMargins());
        // Caption and five boxes are six items with five gaps between them. Their sum must reach
        // the inner width of the panel, and the next check keeps them from running past it, so
        // together they allow neither an empty strip nor an overflow.
        EXPECT_GE(boxes + caption->width() + 5 * grid->horizontalSpacing(), area.width());
        EXPECT_TRUE(area.contains(row | caption->geometry()));
    }
}

} // namespace
