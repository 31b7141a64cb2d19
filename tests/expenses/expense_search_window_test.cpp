// The expense search driven as a user drives it: ticking and typing criteria, the empty-records buttons, the print
// and its total, the browser hand-over, the grid unlock and delete, the project repair and the data checks.
#include "basedata/pick_lists/pick_list_registration.h"
#include "db/record_cursor.h"
#include "expenses/expense_browser.h"
#include "expenses/search/expense_search_texts.h"
#include "expenses/search/expense_search_window.h"
#include "expenses_fixture.h"
#include "report/report_template.h"
#include "ui/app_style.h"
#include "ui/confirmation_prompt.h"
#include "ui/print_report.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace expenses_test;
using namespace vartash::expenses;
using vartash::ui::testing::ModalCatcher;
namespace t = vartash::expenses::search_texts;

namespace {

// Fixture of the tests below. A test puts lines into the databases, sets criteria with tick() and
// type(), and compares what found() or printed() gives back. Widgets are looked up by object name,
// so renaming a box, edit or button in the window breaks these tests.
class ExpenseSearchTest : public ExpenseWindows {
protected:
    // The window opens before a test has inserted its lines, which is why tests that compare the
    // unfiltered list call rebuildFilter() first. The ASSERT is fatal: if the window does not
    // open, the test body is not run with a null window.
    void SetUp() override {
        ExpenseWindows::SetUp();
        ASSERT_EQ(registry->open(kExpenseSearchName), 1);
        window = registry->windowAs<ExpenseSearchWindow>(kExpenseSearchName);
    }

    void tick(const QString &box) { child<QCheckBox>(window, box)->setChecked(true); }
    void type(const QString &edit, const QString &text) {
        auto *e = child<QLineEdit>(window, edit);
        // Emptied first so the typed text replaces the old criterion instead of joining it;
        // type(edit, "") therefore just clears the box.
        e->clear();
        ui::testing::typeText(e, text);
        window->settleSearch(); // the search waits for a pause in the typing
    }
    // QPushButton::click() does nothing on a disabled button, so a button that needs its box
    // ticked must be clicked after tick().
    void click(const QString &button) { child<QPushButton>(window, button)->click(); }
    void menu(const QString &item) { child<QAction>(window, item)->trigger(); }
    // The identities of the lines the grid shows, in its order.
    QList<qint64> found() {
        QList<qint64> ids;
        // rowCount() covers only the lines read so far, and a broad search reads in batches.
        // Comparing whole lists this way suits the handful of lines these tests insert, not
        // hundreds.
        for (int row = 0; row < window->cursor()->rowCount(); ++row)
            ids << window->cursor()->valueAt(row, "ID").toLongLong();
        return ids;
    }
    // What a print hands the preview: the total and the county text.
    QVariantMap printed() {
        QVariantMap seen;
        // Takes the place of the preview and copies what it is handed into the local map. If the
        // print never gets here the map stays empty, and its values read as "" or 0.
        ui::setReportPresenter([&](const report::ReportTemplate &tpl, const report::ReportData &data, QWidget *) {
            seen = {{"title", tpl.title},
                    {"total", data.parameter("total")},
                    {"inCounty", data.parameter("inCounty")},
                    {"fromDate", data.parameter("fromDate")},
                    {"toDate", data.parameter("toDate")},
                    {"rows", data.dataset("rows")->rowCount()}};
        });
        click("BitBtn1");
        // The presenter holds a reference to the local map, so it has to be removed before this
        // method returns.
        ui::setReportPresenter({});
        return seen;
    }

    // Closing the window only hides it: the test that closes and reopens it goes on using this
    // same pointer, so reopening must show the same object.
    ExpenseSearchWindow *window = nullptr;
};

// Every box where a code is typed finds with Persian or Arabic-Indic digits the lines its Latin digits find.
TEST_F(ExpenseSearchTest, CodesTypedInPersianDigitsFindWhatLatinDigitsFind) {
    // The two lines differ in each searched column except the heading code. Eight cases below
    // single out this line; 3050807, the start of both barname values, and heading 11 find both.
    line(11, 100,
         {{"proje", "1001"},
          {"barname", "30508072"},
          {"riz_fasl", "10200"},
          {"manb", "2"},
          {"havala", "55"},
          {"sorat_vazyat", "3"},
          {"gharardad", "G-14"},
          {"cod_hazine", "407"},
          {"sharh", "81"}});
    line(11, 200,
         {{"proje", "1002"},
          {"barname", "30508073"},
          {"riz_fasl", "10100"},
          {"manb", "3"},
          {"havala", "56"},
          {"sorat_vazyat", "4"},
          {"gharardad", "G-15"},
          {"cod_hazine", "408"},
          {"sharh", "82"}});
    // One criterion with the same code in two scripts. Despite its name, persian also holds
    // Arabic-Indic digits, in the Edit1 case, and a Latin letter before Persian digits, in the
    // Edit42 case.
    struct Case {
        const char *box, *edit, *latin, *persian;
    };
    const QList<Case> cases = {{"CheckBox5", "Edit4", "1001", "۱۰۰۱"},       {"CheckBox4", "Edit3", "10200", "۱۰۲۰۰"},
                               {"CheckBox1", "Edit1", "3050807", "٣٠٥٠٨٠٧"}, {"CheckBox13", "Edit27", "2", "۲"},
                               {"CheckBox7", "Edit6", "55", "۵۵"},           {"CheckBox3", "Edit2", "3", "۳"},
                               {"CheckBox18", "Edit42", "G-14", "G-۱۴"},     {"CheckBox14", "Edit29", "407", "۴۰۷"},
                               {"CheckBox2", "Edit7", "81", "۸۱"},           {"CheckBox15", "Edit30", "11", "۱۱"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        tick(c.box);
        type(c.edit, QString::fromUtf8(c.latin));
        // The Latin result is the yardstick for the other script. It must not be empty, because
        // two searches that both found nothing would compare equal and prove nothing.
        const QList<qint64> byLatin = found();
        EXPECT_FALSE(byLatin.isEmpty());
        type(c.edit, QString::fromUtf8(c.persian));
        EXPECT_EQ(found(), byLatin);
        EXPECT_FALSE(child<QLineEdit>(window, c.edit)->property("criterionRejected").toBool());
        // Unticked so this criterion does not narrow the next case as well; the text left in the
        // edit no longer counts.
        child<QCheckBox>(window, c.box)->setChecked(false);
    }
}

// Ticked criteria are joined with "and". The five lines are chosen so that each step drops some
// for one reason: another project, another plan, an amount that is present, or a date outside the
// range.
TEST_F(ExpenseSearchTest, CriteriaNarrowTheLinesAsTyped) {
    const qint64 a = line(11, 100, {{"proje", "12"}, {"barname", "T5"}, {"sharh_pardakht", "50% of 'x'"}});
    const qint64 b = line(11, 0, {{"proje", "12"}, {"barname", "T6"}, {"tarikh", "05/02/01"}});
    const qint64 c = line(11, 300, {{"proje", "120"}, {"barname", "T5"}, {"sharh_pardakht", "50 of x"}});
    const qint64 d = line(11, 0, {{"proje", "7"}, {"mablag", QVariant()}, {"tarikh", "05/03/01"}});
    // The null amount in the extra fields overrides the 500 passed before it, so this line counts
    // as one without an amount.
    const qint64 e = line(11, 500, {{"proje", "12"}, {"mablag", QVariant()}, {"tarikh", "04/12/01"}});
    window->rebuildFilter();
    EXPECT_EQ(found(), (QList<qint64>{a, b, c, d, e}));

    tick("CheckBox5");
    type("Edit4", "12");
    // The project is matched whole: 12 does not bring in c, whose project is 120.
    EXPECT_EQ(found(), (QList<qint64>{a, b, e}));
    tick("CheckBox1");
    type("Edit1", "5");
    // The plan is matched inside its text, so 5 finds T5. Line c has T5 too but stays out, because
    // the project criterion still holds.
    EXPECT_EQ(found(), (QList<qint64>{a}));
    // Unticking searches again at once; no settleSearch() is needed before the list is read.
    child<QCheckBox>(window, "CheckBox1")->setChecked(false);
    EXPECT_EQ(found(), (QList<qint64>{a, b, e}));

    // The amount's empty-records button keeps the project and adds "null or 0", nothing more.
    tick("CheckBox8");
    EXPECT_TRUE(child<QPushButton>(window, "BitBtn12")->isVisible());
    click("BitBtn12");
    // b has amount 0 and e has none. d has none either, but belongs to project 7.
    EXPECT_EQ(found(), (QList<qint64>{b, e}));
    // Text that is no amount finds nothing and marks the box; it must not be dropped silently,
    // which would list the whole project again.
    type("Edit8", "1x");
    EXPECT_TRUE(found().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(window, "Edit8")->property("criterionRejected").toBool());
    child<QCheckBox>(window, "CheckBox8")->setChecked(false);
    child<QCheckBox>(window, "CheckBox5")->setChecked(false);

    // Quotes and percent signs are text like any other.
    tick("CheckBox12");
    // In SQL a quote ends a literal and a percent sign is a LIKE wildcard, so this text only finds
    // its line if both are taken literally. Line c, "50 of x", must not match.
    type("Edit24", "50% of 'x'");
    EXPECT_EQ(found(), (QList<qint64>{a}));
    child<QCheckBox>(window, "CheckBox12")->setChecked(false);

    // The dates wait for the search; a from-date alone lists the lines from that date on.
    tick("CheckBox6");
    type("Edit5", "05/01/01");
    // type() has already settled the search, yet all five lines are still listed: a typed date
    // takes effect only with the search button or the Return key.
    EXPECT_EQ(found().size(), 5);
    click("BitBtn5");
    // From 05/01/01 on come b (05/02/01) and d (05/03/01); e (04/12/01) is too early.
    EXPECT_EQ(found(), (QList<qint64>{b, d}));
    type("Edit9", "05/02/30");
    // Return in the date box searches as the button does. The end date 05/02/30 now drops d, dated
    // 05/03/01.
    QTest::keyClick(child<QLineEdit>(window, "Edit9"), Qt::Key_Return);
    EXPECT_EQ(found(), (QList<qint64>{b}));
}

// An impossible payment date is refused by its box's name and what was typed, before anything is read.
TEST_F(ExpenseSearchTest, AnImpossiblePaymentDateIsRefusedNamingItsBoxAndAFourDigitYearIsThatYear) {
    const qint64 a = line(11, 100, {{"tarikh", "03/02/10"}});
    const qint64 b = line(11, 100, {{"tarikh", "96/02/10"}});
    window->rebuildFilter();
    ModalCatcher catcher;
    tick("CheckBox6");
    const QList<QPair<QString, QString>> boxes = {{"Edit5", "تاريخ پرداخت"}, {"Edit9", "تاريخ پرداخت لغايت"}};
    // The second form has blanks around it and Persian digits. The message must quote it trimmed
    // but in the digits typed, while naming the month as 13 in both forms.
    for (const QString &impossible : {QStringLiteral("1403/13/40"), QStringLiteral(" ۰۳/۱۳/۴۰ ")}) {
        for (const auto &[edit, name] : boxes) {
            SCOPED_TRACE((impossible + " " + edit).toStdString());
            // Cleared for each case, so the comparison below sees only the message of this click.
            catcher.seen.clear();
            type(edit, impossible);
            click("BitBtn5");
            EXPECT_EQ(catcher.texts(), QStringList{QStringLiteral("«%1»: «%2» پذيرفته نشد؛ ماه 13 خارج از محدوده است")
                                                       .arg(name, impossible.trimmed())});
            EXPECT_EQ(found(), (QList<qint64>{a, b})); // refused before anything is read
            EXPECT_TRUE(child<QLineEdit>(window, edit)->property("criterionRejected").toBool());
            // The box is emptied again so the next case has a single impossible date, and the
            // message can only name the box under test.
            type(edit, "");
        }
    }
    catcher.seen.clear();
    // The same day in both boxes makes a range of one day. The year 1403 must match a, stored as
    // 03/02/10, and leave out b, stored with year 96.
    type("Edit5", "1403/02/10");
    type("Edit9", "1403/02/10");
    click("BitBtn5");
    EXPECT_TRUE(catcher.seen.isEmpty()) << catcher.texts().join("|").toStdString();
    EXPECT_EQ(found(), QList<qint64>{a});
}

TEST_F(ExpenseSearchTest, RemittanceDateIsFoundByTheDateRuleInAnyDigits) {
    const qint64 a = line(11, 100, {{"t_havale", "05/02/01"}});
    const qint64 b = line(11, 100, {{"t_havale", "5/2/1"}}); // kept in an older shape
    line(11, 100, {{"t_havale", "96/02/01"}});
    window->rebuildFilter();
    tick("CheckBox11");
    // The first five typed forms stand for one date and must find the line stored as 05/02/01:
    // two- or four-digit year, with or without slashes, in any of three digit sets. The short
    // 5/2/1 finds only the line stored in that shape. Month 13 finds nothing and marks the box.
    struct Case {
        QString typed;
        QList<qint64> expected;
        bool rejected;
    } cases[] = {
        {"05/02/01", {a}, false}, {"۰۵/۰۲/۰۱", {a}, false}, {"١٤٠٥/٠٢/٠١", {a}, false}, {"14050201", {a}, false},
        {"۰۵۰۲۰۱", {a}, false},   {"5/2/1", {b}, false},    {"۰۵/۱۳/۰۱", {}, true}, // Persian digits that are no date
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        type("Edit23", c.typed);
        EXPECT_EQ(found(), c.expected);
        EXPECT_EQ(child<QLineEdit>(window, "Edit23")->property("criterionRejected").toBool(), c.rejected);
    }
}

TEST_F(ExpenseSearchTest, HeadingCodeMatchesAsANumberAndItsEmptyButtonFindsNullCodes) {
    const qint64 a = line(50.2, 1);
    line(50, 1);
    // The null in the extra fields replaces the code 0 given first, so the line has no code at all
    // rather than code 0.
    const qint64 none = line(0, 1, {{"cod", QVariant()}});
    tick("CheckBox15");
    type("Edit30", "50.2");
    EXPECT_EQ(found(), (QList<qint64>{a}));
    // The button clears the typed 50.2 and searches for lines without a code, so the two lines
    // that have codes drop out.
    click("BitBtn21");
    EXPECT_TRUE(child<QLineEdit>(window, "Edit30")->text().isEmpty());
    EXPECT_EQ(found(), (QList<qint64>{none}));
}

TEST_F(ExpenseSearchTest, AnEmptyRecordsButtonEmptiesOnlyItsOwnCriterionAndThePrintNamesThePaymentDates) {
    // The range typed below runs from year 99 to year 05, which would be backwards if compared as
    // plain text. The print must still come about and show both dates as typed.
    line(11, 1, {{"tarikh", "99/12/01"}});
    line(11, 2, {{"tarikh", "05/01/10"}});
    tick("CheckBox6");
    type("Edit5", "99/01/01");
    type("Edit9", "05/12/29");
    QVariantMap seen = printed();
    EXPECT_EQ(seen.value("fromDate").toString(), "99/01/01");
    EXPECT_EQ(seen.value("toDate").toString(), "05/12/29");

    tick("CheckBox15");
    type("Edit30", "7");
    type("Edit44", "title");
    click("BitBtn23"); // both dates, and nothing of the heading
    EXPECT_TRUE(child<QLineEdit>(window, "Edit5")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(window, "Edit9")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(window, "Edit30")->text(), "7");
    click("BitBtn21"); // the heading code, its title kept as typed
    EXPECT_TRUE(child<QLineEdit>(window, "Edit30")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(window, "Edit44")->text(), "title");
}

// Heading 166 does not count in the total by headings, while 170.5 and 11 do. By headings the two
// county lines give 200; by lines, with the county lifted, the total is 1000 + 200 + 7 = 1207.
TEST_F(ExpenseSearchTest, PrintTotalsByHeadingsOrByLinesWithTheCounty) {
    line(166, 1000, {{"giranda", "county"}});
    line(170.5, 200, {{"giranda", "county"}});
    line(11, 7, {{"giranda", "other"}});
    tick("CheckBox9");
    type("Edit35", "county");
    QVariantMap seen = printed();
    EXPECT_EQ(seen.value("title").toString(), t::kReportTitle);
    EXPECT_EQ(seen.value("rows").toInt(), 2);
    EXPECT_EQ(seen.value("total").toString(), "200");
    EXPECT_EQ(seen.value("inCounty").toString(), t::kInCounty + "county");

    child<QRadioButton>(window, "RadioButton2")->setChecked(true);
    // Edit35 still holds the county name; the unticked box alone must both widen the search and
    // empty the county text of the print.
    child<QCheckBox>(window, "CheckBox9")->setChecked(false);
    seen = printed();
    EXPECT_EQ(seen.value("total").toString(), "1207");
    EXPECT_TRUE(seen.value("inCounty").toString().isEmpty());
}

TEST_F(ExpenseSearchTest, GridUnlocksOnlyWithTheCodeAndDeletesOnlyWhenUnlocked) {
    const qint64 first = line(11, 1);
    line(11, 2);
    window->rebuildFilter();
    ModalCatcher catcher;
    catcher.answers = {"wrong"};
    // On a locked grid the delete item only says that editing must be unlocked first; the count
    // below confirms that both lines are still there.
    menu("N2");
    EXPECT_EQ(catcher.texts().last(), t::kDeleteNeedsEdit);
    menu("N1");
    EXPECT_EQ(catcher.texts().last(), t::kWrongCode);
    EXPECT_FALSE(window->gridUnlocked());
    EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 2);

    // Only the right confirmation code unlocks the grid; the wrong one above left it locked and
    // wrote nothing.
    catcher.answers = {vartash::testing::confirmationCode()};
    menu("N1");
    EXPECT_TRUE(window->gridUnlocked());
    window->cursor()->setValue("sharh", "D-1");
    window->cursor()->next(); // leaving the row writes it
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "sharh", first).toString(), "D-1");
    // With the grid unlocked the same item asks first and then deletes one line, the current one
    // having moved on with next().
    menu("N2");
    EXPECT_EQ(catcher.texts().last(), t::kDeleteQuestion);
    EXPECT_EQ(count(perYear, "zir_form_sabt_hazina"), 1);
}

TEST_F(ExpenseSearchTest, UnlockAndRepairNeedTheInsertRight) {
    // The first flag is the insert right, the second the delete right; here only inserting is
    // refused.
    signIn("false", "true");
    const qint64 id = line(11, 1, {{"proje", "12"}, {"barname", "old"}});
    insert(perYear, "atbar_ablagi", {{"proje", "12"}, {"cod_manb", "1"}, {"barname", "T5"}});
    ModalCatcher catcher;
    // Both answers would be accepted and the project has a credit row, so nothing but the missing
    // right can stop the unlock and the repair. Each attempt must show the access notice, which
    // makes two.
    catcher.answers = {vartash::testing::confirmationCode(), "12"};
    menu("N1");
    click("BitBtn28");
    EXPECT_FALSE(window->gridUnlocked());
    EXPECT_EQ(catcher.names().count(ui::kAccessRestrictedName), 2);
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", id).toString(), "old");
}

TEST_F(ExpenseSearchTest, RepairSaysWhatHappened) {
    const qint64 id = line(11, 1, {{"proje", "12"}, {"barname", "old"}});
    line(11, 1, {{"proje", "13"}, {"barname", "old"}});
    insert(perYear, "atbar_ablagi", {{"proje", "12"}, {"cod_manb", "1"}, {"barname", "T5"}});
    ModalCatcher catcher;
    // One answer for each click: an empty number is no project, 13 has a line but no credit row,
    // and 12 has both and is repaired. Each click therefore gives two texts, the prompt and then
    // its outcome.
    catcher.answers = {"", "13", "12"};
    for (int i = 0; i < 3; ++i) click("BitBtn28");
    EXPECT_EQ(catcher.texts(), (QStringList{t::kRepairPrompt, t::kNoSuchProject, t::kRepairPrompt, t::kNoAgreement,
                                            t::kRepairPrompt, t::kRepaired}));
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", id).toString(), "T5");
}

TEST_F(ExpenseSearchTest, ShowFormStandsTheBrowserOnTheLineEvenWithoutTheDeleteRight) {
    // These rows describe the project, source and contract under which the browser is expected to
    // stand: P, 1 and G1.
    insert(perYear, "atbar_ablagi", {{"proje", "P"}, {"cod_manb", "1"}, {"barname", "T1"}});
    insert(perYear, "Manb", {{"Cod", 1}, {"Manb", "source one"}});
    insert(perYear, "list_proje", {{"cod_proje", "P"}, {"onvan_proje", "project P"}});
    insert(contracts, "gharardadha", {{"proje", "P"}, {"garardad", "G1"}});
    line(11, 1, {{"gharardad", "G1"}});
    // The second line of contract G1, so a browser that merely opened the right contract at its
    // first line would fail the check on the id.
    const qint64 wanted = line(11, 2, {{"gharardad", "G1"}});
    line(11, 3, {{"gharardad", "G2"}});
    tick("CheckBox5");
    type("Edit4", "P");
    window->cursor()->locate("ID", wanted);
    // A double click in the grid hands nothing over.
    QTableView *view = child<QWidget>(window, "DBGrid1")->findChild<QTableView *>();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_FALSE(registry->isBuilt(kExpenseBrowserName));

    // Insert right without delete right: the access notice appears and the search stays visible,
    // but the browser must still be built and stand on the line.
    signIn("true", "false");
    ModalCatcher catcher;
    click("BitBtn3");
    EXPECT_TRUE(catcher.sawName(ui::kAccessRestrictedName));
    EXPECT_TRUE(window->isVisible());
    ExpenseBrowser *browser = expenseBrowser(*registry);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->placement().project, "P");
    EXPECT_EQ(browser->placement().source, "1");
    EXPECT_EQ(browser->placement().contract, "G1");
    ASSERT_TRUE(browser->currentLine());
    EXPECT_EQ(browser->currentLine()->id, wanted);

    // With both rights the same button also hides the search window.
    signIn("true", "true");
    click("BitBtn3");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ExpenseSearchTest, DataChecksOpenByNameAndCriteriaStayBetweenShowings) {
    // Test windows are registered under the two names, so the buttons are checked for which name
    // they open without running the real data checks.
    StandInWindow *negative = standIn(ExpenseSearchWindow::kNegativeAndMultiSourceName);
    StandInWindow *without = standIn(ExpenseSearchWindow::kWithoutAgreementName);
    ModalCatcher catcher; // both are shown modally
    click("BitBtn26");
    click("BitBtn27");
    EXPECT_EQ(negative->opened.size(), 1u);
    EXPECT_EQ(without->opened.size(), 1u);
    EXPECT_EQ(catcher.names(), (QStringList{"TForm113", "TForm112"}));

    const qint64 a = line(11, 1, {{"proje", "12"}});
    line(11, 1, {{"proje", "13"}});
    tick("CheckBox5");
    type("Edit4", "12");
    // This button closes the search. The ticked box and its text must survive until the next
    // opening and be applied again, so only the line of project 12 is listed.
    click("BitBtn6");
    EXPECT_FALSE(window->isVisible());
    registry->open(kExpenseSearchName);
    EXPECT_TRUE(child<QCheckBox>(window, "CheckBox5")->isChecked());
    EXPECT_EQ(child<QLineEdit>(window, "Edit4")->text(), "12");
    EXPECT_EQ(found(), (QList<qint64>{a}));
}

} // namespace

namespace {

TEST_F(ExpenseSearchTest, ABroadSearchReadsItsLinesInBatchesYetPrintsThemAll) {
    // One transaction around the 450 inserts avoids a commit for each of them.
    QSqlQuery(perYear).exec("BEGIN");
    // The three-digit counter is a sort key rather than a real day: padded with zeros, its text
    // order from 05/01/000 to 05/01/449 equals the order of insertion.
    for (int i = 0; i < 450; ++i) line(11, 1, {{"tarikh", QString::asprintf("05/01/%03d", i)}});
    QSqlQuery(perYear).exec("COMMIT");
    child<QAction>(window, "N6")->trigger(); // by date
    // The batch size is left open; the test only needs the first batch to be smaller than the
    // whole.
    const int first = window->cursor()->rowCount();
    EXPECT_LT(first, 450);
    EXPECT_TRUE(window->cursor()->canFetchMore());
    window->cursor()->fetchMore();
    // The first line of the second batch must follow on without a gap or repeat. If the first
    // batch held 200 lines, row 200 would have to carry 05/01/200.
    EXPECT_EQ(window->cursor()->valueAt(first, "tarikh").toString(), QString::asprintf("05/01/%03d", first));
    // The print has to cover all lines found, not just those the grid has read; with an amount of
    // 1 each, the total equals the number of lines.
    EXPECT_EQ(printed().value("rows").toInt(), 450);
    EXPECT_EQ(printed().value("total").toString(), "450");
    window->cursor()->first();
    // last() must read whatever is still outstanding and land on the true last line, not on the
    // last one read so far.
    EXPECT_TRUE(window->cursor()->last());
    EXPECT_EQ(window->cursor()->text("tarikh"), "05/01/449");
}

} // namespace

namespace {

TEST_F(ExpenseSearchTest, PickListsFillTheirCriterionByMode) {
    ui::WindowContext lists = frame::makeWindowContext(session, clock);
    // The pick lists open their databases by role: Contracts gets the contracts test database and
    // any other role the per-year one.
    lists.databaseOverride = [this](db::DatabaseRole role, const QString &) {
        return role == db::DatabaseRole::Contracts ? contracts : perYear;
    };
    basedata::registerPickLists(*registry, lists);
    insert(perYear, "list_proje", {{"cod_proje", "P"}, {"onvan_proje", "project P"}});
    const qint64 a = line(11, 1);
    line(11, 1, {{"proje", "Q"}});
    ModalCatcher catcher;
    // Accepts the project list with its only row, P. A modal with another name, or without the
    // accept button, is reported as not handled.
    catcher.handler = [](QWidget *modal) {
        auto *accept = modal->findChild<QPushButton *>("BitBtn1");
        if (!accept || modal->objectName() != "TForm13") return false;
        accept->click();
        return true;
    };
    // The pick button stays disabled until its criterion is ticked, so the order of tick and click
    // below matters.
    EXPECT_FALSE(child<QPushButton>(window, "BitBtn16")->isEnabled());
    tick("CheckBox5");
    click("BitBtn16");
    EXPECT_EQ(catcher.names(), (QStringList{"TForm13"}));
    EXPECT_EQ(child<QLineEdit>(window, "Edit4")->text(), "P");
    window->settleSearch(); // the picked number is searched as a typed one is
    EXPECT_EQ(found(), (QList<qint64>{a}));
}

} // namespace

namespace {

TEST_F(ExpenseSearchTest, Screenshot) {
    // Runs only on request: without the variable the test is skipped, so ordinary runs write no
    // picture.
    const QByteArray path = qgetenv("VARTASH_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a PNG path to take it";
    ui::applyApplicationStyle(*qApp);
    for (int i = 0; i < 6; ++i)
        line(11 + i, 1000000 * (i + 1), {{"proje", "12"}, {"tarikh", QString::asprintf("05/01/%02d", i + 1)}});
    window->setFont(ui::persianFont());
    tick("CheckBox5");
    type("Edit4", "12");
    tick("CheckBox6");
    // Lets the event loop run so the typed criterion and the new font are laid out and painted
    // before the window is grabbed.
    QTest::qWait(200);
    // The image format follows from the suffix of the path, so a path without a known suffix makes
    // save() return false and the test fail.
    EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(path)));
}

} // namespace
