// The contract search driven as a user would, headless, for the register (the expense browser's side is tested with
// the real browser in browser_handover_test.cpp).
#include "contracts/contract_search_window.h"
#include "contracts/contract_texts.h"
#include "contracts_fixture.h"
#include "db/record_cursor.h"
#include "report/report_template.h"
#include "ui/data_grid.h"
#include "ui/print_report.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace contracts_test;
using namespace vartash::contracts;

class SearchWindow : public ContractsDb {
protected:
    void SetUp() override {
        ContractsDb::SetUp();
        contract({{u"proje"_s, u"112"_s}, {u"garardad"_s, u"G1"_s}, {u"onvan_sharkat"_s, u"شركت"_s},
                  {u"onvan_paymankar"_s, u"پيمانكار"_s}, {u"t_garardad"_s, u"83/01/01"_s}});
        contract({{u"proje"_s, u"200"_s}, {u"garardad"_s, u"G2"_s}, {u"t_garardad"_s, u"85/01/01"_s}});
        registerWindows();
        register_ = standIn(u"TForm42"_s);
        window = registry->windowAs<ContractSearchWindow>(ContractSearchWindow::kName);
    }
    void open(const QString &mode, const QString &project = {}) {
        registry->open(ContractSearchWindow::kName,
                       {false, false, {{searchopen::kMode, mode}, {searchopen::kProject, project}}});
    }
    QLineEdit *box(const char *name) { return window->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    void enterOnGrid() {
        QTableView *view = window->findChild<QTableView *>(u"DBGrid1"_s);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
    }

    RecordingWindow *register_ = nullptr;
    ContractSearchWindow *window = nullptr;
};

TEST_F(SearchWindow, criteriaNarrowTheRowsAsTheyAreTyped) {
    open(searchopen::kNormal);
    EXPECT_EQ(window->cursor()->rowCount(), 2);
    ui::testing::typeText(box("Edit1"), u"12"_s);
    EXPECT_EQ(window->cursor()->rowCount(), 1);
    box("Edit1")->clear();
    ui::testing::typeText(box("Edit9"), u"84/01/01"_s);
    EXPECT_EQ(window->cursor()->rowCount(), 1);
    EXPECT_EQ(window->cursor()->text(u"garardad"_s), u"G1"_s);
    box("Edit9")->clear();
    EXPECT_EQ(window->cursor()->rowCount(), 2);
}

TEST_F(SearchWindow, registerModeAcceptsByButtonNotByEnter) {
    open(searchopen::kNormal);
    enterOnGrid();
    EXPECT_TRUE(register_->opened.empty());
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(window->findChild<QPushButton *>(u"BitBtn3"_s), Qt::LeftButton);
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
    ui::setReportPresenter([&](const report::ReportTemplate &t, const report::ReportData &data, QWidget *) {
        title = t.title;
        const report::ReportDataset *rows = data.dataset(u"rows"_s);
        for (int i = 0; i < rows->rowCount(); ++i) numbers << rows->value(i, u"garardad"_s).toString();
    });
    QTest::mouseClick(window->findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton);
    ui::setReportPresenter({});
    EXPECT_EQ(title, texts::kContractListTitle);
    EXPECT_EQ(numbers, (QStringList{u"G1"_s, u"G2"_s}));
}
