// The deposit refund sheet as the user meets it: a number typed or handed over by the expense browser, "show"
// finds the contract and previews the sheet with the contract's figures; an unknown number is refused.
#include "contracts/deposit_refund/deposit_refund_texts.h"
#include "contracts/deposit_refund/deposit_refund_window.h"
#include "contracts_fixture.h"
#include "expenses/browser/expense_browser_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace contracts_test;
using namespace vartash::contracts;
using vartash::ui::testing::ModalCatcher;

namespace {

class DepositRefundTest : public ContractsDb {
protected:
    void SetUp() override {
        ContractsDb::SetUp();
        settings.insert(kPaymentsOfficerSetting, u"محمدي"_s);
        registerWindows();
        window = registry->windowAs<DepositRefundWindow>(DepositRefundWindow::kName);
        ASSERT_TRUE(window);
    }

    void show(const QString &number) {
        registry->open(DepositRefundWindow::kName);
        auto *box = window->findChild<QLineEdit *>(u"Edit1"_s);
        box->clear();
        ui::testing::typeText(box, number);
        QTest::mouseClick(window->findChild<QPushButton *>(u"BitBtn12"_s), Qt::LeftButton);
    }
    // A figure of the last print.
    qint64 figure(const QString &column) const {
        return printed.back().data.dataset(u"rows"_s)->value(0, column).toLongLong();
    }

    DepositRefundWindow *window = nullptr;
};

TEST_F(DepositRefundTest, SumsTheContractsLinesByCategoryAndFindsANumberWithAQuoteLiterally) {
    const QString number = u"12'7/ب"_s;
    contract({{u"garardad"_s, number}, {u"onvan_sharkat"_s, u"شركت الف"_s}, {u"proje"_s, u"P1"_s}});
    contract({{u"garardad"_s, u"12"_s}, {u"onvan_sharkat"_s, u"ديگر"_s}});
    // The same number under a second credit source: the header shows the first row, the lines count once.
    contract({{u"garardad"_s, number}, {u"onvan_sharkat"_s, u"شركت دوم"_s}, {u"proje"_s, u"P2"_s}});
    const std::pair<double, qint64> lines[] = {
        {1, 100},     {115, 20},   {70, 5},                             // statements 125, code 70 once
        {116, 1000},  {5, 30},     {3, 3},                              // 116 reaches nothing; adjustment 33
        {6, 7},       {171, 11},   {178, 13},                           // material 37 (5 and 6), subsidies, currency
        {110.5, 500}, {110, 4000}, {48, 60},  {48.1, 40}, {48.2, 9000}, // prepayment 400
        {14, 300},    {50.1, 100},                                      // on account 200
        {158, 90},    {159.1, 20},                                      // in kind 70
    };
    for (const auto &[code, amount] : lines) line(number, code, amount);
    line(u"12"_s, 1, 999999); // another contract's line

    show(number);
    ASSERT_EQ(printed.size(), 1u);
    const std::pair<const char16_t *, qint64> expected[] = {
        {u"statements", 125}, {u"adjustment", 33}, {u"material", 37},  {u"subsidies", 11},
        {u"currency", 13},    {u"payments", 189},  {u"retention", 19}, // code 5 once in the sum  {u"prepayment", 400}, {u"on_account", 200}, {u"in_kind", 70},
    };
    for (const auto &[column, value] : expected)
        EXPECT_EQ(figure(QString::fromUtf16(column)), value) << QString::fromUtf16(column).toStdString();
    EXPECT_EQ(printed.back().data.dataset(u"rows"_s)->value(0, u"onvan_sharkat"_s).toString(), u"شركت الف"_s);
    EXPECT_EQ(window->findChild<QLineEdit *>(u"Edit1"_s)->text(), number); // the box keeps the number
}

TEST_F(DepositRefundTest, AnUnknownNumberIsRefusedAndAContractWithoutLinesPrintsZeros) {
    contract({{u"garardad"_s, u"G1"_s}});
    {
        ModalCatcher catcher;
        show(u"G9"_s);
        EXPECT_EQ(catcher.texts(), QStringList{deposit_texts::kNoSuchContract});
    }
    EXPECT_TRUE(printed.empty());

    show(u"G1"_s);
    ASSERT_EQ(printed.size(), 1u);
    for (const QString &c : printed.back().data.dataset(u"rows"_s)->columns().mid(7))
        EXPECT_EQ(figure(c), 0) << c.toStdString();
    EXPECT_GE(printedTexts().count(u"0"_s), 10);
}

TEST_F(DepositRefundTest, TheBrowserFillsTheNumberAndNothingPrintsBeforeShow) {
    contract({{u"garardad"_s, u"G1"_s}});
    line(u"G1"_s, 1, 125);
    ui::OpenOptions options;
    options.values.insert(expenses::handover::kContract, u"G1"_s);
    registry->open(expenses::windows::kDepositRefund, options);
    EXPECT_EQ(window->findChild<QLineEdit *>(u"Edit1"_s)->text(), u"G1"_s);
    EXPECT_TRUE(printed.empty());
    QTest::mouseClick(window->findChild<QPushButton *>(u"BitBtn12"_s), Qt::LeftButton);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(figure(u"retention"_s), 12);

    // Opened from the menu afterwards, the box keeps what it held.
    registry->open(DepositRefundWindow::kName);
    EXPECT_EQ(window->findChild<QLineEdit *>(u"Edit1"_s)->text(), u"G1"_s);
}

TEST_F(DepositRefundTest, TheSheetRendersToPdfWithItsTitleFiguresAndReportNumber) {
    contract({{u"garardad"_s, u"G1"_s}, {u"onvan_paymankar"_s, u"پيمانكار ب"_s}});
    line(u"G1"_s, 1, 1234567);
    show(u"G1"_s);
    ASSERT_EQ(printed.size(), 1u);
    const report::ReportDocument document = lastDocument();
    ASSERT_EQ(document.pages.size(), 1);
    const QStringList texts = printedTexts();
    for (const QString &s : {deposit_texts::kCaption, u"شماره گزارش : 12"_s, u"1,234,567"_s, u"123,457"_s,
                             u"پيمانكار ب"_s, u"G1"_s, u"محمدي"_s, u"مسئول دريافت و پرداخت"_s})
        EXPECT_TRUE(texts.contains(s)) << "lacks " << s.toStdString();
    exportLastPrint(u"deposit_refund"_s);
}

} // namespace
