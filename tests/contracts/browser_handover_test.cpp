// The expense browser and the contract search as the user meets them together: the browser asks for a contract of
// its project, the search hands the chosen one back and the browser lists that contract's lines.
#include "contracts/search/contract_search_window.h"
#include "contracts_fixture.h"
#include "db/record_cursor.h"
#include "expenses/expense_browser.h"
#include "expenses/expenses_context.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace contracts_test;
using namespace vartash::contracts;
using vartash::ui::testing::ModalCatcher;

namespace {

// Opens the browser over a database with three contracts in two projects, and drives it by keys
// and clicks as a user would. The tests share the steps that lead from the browser to the search,
// then differ in how they leave it.
class BrowserHandover : public ContractsDb {
protected:
    void SetUp() override {
        ContractsDb::SetUp();
        contract({{u"proje"_s, u"112"_s},
                  {u"garardad"_s, u"G1"_s},
                  {u"onvan_sharkat"_s, u"شركت"_s},
                  {u"onvan_paymankar"_s, u"پيمانكار"_s}});
        // G2 shares the browser's project and G3 does not, so a search limited to project 112
        // shows two contracts, and one without the limit shows three.
        contract({{u"proje"_s, u"112"_s}, {u"garardad"_s, u"G2"_s}});
        contract({{u"proje"_s, u"200"_s}, {u"garardad"_s, u"G3"_s}});
        QString error;
        EXPECT_GT(
            db::insertRow(year, u"list_proje"_s, {{u"cod_proje"_s, u"112"_s}, {u"onvan_proje"_s, u"پروژه"_s}}, &error),
            0)
            << error.toStdString();
        EXPECT_GT(db::insertRow(year, u"Manb"_s, {{u"Cod"_s, 1}, {u"Manb"_s, u"منبع"_s}}, &error), 0);
        creditRow(u"112"_s, u"1"_s);
        // Two lines for G1 and one for G2: a list filtered by the chosen contract has two rows, an
        // unfiltered one three.
        for (const QString &number : {u"G1"_s, u"G2"_s, u"G1"_s})
            EXPECT_GT(db::insertRow(year, u"zir_form_sabt_hazina"_s,
                                    {{u"proje"_s, u"112"_s},
                                     {u"manb"_s, u"1"_s},
                                     {u"barname"_s, u"T112"_s},
                                     {u"gharardad"_s, number},
                                     {u"cod"_s, 11},
                                     {u"mablag"_s, 100}},
                                    &error),
                      0)
                << error.toStdString();
        registerWindows();
        // The databases are handed over as callbacks that read the fixture's members at the time
        // of the call. Both sets of windows are registered before the browser is opened, because
        // the browser opens the search by itself.
        expenses::registerExpenseWindows(*registry, {windowContext, [this] { return year; },
                                                     [this] { return contracts; }, [] { return QString(); }});
        registry->open(expenses::kExpenseBrowserName);
        browserWindow = registry->window(expenses::kExpenseBrowserName);
        browser = expenses::expenseBrowser(*registry);
    }

    // Gives null when the window has no such child, and the callers use the result unchecked, so a
    // renamed field crashes the test instead of failing it.
    QLineEdit *box(const char *name) { return browserWindow->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // Types into a field of the browser and presses Enter there.
    void enter(const char *name, const QString &text) {
        QLineEdit *edit = box(name);
        edit->setFocus();
        // The field may already hold text; without clearing it the typed text would be mixed with
        // the old.
        edit->clear();
        ui::testing::typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Project 112 and source 1 confirmed: the browser opens the search on its own.
    ContractSearchWindow *searchFromTheBrowser() {
        enter("Edit33", u"112"_s);
        enter("Edit34", u"1"_s);
        auto *search = registry->windowAs<ContractSearchWindow>(ContractSearchWindow::kName);
        EXPECT_TRUE(search && search->isVisible());
        return search;
    }
    // Presses Enter on whichever row is current. Right after the search opens this hands back G1,
    // as the tests below expect.
    void enterOnGrid(ContractSearchWindow *search) {
        QTableView *view = search->findChild<QTableView *>(u"DBGrid1"_s);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
    }

    // Both are looked up in SetUp once the browser has been opened.
    QWidget *browserWindow = nullptr;
    expenses::ExpenseBrowser *browser = nullptr;
};

TEST_F(BrowserHandover, theChosenContractsLinesAreListedInTheBrowser) {
    ModalCatcher catcher;
    ContractSearchWindow *search = searchFromTheBrowser();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->mode(), searchopen::kExpenses);
    EXPECT_FALSE(search->findChild<QWidget *>(u"Panel1"_s)->isVisible());
    EXPECT_EQ(search->cursor()->rowCount(), 2); // the contracts of the browser's project only
    // Confirming project and source alone lists nothing; the lines open only once a contract comes
    // back.
    EXPECT_FALSE(browser->lines()->isOpen());

    enterOnGrid(search);
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(box("Edit60")->text(), u"G1"_s);
    EXPECT_EQ(box("Edit61")->text(), u"شركت"_s);
    EXPECT_EQ(box("Edit68")->text(), u"پيمانكار"_s);
    ASSERT_TRUE(browser->lines()->isOpen());
    // G1's two of the project's three lines.
    EXPECT_EQ(browser->lines()->rowCount(), 2);
    EXPECT_EQ(browser->currentLine()->contract, u"G1"_s);
    EXPECT_EQ(browserWindow->focusWidget(), browserWindow->findChild<QTableView *>());
    EXPECT_FALSE(browser->linesReadOnly());
    // The catcher collects modal messages, so an empty list means the whole handover went through
    // without a notice.
    EXPECT_TRUE(catcher.texts().isEmpty()) << catcher.texts().join(u" | "_s).toStdString();
}

// Leaving by the cancel button hides the search, puts the focus on the contract number, leaves
// that number empty and opens no lines, so the user can type one by hand.
TEST_F(BrowserHandover, cancelReturnsToTheContractNumber) {
    ContractSearchWindow *search = searchFromTheBrowser();
    ASSERT_TRUE(search);
    QTest::mouseClick(search->findChild<QPushButton *>(u"BitBtn6"_s), Qt::LeftButton);
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(browserWindow->focusWidget(), box("Edit60"));
    EXPECT_EQ(box("Edit60")->text(), u""_s);
    EXPECT_FALSE(browser->lines()->isOpen());
}

// A refused delete right leaves the lines read-only, whichever window the search was opened for.
TEST_F(BrowserHandover, aRefusedDeleteRightLeavesTheLinesReadOnly) {
    // Set before the search is opened, so the refusal is in force through the whole handover.
    deleteRight = false;
    ContractSearchWindow *search = searchFromTheBrowser();
    ASSERT_TRUE(search);
    enterOnGrid(search);
    EXPECT_EQ(box("Edit60")->text(), u"G1"_s);
    EXPECT_TRUE(browser->linesReadOnly());
    EXPECT_TRUE(browser->lines()->isReadOnly());
}

TEST_F(BrowserHandover, theRegistersSearchAlsoLeavesTheLinesReadOnlyOnARefusedDeleteRight) {
    // Takes the place of the register under its window name and records each opening, which lets
    // the test count the handovers.
    StandInWindow *register_ = standIn(u"TForm42"_s);
    // Allowed comes first, then refused, on the same browser: the second pass shows the flag
    // really changing, not just keeping an earlier value.
    for (const bool allowed : {true, false}) {
        deleteRight = allowed;
        registry->open(ContractSearchWindow::kName, {false, false, {{searchopen::kMode, searchopen::kNormal}}});
        auto *search = registry->windowAs<ContractSearchWindow>(ContractSearchWindow::kName);
        QTest::mouseClick(search->findChild<QPushButton *>(u"BitBtn3"_s), Qt::LeftButton);
        EXPECT_EQ(browser->linesReadOnly(), !allowed);
        EXPECT_EQ(box("Edit60")->text(), u""_s); // the browser is not given the contract
    }
    // One opening for each pass: the register receives the contract even when the delete right is
    // refused.
    EXPECT_EQ(register_->opened.size(), 2u);
}

} // namespace
