// The company payments, the work balance and the VAT list driven through their windows.
#include "basedata/pick_lists/pick_list_registration.h"
#include "common/persian_date.h"
#include "remittances_fixture.h"
#include "reports/remittances/company_payments_window.h"
#include "reports/remittances/work_balance_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace remittances_test;
using namespace vartash::reports::remittances;

namespace {

// Shares the steps for the report windows built on the inherited reports object. A test fills
// boxes with typeInto, runs with press, then reads modals for refusals and printed for results.
class PeriodLists : public Remittances {
protected:
    // Sets the text in one go with no key events, so whatever checks the box must do so when the
    // report button is pressed.
    void typeInto(QWidget *window, const QString &box, const QString &text) {
        window->findChild<QLineEdit *>(box)->setText(text);
    }
    // Clicks and then waits until the window is idle, so that messages, prints and tables can be
    // read right after it. A failed ASSERT leaves only this helper, and the calling test carries
    // on with the failure recorded.
    void press(ui::ReportWindow &window, const QString &button) {
        window.findChild<QPushButton *>(button)->click();
        ASSERT_TRUE(waitIdle(window));
    }
    ui::testing::ModalCatcher modals;
};

} // namespace

// Only the second date is missing. The refusal must come before the work table is cleared, which
// the surviving "old" row shows, and the focus goes to the empty box.
TEST_F(PeriodLists, CompanyPaymentsRefuseAnEmptyDateAndLeaveTheWorkTable) {
    insert("havale", {{"havala", "old"}, {"mablagh_sanad", 5}});
    CompanyPaymentsWindow window(reports);
    window.show();
    typeInto(&window, "Edit7", "93/04/01");
    press(window, "BitBtn18");
    EXPECT_EQ(modals.texts(), QStringList{QStringLiteral("لطفا تاريخ را وارد کنيد")});
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(value("SELECT havala FROM havale").toString(), "old");
    EXPECT_EQ(window.focusWidget(), window.findChild<QLineEdit *>("Edit8"));
}

TEST_F(PeriodLists, CompanyPaymentsRebuildTheWorkTableAndPrintTheRemittancesAboveZero) {
    insert("havale", {{"havala", "old"}, {"mablagh_sanad", 5}});
    // Remittance 12 adds up to 100 + 30 = 130 and takes the earlier of its two dates. Code 176
    // counts against the sum, so 13 comes to -9 and is not printed. The apostrophe in the company
    // name checks that it passes through the database unharmed.
    line(166, 100, {{"havala", "12"}, {"tarikh", "93/04/02"}, {"proje", "P"}, {"sherkat", "شركت'ي"}});
    line(20, 30, {{"havala", "12"}, {"tarikh", "93/04/03"}, {"proje", "P"}});
    line(176, 9, {{"havala", "13"}, {"tarikh", "93/04/03"}, {"proje", "Q"}});
    CompanyPaymentsWindow window(reports);
    window.show();
    typeInto(&window, "Edit7", "93/04/02");
    typeInto(&window, "Edit8", "93/04/03");
    press(window, "BitBtn18");
    EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn("havala"), QStringList{"12"});
    EXPECT_EQ(printedColumn("tarikh"), QStringList{"93/04/02"});
    EXPECT_EQ(printedColumn("mablagh_sanad"), QStringList{"130"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM havale").toInt(), 2); // the old row went, 13 is kept unlisted
    EXPECT_EQ(value("SELECT mablagh_sanad FROM havale WHERE havala = '13'").toLongLong(), -9);
    const QStringList texts = printedTexts();
    // The two dates typed in the window must be printed as well, next to the title, the sum and
    // the report number.
    for (const QString &text :
         {QStringLiteral("پرداختهای شرکت ها در بازه زمانی خاص"), QStringLiteral("93/04/02"), QStringLiteral("93/04/03"),
          QStringLiteral("130"), QStringLiteral("شركت'ي"), QStringLiteral("شماره گزارش : 15/15")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
}

TEST_F(PeriodLists, CompanyPaymentsReadPersianDigitsAndFourDigitYearsAndRefuseAnImpossibleDate) {
    // Remittance 12 falls within the range used below and 14, dated the 20th, falls outside it, so
    // a misread bound would show up in the printed list.
    line(166, 100, {{"havala", "12"}, {"tarikh", "93/04/02"}, {"proje", "P"}});
    line(20, 30, {{"havala", "14"}, {"tarikh", "93/04/20"}, {"proje", "P"}});
    CompanyPaymentsWindow window(reports);
    window.show();
    // The same range in four spellings: Latin digits, Persian digits, Arabic-Indic digits and a
    // four-digit year. Each must give the same single row of 100.
    for (const auto &[from, to] : QList<QPair<QString, QString>>{{"93/04/01", "93/04/10"},
                                                                 {"۹۳/۰۴/۰۱", "۹۳/۰۴/۱۰"},
                                                                 {"٩٣/٠٤/٠١", "٩٣/٠٤/١٠"},
                                                                 {"1393/04/01", "1393/04/10"}}) {
        SCOPED_TRACE(from.toStdString());
        typeInto(&window, "Edit7", from);
        typeInto(&window, "Edit8", to);
        press(window, "BitBtn18");
        EXPECT_TRUE(modals.texts().isEmpty()) << modals.texts().join(u'|').toStdString();
        EXPECT_EQ(printedColumn("havala"), QStringList{"12"});
        EXPECT_EQ(printedColumn("mablagh_sanad"), QStringList{"100"});
    }
    // Taken after the four good runs, to show that the refused run below leaves the table as it
    // was. The number of prints is noted for the same reason, since printed is no longer empty.
    const QVariant stored = value("SELECT GROUP_CONCAT(havala || ':' || mablagh_sanad, ';') FROM havale");
    const size_t prints = printed.size();
    // Neither month 13 nor day 40 exists. The end of the expected message is taken from
    // checkPersianDate itself, so this test follows that function's wording.
    typeInto(&window, "Edit7", "93/13/40");
    press(window, "BitBtn18");
    // The refusal names the box by its label.
    EXPECT_EQ(modals.texts(), QStringList{QStringLiteral("«از تاريخ»: «93/13/40» پذيرفته نشد؛ ") +
                                          checkPersianDate(u"93/13/40").message.trimmed()});
    EXPECT_EQ(printed.size(), prints);
    EXPECT_EQ(value("SELECT GROUP_CONCAT(havala || ':' || mablagh_sanad, ';') FROM havale"), stored);
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit7")->text(), QStringLiteral("93/13/40"));
}

// A remittance paid on two dates whose run passes 64 bits is refused by name: the work table keeps the last run's
// rows and nothing is printed, where the run once printed and stored a figure of the other sign.
TEST_F(PeriodLists, CompanyPaymentsRefuseARunPastItsColumnAndWriteNothing) {
    insert("havale", {{"havala", "old"}, {"mablagh_sanad", 5}, {"mablagh_proje", 6}});
    // Each amount fits in a signed 64-bit integer, whose limit is about 9.22 × 10^18, but their
    // sum of 10^19 does not. The overflow therefore arises only when the two dates are added
    // together.
    line(20, Q_INT64_C(5000000000000000000), {{"havala", "12"}, {"tarikh", "93/04/02"}, {"proje", "P"}});
    line(20, Q_INT64_C(5000000000000000000), {{"havala", "12"}, {"tarikh", "93/04/03"}, {"proje", "P"}});
    // The snapshot holds ID and storage type beside the values, so a row deleted and written again
    // with equal figures, or stored as another type, would still be noticed.
    const QVariant before = value("SELECT GROUP_CONCAT(ID || havala || typeof(mablagh_sanad) || mablagh_sanad || "
                                  "typeof(mablagh_proje) || mablagh_proje, ';') FROM havale");
    CompanyPaymentsWindow window(reports);
    window.show();
    // The dates are typed key by key here, as a user would enter them.
    for (const auto &[box, date] : {std::pair{"Edit7", "93/04/02"}, std::pair{"Edit8", "93/04/03"}}) {
        auto *edit = window.findChild<QLineEdit *>(box);
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromLatin1(date));
    }
    press(window, "BitBtn18");
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts().first().contains(
        QStringLiteral("مبلغ سند پرداختی (\u206610,000,000,000,000,000,000\u2069) و پرداختی پروژه در تاريخ پرداخت "
                       "«93/04/02» تا «93/04/03» حواله «12»")))
        << modals.texts().first().toStdString();
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(value("SELECT GROUP_CONCAT(ID || havala || typeof(mablagh_sanad) || mablagh_sanad || "
                    "typeof(mablagh_proje) || mablagh_proje, ';') FROM havale"),
              before);
}

TEST_F(PeriodLists, WorkBalanceCountsFundedRemittancesAndOrdersByTheChoice) {
    WorkBalanceWindow window(reports);
    window.show();
    // Pressed with both boxes empty, so the focus lands on the first of them.
    press(window, "BitBtn3");
    EXPECT_EQ(modals.texts(), QStringList{QStringLiteral("! لطفا تاريخ را وارد کنيد")});
    EXPECT_EQ(window.focusWidget(), window.findChild<QLineEdit *>("Edit1"));

    // Each entry is remittance, code, registration date and amount. Dates are stored with both
    // two-digit and four-digit years, and both forms must be found by a range typed with two
    // digits. The last entry lies just past the year's end and must stay out.
    const QList<std::tuple<const char *, int, const char *, qint64>> lines = {
        {"10", 2, "1395/06/05", 50}, {"10", 2, "95/06/01", 40},   {"11", 2, "1395/06/03", 30},
        {"12", 1, "1395/06/02", 20}, {"13", 2, "1395/06/04", 10}, {"14", 2, "1396/01/01", 5}};
    for (const auto &[havala, code, stamp, amount] : lines)
        line(code, amount, {{"havala", havala}, {"date_sabt", stamp}});
    typeInto(&window, "Edit1", "95/01/01");
    typeInto(&window, "Edit2", "95/12/29");
    auto *sort = window.findChild<QComboBox *>("ComboBox1");
    // The order is chosen by the text in the box. "ID" gives the order in which the lines were
    // inserted.
    sort->setEditText("ID");
    press(window, "BitBtn3");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn("havala"), (QStringList{"10", "10", "11", "12", "13"}));
    // t3 counts different remittances with code 2: 10, 11 and 13. Remittance 10 has two such lines
    // but counts once, and 12 has code 1.
    EXPECT_EQ(printed.back().data.parameter("t3").toString(), "3");
    EXPECT_EQ(printed.back().data.parameter("t").toString(), "95/01/01");
    sort->setEditText(QStringLiteral("مبلغ"));
    press(window, "BitBtn3");
    EXPECT_EQ(printedColumn("mablag"), (QStringList{"10", "20", "30", "40", "50"}));
    sort->setEditText(QStringLiteral("نامعلوم")); // an unknown text keeps the last order
    press(window, "BitBtn3");
    EXPECT_EQ(printedColumn("mablag"), (QStringList{"10", "20", "30", "40", "50"}));
    const QStringList texts = printedTexts();
    // 150 is the sum of the five listed amounts, 50 + 40 + 30 + 20 + 10.
    for (const QString &text :
         {QStringLiteral("بيلان كار در روزهاي مشخص"), QStringLiteral(": تعداد حواله تامين اعتبار شده"),
          QStringLiteral("150"), QStringLiteral(": شماره گزارش")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_EQ(value("SELECT t FROM masolin").toString(), QString()); // nothing written into the shared record
}

TEST_F(PeriodLists, VatListShowsTheCountysVatCodesInTheRange) {
    const QString county = QStringLiteral("اهر");
    // Each line carries its code as the company name, so the printed column shows which codes
    // passed. 167.5 is taken but 162.3 is not: 162 matches only as the exact number.
    for (double code : {167.5, 162.0, 161.0, 163.1, 166.0, 162.3})
        line(code, 1000, {{"giranda", county}, {"tarikh", "93/02/01"}, {"sherkat", QString::number(code)}});
    // Three lines with an accepted code that must still be left out: one dated after the range,
    // one of another county and one with no county.
    line(167, 7, {{"giranda", county}, {"tarikh", "93/03/01"}, {"sherkat", "late"}});
    line(167, 8, {{"giranda", QStringLiteral("تبريز")}, {"tarikh", "93/02/01"}, {"sherkat", "other county"}});
    line(167, 9, {{"tarikh", "93/02/01"}, {"sherkat", "no county"}});
    VatListWindow window(reports);
    window.show();
    // The county comes from the county list.
    basedata::registerPickLists(*registry, form);
    // With one county in the list, accepting it at once puts that county into Edit2.
    insert("shahr", {{"Cod", 1}, {"Shahr", county}});
    modals.handler = [](QWidget *modal) {
        auto *accept = modal->findChild<QPushButton *>("BitBtn1");
        if (accept) accept->click();
        return accept != nullptr;
    };
    window.findChild<QPushButton *>("BitBtn1")->click();
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit2")->text(), county);
    typeInto(&window, "Edit3", "93/01/01");
    // A valid last day, since the second month has 31 days.
    typeInto(&window, "Edit4", "93/02/31");
    press(window, "BitBtn3");
    ASSERT_EQ(printed.size(), 1u);
    // Two lines of 1000 each remain, which gives the printed sum of 2,000.
    EXPECT_EQ(printedColumn("sherkat"), (QStringList{"167.5", "162"}));
    const QStringList texts = printedTexts();
    for (const QString &text : {QStringLiteral("ارزش افزوده پرداختي به تفكيك قرارداد در شهرستان :"), county,
                                QStringLiteral("2,000"), QStringLiteral("شماره گزارش : 15/1")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    // An empty county is not refused and does not mean all counties. It selects the lines that
    // have none, here the one of amount 9.
    typeInto(&window, "Edit2", "");
    press(window, "BitBtn3");
    EXPECT_EQ(printedColumn("sherkat"), QStringList{"no county"});
}
