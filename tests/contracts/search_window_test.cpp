// The contract search driven as a user would, headless, for the register (the expense browser's side is tested with
// the real browser in browser_handover_test.cpp).
#include "contracts/search/contract_search_window.h"
#include "contracts/contract_texts.h"
#include "contracts_fixture.h"
#include "db/record_cursor.h"
#include "report/report_template.h"
#include "ui/data_grid.h"
#include "ui/print_report.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace contracts_test;
using namespace vartash::contracts;

class SearchWindow : public ContractsDb {
protected:
    void SetUp() override {
        ContractsDb::SetUp();
        contract({{u"proje"_s, u"112"_s},
                  {u"garardad"_s, u"G1"_s},
                  {u"onvan_sharkat"_s, u"شركت"_s},
                  {u"onvan_paymankar"_s, u"پيمانكار"_s},
                  {u"t_garardad"_s, u"83/01/01"_s}});
        contract({{u"proje"_s, u"200"_s}, {u"garardad"_s, u"G2"_s}, {u"t_garardad"_s, u"85/01/01"_s}});
        registerWindows();
        register_ = standIn(u"TForm42"_s);
        window = registry->windowAs<ContractSearchWindow>(ContractSearchWindow::kName);
    }
    void open(const QString &mode, const QString &project = {}) {
        registry->open(ContractSearchWindow::kName,
                       {false, false, {{searchopen::kMode, mode}, {searchopen::kProject, project}}});
    }
    // Boxes are found by object name. An unknown name gives a null pointer, which the callers use
    // unchecked.
    QLineEdit *box(const char *name) { return window->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    void enterOnGrid() {
        QTableView *view = window->findChild<QTableView *>(u"DBGrid1"_s);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
    }

    // Neither pointer is deleted by this fixture; both are fetched anew for each case.
    StandInWindow *register_ = nullptr;
    ContractSearchWindow *window = nullptr;
};

TEST_F(SearchWindow, criteriaNarrowTheRowsAsTheyAreTyped) {
    open(searchopen::kNormal);
    EXPECT_EQ(window->cursor()->rowCount(), 2);
    // Matches inside the project number: 112 contains 12, 200 does not.
    ui::testing::typeText(box("Edit1"), u"12"_s);
    EXPECT_EQ(window->cursor()->rowCount(), 1);
    // Cleared first, because a leftover 12 would by itself leave just G1 and the date check below
    // would prove nothing.
    box("Edit1")->clear();
    // An upper date of 84/01/01 keeps G1 of 83/01/01 and drops G2 of 85/01/01.
    ui::testing::typeText(box("Edit9"), u"84/01/01"_s);
    EXPECT_EQ(window->cursor()->rowCount(), 1);
    EXPECT_EQ(window->cursor()->text(u"garardad"_s), u"G1"_s);
    box("Edit9")->clear();
    EXPECT_EQ(window->cursor()->rowCount(), 2);
}

// The date range runs in century order: contracts of 1390, 1401 and 1402 in one range, and a "to" of the 1300s
// leaves the 1400s out.
TEST_F(SearchWindow, dateRangeFindsContractsOfBothCenturies) {
    contract({{u"proje"_s, u"300"_s}, {u"garardad"_s, u"1390-05"_s}, {u"t_garardad"_s, u"90/05/10"_s}});
    contract({{u"proje"_s, u"301"_s}, {u"garardad"_s, u"1401-12"_s}, {u"t_garardad"_s, u"01/08/14"_s}});
    contract({{u"proje"_s, u"302"_s}, {u"garardad"_s, u"1402-07"_s}, {u"t_garardad"_s, u"02/03/01"_s}});
    open(searchopen::kNormal);
    // An empty "from" leaves the lower end open, so G1 and G2 of the 1380s appear. The last case
    // is the single year 1401, which excludes 1402-07 as well as the 1300s.
    const struct {
        QString from, to;
        QStringList found;
    } cases[] = {
        {u"90/01/01"_s, u"05/12/29"_s, {u"1390-05"_s, u"1401-12"_s, u"1402-07"_s}},
        {{}, u"05/12/29"_s, {u"G1"_s, u"G2"_s, u"1390-05"_s, u"1401-12"_s, u"1402-07"_s}},
        {{}, u"95/12/29"_s, {u"G1"_s, u"G2"_s, u"1390-05"_s}},
        {u"01/01/01"_s, u"01/12/29"_s, {u"1401-12"_s}},
    };
    for (const auto &c : cases) {
        box("Edit8")->clear();
        box("Edit9")->clear();
        if (!c.from.isEmpty()) ui::testing::typeText(box("Edit8"), c.from);
        ui::testing::typeText(box("Edit9"), c.to);
        QStringList found;
        for (int r = 0; r < window->cursor()->rowCount(); ++r)
            found << window->cursor()->valueAt(r, u"garardad"_s).toString();
        // Lists are compared with their order, so the rows must also come in the order the
        // contracts were inserted.
        EXPECT_EQ(found, c.found) << c.from.toStdString() << " .. " << c.to.toStdString();
    }
}

TEST_F(SearchWindow, eachCriterionIsABoundConditionOfItsKind) {
    // Differs from G2 by the quote alone, so a search for 2' finds this row only if the quote is
    // taken as plain text.
    contract({{u"garardad"_s, u"G2'"_s},
              {u"proje"_s, u"300"_s},
              {u"t_garardad"_s, u"84/01/01"_s},
              {u"m_1peyman"_s, 600},
              {u"sharkat"_s, u"7"_s},
              {u"onvan_sharkat"_s, u"شركت يك"_s},
              {u"onvan_vagozari"_s, u"مناقصه"_s}});
    open(searchopen::kNormal);
    // Each case names one box, its text and the contracts left. A from-date without a to-date does
    // not filter: 84/01/01 still lists G1 of 83/01/01. An amount that is no number, such as 6x,
    // finds nothing instead of being ignored. The company name is stored with the Arabic kaf and
    // typed with the Persian one, and both must match.
    const struct {
        const char *what;
        const char *edit;
        QString text;
        QStringList found;
    } cases[] = {
        {"nothing typed lists all", "Edit1", {}, {u"G1"_s, u"G2"_s, u"G2'"_s}},
        {"project contains", "Edit1", u"12"_s, {u"G1"_s}},
        {"to-date alone", "Edit9", u"84/06/01"_s, {u"G1"_s, u"G2'"_s}},
        {"from-date alone adds nothing", "Edit8", u"84/01/01"_s, {u"G1"_s, u"G2"_s, u"G2'"_s}},
        {"amount", "Edit10", u"600"_s, {u"G2'"_s}},
        {"unreadable amount", "Edit10", u"6x"_s, {}},
        {"company code", "Edit16", u"7"_s, {u"G2'"_s}},
        {"company in either letter form", "Edit13", u"شرکت"_s, {u"G1"_s, u"G2'"_s}},
        {"quote in the text", "Edit7", u"2'"_s, {u"G2'"_s}},
        {"handover as a name: a blank after it decides nothing", "Edit36", u"مناقصه "_s, {u"G2'"_s}},
        {"another handover", "Edit36", u"مناقصه ۲"_s, {}},
    };
    for (const auto &c : cases) {
        box(c.edit)->clear();
        ui::testing::typeText(box(c.edit), c.text);
        QStringList found;
        for (int row = 0; row < window->cursor()->rowCount(); ++row)
            found << window->cursor()->valueAt(row, u"garardad"_s).toString();
        EXPECT_EQ(found, c.found) << c.what;
        // Emptied again so that this criterion does not narrow the next case, which usually types
        // into another box.
        box(c.edit)->clear();
    }
}

TEST_F(SearchWindow, registerModeAcceptsByButtonNotByEnter) {
    open(searchopen::kNormal);
    // Enter on the grid must neither hand a contract over nor close the search; the two checks
    // below hold before the button is pressed.
    enterOnGrid();
    EXPECT_TRUE(register_->opened.empty());
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(window->findChild<QPushButton *>(u"BitBtn3"_s), Qt::LeftButton);
    // Fatal, because the next line indexes the first recorded opening.
    ASSERT_EQ(register_->opened.size(), 1u);
    EXPECT_EQ(register_->opened[0].values.value(u"ID"_s).toLongLong(), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SearchWindow, printListsTheRowsShownInTheirOrder) {
    open(searchopen::kNormal);
    window->sortBy(u"garardad"_s);
    ui::testing::typeText(box("Edit7"), u"G"_s);
    QString title;
    QStringList numbers;
    // The presenter replaces the preview and captures title and numbers by reference, so it must
    // not outlive this case.
    ui::setReportPresenter([&](const report::ReportTemplate &t, const report::ReportData &data, QWidget *) {
        title = t.title;
        const report::ReportDataset *rows = data.dataset(u"rows"_s);
        for (int i = 0; i < rows->rowCount(); ++i) numbers << rows->value(i, u"garardad"_s).toString();
    });
    QTest::mouseClick(window->findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton);
    // Reset before the locals go out of scope; a later print would otherwise call a lambda with
    // dangling references.
    ui::setReportPresenter({});
    EXPECT_EQ(title, texts::kContractListTitle);
    EXPECT_EQ(numbers, (QStringList{u"G1"_s, u"G2"_s}));
}

// «چاپ اطلاعات» pressed as the user presses it, the real preview included: the rows found come up in a preview above
// the search; nothing found, a box says so and no empty list is shown.
TEST_F(SearchWindow, printShowsTheListOrSaysWhyNot) {
    open(searchopen::kNormal);
    const struct {
        QString contract;
        bool listed;
    } cases[] = {{u"G"_s, true}, {u"nothing-like-it"_s, false}};
    for (const auto &c : cases) {
        box("Edit7")->clear();
        ui::testing::typeText(box("Edit7"), c.contract);
        // Declared inside the loop so that nothing from the preview case carries over into the
        // message box case.
        QString shown, over, text;
        // Set up before the click, because a modal window holds the click until it is closed; the
        // handler notes what appeared and closes it.
        ui::testing::whenModalShown([&](QWidget *modal) {
            shown = QString::fromLatin1(modal->metaObject()->className());
            over = modal->parentWidget() ? modal->parentWidget()->window()->objectName() : QString();
            // Filled for a message box alone, so an empty text is expected when the preview comes
            // up.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) text = box->text();
            modal->close();
        });
        QTest::mouseClick(window->findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton);
        EXPECT_EQ(shown, c.listed ? u"vartash::report::ReportPreview"_s : u"QMessageBox"_s) << c.contract.toStdString();
        EXPECT_EQ(over, window->objectName()) << c.contract.toStdString();
        EXPECT_EQ(text, c.listed ? QString() : texts::kNoContractToPrint);
    }
}
