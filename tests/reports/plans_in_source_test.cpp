// The plans of one source: key checks, sort keys, row choice, templates and their remainders.
#include "reports/absorption/plan_sort_key.h"
#include "reports/absorption/plans_in_source_rules.h"
#include "reports/absorption/plans_in_source_window.h"
#include "reports/absorption/absorption_texts.h"
#include "report/report_layout.h"
#include "reports_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// Each test fills the tables through the helpers of ReportsDatabase, drives a window with
// runWindow, and then checks what was printed, which messages came up and what the tables now
// hold. Sources 7 and 8 exist in every test, so a key such as 9 is unknown.
class PlansInSource : public ReportsDatabase {
protected:
    void SetUp() override {
        ReportsDatabase::SetUp();
        addSource(7, QStringLiteral("ملي"));
        addSource(8, QStringLiteral("استاني"));
    }
    // Types the key and accepts, with the given option buttons clicked first.
    void runWindow(const QString &key, const QStringList &clicks = {}) {
        // A new window per call starts from its default options, so clicks made for one call do
        // not carry over into the next.
        PlansInSourceWindow window(context);
        window.show();
        // The buttons are looked up by their common base class, so one list of names can mix radio
        // buttons and check boxes. They are clicked before Return, which starts the run.
        for (const QString &name : clicks) window.findChild<QAbstractButton *>(name)->click();
        auto *box = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        ui::testing::typeText(box, key);
        QTest::keyClick(box, Qt::Key_Return);
        // The title and template are copied out here because the window and its boxes are
        // destroyed when this method returns.
        lastTitle = window.findChild<QLineEdit *>(QStringLiteral("DBEdit9"))->text();
        lastTemplate = window.chosenTemplate();
    }
    QString lastTitle;
    QString lastTemplate;
};

} // namespace

TEST(PlanSortKey, DigitsAroundTheLetterSwap) {
    // The key is split at the first letter when digits stand before it: the part after the letter
    // comes first, then the digits, and that letter is dropped. So 12ض34 gives 34 + 12, and 1ض2ض3
    // gives 2ض3 + 1. Keys without a letter, or starting with one, stay as they are, and 12ض gives
    // 12 because nothing follows the letter.
    const QList<QPair<QString, QString>> cases = {{"12ض34", "3412"},    {"1ض2ض3", "2ض31"}, {"ض12", "ض12"},
                                                  {"a12ض34", "a12ض34"}, {"1234", "1234"},  {"", ""},
                                                  {"12ض", "12"}};
    for (const auto &c : cases) EXPECT_EQ(planSortKey(c.first), c.second) << c.first.toStdString();
}

TEST_F(PlansInSource, EmptyAndUnknownKeysWriteNothing) {
    // A matching plan row and a line of 5 are present, so a run that went ahead by mistake would
    // leave a figure to be found below.
    addPlanRow(QStringLiteral("1"), QStringLiteral("7"), 10);
    addLine(QStringLiteral("1"), QStringLiteral("7"), 18, 5);
    runWindow(QString());
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(messages.isEmpty());

    // If quotes were dropped, 7' would become source 7, and the last key would match all rows if
    // it were pasted into the SQL text. Both have to be treated as plain codes that no source has.
    for (const QString &unknown : {QStringLiteral("9"), QStringLiteral("7'"), QStringLiteral("' or 1=1 --")}) {
        answerMessage();
        runWindow(unknown);
        EXPECT_TRUE(printed.empty());
    }
    // Messages pile up over the whole test, so exactly three also shows that the empty key raised
    // none.
    EXPECT_EQ(messages, QStringList(3, texts::kUnknownSource));
    // NULL means never written, whereas a run that found no payments would store 0.
    EXPECT_TRUE(value("SELECT jam_pardakht FROM sabt_takhsis").isNull());
    EXPECT_TRUE(value("SELECT sort FROM sabt_takhsis").isNull());
}

TEST_F(PlansInSource, RowsOfTheSourceInSortKeyOrderWithTheirCategories) {
    addPlanRow(QStringLiteral("12ض34"), QStringLiteral("7"), 100, 90, 80);
    addPlanRow(QStringLiteral("2000"), QStringLiteral("7"), 100, 90, 80);
    // All three figures are zero here, yet the plan has a line of 1 below. The default row choice
    // leaves such a row out, and RadioButton2 brings it in.
    addPlanRow(QStringLiteral("5000"), QStringLiteral("7"), 0, 0, 0);
    addPlanRow(QStringLiteral("12ض34"), QStringLiteral("8"), 100);
    addLine(QStringLiteral("12ض34"), QStringLiteral("7"), 170.5, 30);
    addLine(QStringLiteral("12ض34"), QStringLiteral("7"), 176, 4);
    addLine(QStringLiteral("12ض34"), QStringLiteral("7"), 12, 10);
    // Same plan number under the other source; 999 would show up in the sums if lines were matched
    // by plan alone.
    addLine(QStringLiteral("12ض34"), QStringLiteral("8"), 18, 999);
    addLine(QStringLiteral("5000"), QStringLiteral("7"), 18, 1);

    runWindow(QStringLiteral("7"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(lastTitle, QStringLiteral("ملي"));
    // Ordered by sort key, 2000 comes before 3412, the key of 12ض34. Ordered by the plan number
    // itself, 12ض34 would come first.
    EXPECT_EQ(printedColumn(QStringLiteral("barname")), (QStringList{"2000", "12ض34"}));
    // For 12ض34 the code 170.5 line adds 30 and the code 176 line takes 4 off, giving 26. Plan
    // 2000 has no lines and prints 0, not a blank.
    EXPECT_EQ(printedColumn(QStringLiteral("h_g")), (QStringList{"0", "26"}));
    EXPECT_EQ(printedColumn(QStringLiteral("p_p")), (QStringList{"0", "10"}));
    EXPECT_EQ(printed.back().data.parameter(QStringLiteral("source_title")).toString(), QStringLiteral("منبع 7"));
    // The stored total is the sum of the categories: 26 in h_g plus 10 in p_p.
    EXPECT_EQ(amount("SELECT jam_pardakht FROM sabt_takhsis WHERE barname = '12ض34' AND cod_manb = '7'"), 36);
    // Only rows of the computed source are written; the sort key of every row is refreshed.
    EXPECT_TRUE(value("SELECT jam_pardakht FROM sabt_takhsis WHERE cod_manb = '8'").isNull());
    EXPECT_TRUE(value("SELECT jam_pardakht FROM sabt_takhsis WHERE barname = '5000'").isNull());
    EXPECT_EQ(value("SELECT sort FROM sabt_takhsis WHERE cod_manb = '8'").toString(), QStringLiteral("3412"));

    // With all rows chosen, plan 5000 is printed last by its key and now gets its payment of 1
    // stored.
    runWindow(QStringLiteral("7"), {QStringLiteral("RadioButton2")});
    EXPECT_EQ(printedColumn(QStringLiteral("barname")), (QStringList{"2000", "12ض34", "5000"}));
    EXPECT_EQ(amount("SELECT jam_pardakht FROM sabt_takhsis WHERE barname = '5000'"), 1);
}

TEST_F(PlansInSource, ACodeWithALeadingZeroOrPersianDigitsIsTheSameSourceForItsTitleAndItsRows) {
    addPlanRow(QStringLiteral("2000"), QStringLiteral("7"), 100, 90, 80);
    addPlanRow(QStringLiteral("12ض34"), QStringLiteral("7"), 100, 90, 80);
    addPlanRow(QStringLiteral("2000"), QStringLiteral("8"), 100);
    addLine(QStringLiteral("2000"), QStringLiteral("7"), 18, 30);
    addLine(QStringLiteral("12ض34"), QStringLiteral("7"), 12, 10);
    addLine(QStringLiteral("2000"), QStringLiteral("8"), 18, 999);
    runWindow(QStringLiteral("7"));
    // The run with a plain 7 is the yardstick: the whole table and the printed payments are kept,
    // and the other spellings must reproduce both.
    const QList<QVariantList> rows = tableRows(QStringLiteral("sabt_takhsis"));
    const QStringList paid = printedColumn(QStringLiteral("jam_pardakht"));
    ASSERT_EQ(paid, (QStringList{"30", "10"}));
    // A leading zero, a Persian digit, both together, and Arabic-Indic digits with a leading zero.
    for (const QString &typed :
         {QStringLiteral("07"), QStringLiteral("۷"), QStringLiteral("۰۷"), QStringLiteral("٠٧")}) {
        SCOPED_TRACE(typed.toStdString());
        QSqlQuery query(db);
        // Clearing the figures makes each run write them again; otherwise those left by the
        // previous run would satisfy the comparison. The row of source 8 was never computed, so it
        // still equals its copy after the clearing.
        ASSERT_TRUE(query.exec("UPDATE sabt_takhsis SET jam_pardakht = NULL, h_g = NULL"));
        runWindow(typed);
        EXPECT_EQ(lastTitle, QStringLiteral("ملي"));
        EXPECT_EQ(printedColumn(QStringLiteral("jam_pardakht")), paid);
        EXPECT_EQ(tableRows(QStringLiteral("sabt_takhsis")), rows);
    }
}

TEST_F(PlansInSource, TemplateChoiceAndTheStoredTreasuryDocumentsInTheRemainder) {
    // Credit 1000, allocation 800, received 600 and stored treasury documents 100, with one
    // payment of 50. The remainders follow from these: 1000 - 50 - 100 = 850, 800 - 50 - 100 = 650
    // and 600 - 50 - 100 = 450.
    addPlanRow(QStringLiteral("1"), QStringLiteral("7"), 1000, 800, 600, 100);
    addLine(QStringLiteral("1"), QStringLiteral("7"), 18, 50);
    struct Case {
        QStringList clicks;
        QString templateName;
        QString remainder; // printed remainder of the one row
    };
    // CheckBox1 takes precedence over the basis buttons and leaves the stored documents out of the
    // deduction: 600 - 50 = 550. Adding CheckBox2 chooses the spreadsheet and deducts them again,
    // giving 450. CheckBox2 on its own changes nothing.
    const QList<Case> cases = {{{}, "plans_in_source_received", "450"},
                               {{"RadioButton3"}, "plans_in_source_credit", "850"},
                               {{"RadioButton4"}, "plans_in_source_allocation", "650"},
                               {{"CheckBox1"}, "plans_in_source_treasury", "550"},
                               {{"CheckBox1", "CheckBox2"}, "plans_in_source_spreadsheet", "450"},
                               {{"CheckBox2"}, "plans_in_source_received", "450"},
                               {{"RadioButton4", "CheckBox1"}, "plans_in_source_treasury", "550"}};
    for (const Case &c : cases) {
        // Emptied so that printed[0] belongs to this case.
        printed.clear();
        runWindow(QStringLiteral("7"), c.clicks);
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(lastTemplate, c.templateName);
        // The spreadsheet choice goes by one name in the window and is printed with a template
        // named 4; the other choices use the same name in both places.
        EXPECT_EQ(printed[0].reportTemplate.name,
                  c.templateName == "plans_in_source_spreadsheet" ? QStringLiteral("4") : c.templateName);
        const bool sheet = c.templateName == "plans_in_source_spreadsheet";
        EXPECT_EQ(printed[0].reportTemplate.preview.spreadsheetFileName, sheet ? QStringLiteral("4.xlsx") : QString());
        EXPECT_EQ(printed[0].reportTemplate.preview.openSpreadsheet, sheet);
        const report::ReportDocument document = report::layoutReport(printed[0].reportTemplate, printed[0].data);
        QStringList masterTexts;
        // Texts outside the master band are skipped, since with a single row a total elsewhere
        // could show the same number and hide a wrong row.
        for (const report::PageElement &e : document.pages[0].elements)
            if (e.band == report::BandKind::Master) masterTexts << e.text;
        EXPECT_TRUE(masterTexts.contains(c.remainder))
            << c.templateName.toStdString() << ": " << masterTexts.join(u'|').toStdString();
    }
}

TEST_F(PlansInSource, SeededLinesMatchTheReference) {
    // The last two plans differ only in Arabic or Persian yeh and have to stay two rows, which the
    // count of five below confirms.
    for (const QString &plan : QStringList{"1", "2", "3", "طرح ي", "طرح ی"}) addPlanRow(plan, QStringLiteral("7"), 10);
    // Source "7 " with a trailing blank is a different code from "7", so its lines must not count
    // for the rows under test.
    seedLines(*this, {"1", "2", "3"}, {"7", "7 ", "8"}, 1200, 11);
    QString error;
    const auto rows = PlansInSourceRules::run(db, QStringLiteral("7"), PlansInSourceRules::Rows::All, {}, &error);
    ASSERT_TRUE(rows) << error.toStdString();
    ASSERT_EQ(rows->size(), 5);
    for (const PlanRowFigures &row : *rows) {
        // The expected amounts are gathered by comparing plan and source as exact C++ strings,
        // independent of how the database compares texts.
        const PaidAmounts expected = referencePaid(db,
                                                   [&row](const QSqlQuery &q) {
                                                       return q.value(0).toString() == row.barname &&
                                                              q.value(1).toString() == QStringLiteral("7");
                                                   },
                                                   PaidVariant::A | PaidVariant::B, {});
        EXPECT_EQ(row.paid, expected) << row.barname.toStdString();
    }
}
