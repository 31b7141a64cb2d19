// The contract payment statements as the user meets them: the party statement lists one row per date, contract
// and remittance with the tax withheld by date; the insurance statement totals one contract's payments and lists
// the premium of each remittance. Both rebuild the work table.
#include "basedata/pick_lists/pick_list_registration.h"
#include "contracts/payment_statement/payment_statement_texts.h"
#include "contracts/payment_statement/payment_statement_window.h"
#include "contracts_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace contracts_test;
using namespace vartash::contracts;
using vartash::ui::testing::ModalCatcher;

namespace {

// Drives the party and insurance statement windows with key and mouse events and checks the
// captured prints, the work table in the year database and the message boxes. A test stores Line
// values with add, lets runParty or runContract fill a window and press its accept button, then
// reads the outcome with printedRows, parameter and workTable. The payments have to be stored
// before the run that is meant to find them. The print readers look at the last captured print, so
// a test first asserts that one exists. Failed and refused runs are judged by what they leave
// unchanged.
struct Line {
    QString date, remittance, contract;
    // The code decides which figure an amount joins: in the party statement code 1 adds to the
    // gross amount, 160 to the value added tax and 30 to neither.
    double code;
    qint64 amount;
    // The default is the name that runContract types, so a test names a company just where a
    // payment must belong to another one.
    QString company = u"شركت الف"_s;
};

class PaymentStatementTest : public ContractsDb {
protected:
    // The base set-up comes first because registration works on what the fixture prepares. No test
    // here changes the user or guest state beforehand, so the windows can be registered at once.
    void SetUp() override {
        ContractsDb::SetUp();
        registerWindows();
    }

    // Stores one payment line and derives the other texts from the company and contract, so
    // expected values can be worked out: company X gets the contractor "پيمانكار X", and contract
    // G1 gets the plan "T-G1". A failed insert is reported with the driver's error but does not
    // stop the test.
    void add(const Line &l) {
        QString error;
        EXPECT_GT(db::insertRow(year, u"zir_form_sabt_hazina"_s,
                                {{u"tarikh"_s, l.date},
                                 {u"havala"_s, l.remittance},
                                 {u"gharardad"_s, l.contract},
                                 {u"cod"_s, l.code},
                                 {u"mablag"_s, l.amount},
                                 {u"sherkat"_s, l.company},
                                 {u"peymankar"_s, u"پيمانكار "_s + l.company},
                                 {u"onvan_proje"_s, u"پروژه "_s + l.contract},
                                 {u"barname"_s, u"T-"_s + l.contract},
                                 {u"proje"_s, u"P-"_s + l.contract}},
                                &error),
                  0)
            << error.toStdString();
    }
    // Empties the box before typing, because a window opened a second time may still hold the text
    // of an earlier run.
    void type(QWidget *window, const QString &box, const QString &text) {
        auto *edit = window->findChild<QLineEdit *>(box);
        edit->clear();
        ui::testing::typeText(edit, text);
    }
    // Opens the party statement, enters the range and the name, and accepts. The contractor option
    // is clicked before the typing because Edit3 is disabled while the company option is chosen. A
    // company run clicks no option and so relies on that one being selected already.
    QWidget *runParty(const QString &from, const QString &to, const QString &name, bool contractor = false) {
        registry->open(PartyStatementWindow::kName);
        QWidget *w = registry->window(PartyStatementWindow::kName);
        if (contractor) QTest::mouseClick(w->findChild<QRadioButton *>(u"RadioButton2"_s), Qt::LeftButton);
        type(w, u"Edit7"_s, from);
        type(w, u"Edit8"_s, to);
        type(w, contractor ? u"Edit3"_s : u"Edit1"_s, name);
        QTest::mouseClick(w->findChild<QPushButton *>(u"BitBtn18"_s), Qt::LeftButton);
        return w;
    }
    // Runs the insurance statement for one contract number. The company text is fixed, so tests
    // vary the number alone.
    void runContract(const QString &number) {
        registry->open(InsuranceStatementWindow::kName);
        QWidget *w = registry->window(InsuranceStatementWindow::kName);
        type(w, u"Edit3"_s, number);
        type(w, u"Edit1"_s, u"شركت الف"_s);
        QTest::mouseClick(w->findChild<QPushButton *>(u"BitBtn18"_s), Qt::LeftButton);
    }
    // The printed rows as "column|column|..." texts.
    QStringList printedRows(const QStringList &columns) const {
        QStringList out;
        // Taking the last print requires that one was captured: back() on an empty container is
        // undefined. A print without a "rows" dataset gives an empty list instead.
        const report::ReportDataset *rows = printed.back().data.dataset(u"rows"_s);
        for (int i = 0; rows && i < rows->rowCount(); ++i) {
            QStringList cells;
            for (const QString &c : columns) cells << rows->value(i, c).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // The heading and the totals are read from the first row of the "masolin" dataset, not from
    // the listed rows.
    QVariant parameter(const QString &name) const { return printed.back().data.dataset(u"masolin"_s)->value(0, name); }
    QStringList workTable() {
        QSqlQuery q(year);
        // Ordering by ID gives the rows in the order they were written, so comparing the list also
        // checks the order in which a run builds the table.
        q.exec(
            u"SELECT tarikh, havala, sh_gharardad, mablagh_nakhales, arzesh_afzode FROM sorat_riz_sherkat ORDER BY ID"_s);
        QStringList out;
        while (q.next())
            out << u"%1|%2|%3|%4|%5"_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                           QString::number(q.value(3).toLongLong()),
                                           QString::number(q.value(4).toLongLong()));
        return out;
    }
};

// The payments are laid out so that each grouping key and each filter has a line that would change
// the result if it were ignored. For H1 under G1 the gross amount is 600 + 400 - 100 = 900, with
// 90 of value added tax beside it.
TEST_F(PaymentStatementTest, PartyRowsAreKeyedByDateContractAndRemittance) {
    const QString company = u"شركت الف"_s;
    add({u"95/03/05"_s, u"H1"_s, u"G1"_s, 1, 600});
    add({u"95/03/05"_s, u"H1"_s, u"G1"_s, 2, 400});  // same remittance: one row of 1,000
    add({u"95/03/05"_s, u"H1"_s, u"G1"_s, 160, 90}); // its value added tax
    add({u"95/03/05"_s, u"H1"_s, u"G1"_s, 3, -100}); // a refund of the same remittance is summed, not listed
    add({u"95/03/05"_s, u"H1"_s, u"G2"_s, 1, 700});  // a second contract under the same remittance: its own row
    add({u"95/03/05"_s, u"H2"_s, u"G1"_s, 30, 500}); // codes outside both tables: hidden
    add({u"95/03/05"_s, u"H3"_s, u"G1"_s, 1, 50});   // a later remittance of the same date
    add({u"91/06/19"_s, u"H4"_s, u"G3"_s, 1, 1000});
    add({u"91/06/18"_s, u"H5"_s, u"G3"_s, 1, 1000});
    add({u"91/06/18"_s, u"H6"_s, u"G3"_s, 1, 1000, u"ديگر"_s}); // another company
    add({u"95/03/06"_s, u"H7"_s, u"G1"_s, 1, 1000});            // after the range
    add({u"95/03/05"_s, u"H8"_s, QString(), 1, 1000});          // no contract number

    // The end date equals the date of the newest wanted payments, so the range must include its
    // last day; H7, one day later, must stay out.
    runParty(u"91/01/01"_s, u"95/03/05"_s, company);
    ASSERT_EQ(printed.size(), 1u);
    // The print is sorted by contract number, then date. The withheld tax depends on the payment
    // date: 1,000 gives 50 on 91/06/18 but 30 a day later, and the rows of 95 have none.
    EXPECT_EQ(printedRows({u"tarikh"_s, u"sh_gharardad"_s, u"mablagh_nakhales"_s, u"maliyat"_s, u"arzesh_afzode"_s}),
              (QStringList{u"95/03/05|G1|900|0|90"_s, u"95/03/05|G1|50|0|0"_s, u"95/03/05|G2|700|0|0"_s,
                           u"91/06/18|G3|1000|50|0"_s, u"91/06/19|G3|1000|30|0"_s}));
    EXPECT_EQ(parameter(u"heading"_s).toString(), statement_texts::kCompanyHeading + company);
    // The work table holds every remittance found, the hidden one too, in date and remittance order.
    EXPECT_EQ(workTable(),
              (QStringList{u"91/06/18|H5|G3|1000|0"_s, u"91/06/19|H4|G3|1000|0"_s, u"95/03/05|H1|G1|900|90"_s,
                           u"95/03/05|H1|G2|700|0"_s, u"95/03/05|H2|G1|0|0"_s, u"95/03/05|H3|G1|50|0"_s}));
}

// The apostrophe would end a quoted SQL literal early, so the run finds its payment only if the
// name is passed as a bound value. The second payment, of another contractor, shows that the
// filter really applies.
TEST_F(PaymentStatementTest, ContractorOptionAndQuotedNamesFilterAsBoundValues) {
    const QString name = u"O'Neil"_s;
    add({u"95/01/01"_s, u"H1"_s, u"G1"_s, 1, 100, name});
    add({u"95/01/01"_s, u"H2"_s, u"G2"_s, 1, 200});
    // The contractor's name carries the prefix that add puts before the company.
    QWidget *w = runParty(u"95/01/01"_s, u"95/12/29"_s, u"پيمانكار "_s + name, true);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedRows({u"sh_gharardad"_s}), QStringList{u"G1"_s});
    EXPECT_EQ(parameter(u"heading"_s).toString(), statement_texts::kContractorHeading + u"پيمانكار "_s + name);
    // The options switch the boxes and pick buttons.
    EXPECT_FALSE(w->findChild<QLineEdit *>(u"Edit1"_s)->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton *>(u"BitBtn12"_s)->isEnabled());
    EXPECT_TRUE(w->findChild<QPushButton *>(u"BitBtn1"_s)->isEnabled());
    QTest::mouseClick(w->findChild<QRadioButton *>(u"RadioButton1"_s), Qt::LeftButton);
    EXPECT_TRUE(w->findChild<QLineEdit *>(u"Edit1"_s)->isEnabled());
    // Enter walks from the dates to the accept button without running.
    QApplication::setActiveWindow(w);
    // The window was activated just above because QApplication::focusWidget reports the focus of
    // the active window.
    QTest::keyClick(w->findChild<QLineEdit *>(u"Edit7"_s), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit *>(u"Edit8"_s));
    QTest::keyClick(w->findChild<QLineEdit *>(u"Edit8"_s), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QPushButton *>(u"BitBtn18"_s));
    // The count is still that of the first run, so reaching the accept button with Enter did not
    // press it.
    EXPECT_EQ(printed.size(), 1u);
    // Choosing the company option again must also switch off the contractor's box and its pick
    // button, not just enable the company's.
    EXPECT_FALSE(w->findChild<QLineEdit *>(u"Edit3"_s)->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton *>(u"BitBtn1"_s)->isEnabled());
}

// Checks the texts of the laid-out print rather than its data. On 91/06/18 the tax is 5 percent:
// 1,234,567 gives 61,728.35, printed as 61,728.
TEST_F(PaymentStatementTest, PartyStatementRendersWithItsColumnsTotalsAndReportNumber) {
    add({u"91/06/18"_s, u"H1"_s, u"G1"_s, 1, 1234567});
    runParty(u"91/01/01"_s, u"91/12/29"_s, u"شركت الف"_s);
    ASSERT_EQ(printed.size(), 1u);
    const QStringList texts = printedTexts();
    for (const QString &s :
         {statement_texts::kCompanyHeading + u"شركت الف"_s, u"تاريخ پرداخت"_s, u"مبلغ ناخالص پرداختي"_s,
          u"ماليات مكسوره"_s, u"1,234,567"_s, u"61,728"_s, u"شماره گزارش : 15/3"_s})
        EXPECT_TRUE(texts.contains(s)) << "lacks " << s.toStdString();
    exportLastPrint(u"party_statement"_s);
}

TEST_F(PaymentStatementTest, InsuranceRowsPremiumsAndTotalsOfOneContract) {
    add({u"95/02/01"_s, u"H1"_s, u"G1"_s, 3, 0}); // the earliest line pays nothing: rows are still built
    add({u"95/02/01"_s, u"H1"_s, u"G1"_s, 1, 1000});
    add({u"95/02/01"_s, u"H2"_s, u"G1"_s, 5, 25});   // code 5: adjustment and material, once in the sum
    add({u"95/02/01"_s, u"H1"_s, u"G1"_s, 70, 500}); // H1 again after H2 on the same date: still one row
    add({u"95/02/03"_s, u"H3"_s, u"G1"_s, 171, 100});
    add({u"95/02/04"_s, u"H4"_s, u"G1"_s, 14, 800}); // on account: no gross, no premium, no row printed
    add({u"95/02/01"_s, u"H1"_s, u"G2"_s, 1, 9999}); // another contract
    runContract(u"G1"_s);
    ASSERT_EQ(printed.size(), 1u);
    // H1 has 1,000 + 500 = 1,500 and a premium of 99; 25 gives 1.65, so 2; 100 gives 6.6, so 7. H4
    // has no premium and is left out.
    EXPECT_EQ(printedRows({u"tarikh"_s, u"arzesh_afzode"_s}),
              (QStringList{u"95/02/01|99"_s, u"95/02/01|2"_s, u"95/02/03|7"_s}));
    // The work table keeps H4 with zeros although it is not printed. In this run the arzesh_afzode
    // column holds the premium, where the party statement keeps the value added tax.
    EXPECT_EQ(workTable(), (QStringList{u"95/02/01|H1|G1|1500|99"_s, u"95/02/01|H2|G1|25|2"_s,
                                        u"95/02/03|H3|G1|100|7"_s, u"95/02/04|H4|G1|0|0"_s}));
    // The 25 of code 5 appears under both adjustment and material but enters the grand total once:
    // 1,500 + 25 + 100 = 1,625. A total with no payments shows dashes.
    const std::pair<const char16_t *, QString> totals[] = {
        {u"total_statements", u"1,500"_s}, {u"total_adjustment", u"25"_s},      {u"total_material", u"25"_s},
        {u"total_subsidies", u"100"_s},    {u"total_currency", u"---------"_s}, {u"total_all", u"1,625"_s},
    };
    for (const auto &[name, text] : totals)
        EXPECT_EQ(parameter(QString::fromUtf16(name)).toString(), text) << QString::fromUtf16(name).toStdString();
    EXPECT_EQ(parameter(u"plan"_s).toString(), u"T-G1"_s);
    EXPECT_EQ(parameter(u"subject"_s).toString(), statement_texts::kCompanySubject);
}

// A total that is not above zero prints as dashes, even when it is negative: code 1 sums to -1000
// + 25 = -975. Remittance H2 still nets 25 - 10 = 15, whose premium of 0.99 rounds to 1, so there
// is a row to render.
TEST_F(PaymentStatementTest, InsuranceStatementWithoutPaymentsShowsDashesAndRenders) {
    add({u"95/02/01"_s, u"H1"_s, u"G1"_s, 1, -1000});
    add({u"95/02/01"_s, u"H2"_s, u"G1"_s, 1, 25});
    add({u"95/02/01"_s, u"H2"_s, u"G1"_s, 3, -10});
    runContract(u"G1"_s);
    ASSERT_EQ(printed.size(), 1u);
    for (const char16_t *name : {u"total_statements", u"total_adjustment", u"total_material", u"total_subsidies",
                                 u"total_currency", u"total_all"})
        EXPECT_EQ(parameter(QString::fromUtf16(name)).toString(), statement_texts::kNoTotal);
    const QStringList texts = printedTexts();
    // Counting the dashes on the page shows that the six totals reach the layout and that no other
    // cell uses the same text.
    EXPECT_EQ(texts.count(statement_texts::kNoTotal), 6);
    for (const QString &s : {u"رديف"_s, u"حق بيمه پرداختي"_s, u"شماره گزارش : 15/4"_s, u"قرارداد : G1"_s, u"1"_s})
        EXPECT_TRUE(texts.contains(s)) << "lacks " << s.toStdString();
    exportLastPrint(u"insurance_statement"_s);
}

// The first run leaves a known row in the work table; the second must fail without emptying it.
TEST_F(PaymentStatementTest, AFailedRunShowsTheDriversMessageAndKeepsTheLastRunsRows) {
    add({u"95/02/01"_s, u"H1"_s, u"G1"_s, 1, 1000});
    runContract(u"G1"_s);
    ASSERT_EQ(workTable(), QStringList{u"95/02/01|H1|G1|1000|66"_s});
    QSqlQuery q(year);
    // Renaming the source table makes the next run's query fail in the driver, whose message then
    // names the missing table.
    ASSERT_TRUE(q.exec(u"ALTER TABLE zir_form_sabt_hazina RENAME TO lines_away"_s));
    ModalCatcher catcher;
    runParty(u"95/01/01"_s, u"95/12/29"_s, u"شركت الف"_s);
    EXPECT_EQ(printed.size(), 1u);
    ASSERT_EQ(catcher.texts().size(), 1);
    EXPECT_TRUE(catcher.texts().first().contains(u"zir_form_sabt_hazina"_s)) << catcher.texts().first().toStdString();
    // The contents are still those of the contract run, so the failed party run did not clear the
    // table before reading its source.
    EXPECT_EQ(workTable(), QStringList{u"95/02/01|H1|G1|1000|66"_s});
}

// A run whose print cannot add up its lines, or whose remittance is wider than its column, shows its refusal in the
// print's words, prints nothing and leaves the last run's rows in the work table.
TEST_F(PaymentStatementTest, ARefusedRunShowsItsRefusalPrintsNothingAndKeepsTheLastRunsRows) {
    // A good run first, so that the work table holds a row the two refused runs could wrongly
    // replace.
    add({u"95/02/01"_s, u"H1"_s, u"G1"_s, 1, 1000});
    runContract(u"G1"_s);
    ASSERT_EQ(workTable(), QStringList{u"95/02/01|H1|G1|1000|66"_s});
    // Twelve remittances of another company, each within its column, whose gross amounts pass 64 bits together.
    for (int n = 1; n <= 12; ++n)
        add({u"95/03/01"_s, u"R%1"_s.arg(n), u"G2"_s, 1, 900'000'000'000'000'000, u"شركت ب"_s});
    // One remittance wider than its column.
    add({u"95/04/01"_s, u"W1"_s, u"G3"_s, 1, 5'000'000'000'000'000'000});
    // Twelve times 900,000,000,000,000,000 is about 1.08e19, above the 64-bit limit of about
    // 9.22e18, while the single 5e18 fits 64 bits but not its column. The catcher is set up before
    // the runs so that both messages are collected.
    ModalCatcher catcher;
    runParty(u"95/01/01"_s, u"95/12/29"_s, u"شركت ب"_s);
    runContract(u"G3"_s);
    EXPECT_EQ(printed.size(), 1u);
    ASSERT_EQ(catcher.texts().size(), 2);
    // The overflowing sum is refused under its column heading and the word for the total, as no
    // single remittance is to blame. The wide remittance is refused by its row number and date.
    EXPECT_TRUE(catcher.texts()[0].contains(u"مبلغ ناخالص پرداختي"_s) && catcher.texts()[0].contains(u"«جمع»"_s))
        << catcher.texts()[0].toStdString();
    EXPECT_TRUE(catcher.texts()[1].contains(u"رديف «1» تاريخ پرداخت «95/04/01»"_s)) << catcher.texts()[1].toStdString();
    EXPECT_EQ(workTable(), QStringList{u"95/02/01|H1|G1|1000|66"_s});
}

// Stores one company in the year database and one contract in the contracts database, so that the
// first row of each list is the expected choice.
TEST_F(PaymentStatementTest, PickButtonsFillTheBoxesFromTheirLists) {
    QString error;
    ASSERT_GT(db::insertRow(year, u"sharkat"_s, {{u"Cod"_s, 7}, {u"sharkat"_s, u"شركت الف"_s}}, &error), 0);
    contract({{u"garardad"_s, u"G5"_s}, {u"onvan_paymankar"_s, u"پيمانكار ج"_s}});
    ui::WindowContext lists = windowContext;
    // The lists ask for a database by role; this sends them to the test databases, with the year
    // database serving the roles other than Contracts.
    lists.databaseOverride = [this](db::DatabaseRole role, const QString &) {
        return role == db::DatabaseRole::Contracts ? contracts : year;
    };
    basedata::registerPickLists(*registry, lists);
    // The option is clicked first because a pick button works only while its own option is chosen.
    const auto pickWith = [](QWidget *window, const char *radio, const char *button) {
        QTest::mouseClick(window->findChild<QRadioButton *>(QString::fromLatin1(radio)), Qt::LeftButton);
        // The handler must be in place before the pick button is clicked, since that click opens
        // the modal list. The BitBtn1 pressed here belongs to the list, not to the statement
        // window.
        ui::testing::whenModalShown(
            [](QWidget *list) { QTest::mouseClick(list->findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton); });
        QTest::mouseClick(window->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    };

    registry->open(PartyStatementWindow::kName);
    QWidget *party = registry->window(PartyStatementWindow::kName);
    pickWith(party, "RadioButton1", "BitBtn12");
    EXPECT_EQ(party->findChild<QLineEdit *>(u"Edit1"_s)->text(), u"شركت الف"_s);
    // Picking a company also fills in its code, the 7 stored above, beside the name.
    EXPECT_EQ(party->findChild<QLineEdit *>(u"Edit2"_s)->text(), u"7"_s);

    registry->open(InsuranceStatementWindow::kName);
    QWidget *insurance = registry->window(InsuranceStatementWindow::kName);
    pickWith(insurance, "RadioButton2", "BitBtn1");
    EXPECT_EQ(insurance->findChild<QLineEdit *>(u"Edit8"_s)->text(), u"پيمانكار ج"_s);
    EXPECT_EQ(insurance->findChild<QLineEdit *>(u"Edit3"_s)->text(), u"G5"_s);
}

} // namespace
