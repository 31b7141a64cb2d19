// The county representative on balance: base − paid per county and chapter, the source restriction, the overall
// mode's groups, shares and layouts, and that a failed write leaves the counties as they were.
#include "counties_fixture.h"
#include "basedata/pick_lists/pick_list_registration.h"
#include "reports/counties/balance_by_chapter_window.h"
#include "ui/data_grid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// Runs the balance window the way a user does, by clicking its controls, and checks each run in
// two places: the figures written back to the county rows and the print captured in `printed`.
// Each test fills counties, credit rows and expense lines first, sets the base and source
// controls, then calls accept(), which returns once the window is idle. Controls are looked up by
// object name on one window held by the registry, so a choice made in one step still holds in the
// next. Captured prints and messages pile up as well, which is why loops clear them before a run.
const QString kA = QStringLiteral("اهر");
// The apostrophe would end a quoted SQL literal early, so this county gets its figures only if its
// name is handled as a value throughout.
const QString kQuoted = QStringLiteral("شهر'ی");
const QString kEmpty = QStringLiteral("بي داده");

class BalanceWindow : public CountiesDatabase {
protected:
    // The sources pick list of the program, over the test's database.
    void registerSourceList() {
        // The override hands back the test's database whatever role or name is asked for, so the
        // list shows the rows added with addSource().
        registry.registerWindow(QStringLiteral("TForm10"), [this](ui::WindowRegistry &) -> QWidget * {
            ui::WindowContext over;
            over.databaseOverride = [this](db::DatabaseRole, const QString &) { return db; };
            return basedata::createPickList(QStringLiteral("TForm10"), over);
        });
    }

    BalanceByChapterWindow *window() {
        // Registered on first use, so a test that never touches the window builds none; later
        // calls find the name taken and get the same window with its ticks and text intact.
        if (!registry.isRegistered(kCountyBalanceWindow))
            registry.registerWindow(kCountyBalanceWindow, [this](ui::WindowRegistry &) -> QWidget * {
                return new BalanceByChapterWindow(context);
            });
        return registry.windowAs<BalanceByChapterWindow>(kCountyBalanceWindow);
    }
    // T has to be the control's own Qt class or a base of it: findChild matches type and object
    // name together and gives null when either differs.
    template <class T> T *control(const QString &name) { return window()->findChild<T *>(name); }
    // Message or modal handlers must be set up before this call, since the click starts the run. A
    // failed ASSERT_TRUE leaves only this helper, and the calling test goes on to its own checks.
    void accept() {
        window()->show();
        control<QPushButton>(QStringLiteral("BitBtn3"))->click();
        ASSERT_TRUE(waitIdle(*window()));
    }
    // The order is fixed and the expected lists rely on it: the whole county (`jam`) first, then
    // the seven chapters as listed. So mid(0, 3) in the tests below means whole county, 10200 and
    // 10300.
    QList<qint64> balances(const QString &county) {
        QList<qint64> out{amountFromVariant(countyValue(county, QStringLiteral("jam")))};
        for (const char *c : {"10200", "10300", "20100", "30100", "60100", "70100", "70200"})
            out << amountFromVariant(countyValue(county, QStringLiteral("fasl_") + QLatin1String(c)));
        return out;
    }
};

} // namespace

TEST_F(BalanceWindow, EachBaseGivesBaseMinusPaidPerCountyAndChapter) {
    addCounty(3, kA);
    addCounty(1, kQuoted);
    addCounty(2, kEmpty);
    addCredit(kA, QStringLiteral("1"),
              {{"jam_atabr", 1000},
               {"jam_tajhsis", 600},
               {"jam_daryafti", 400},
               {"atbar1", 500},
               {"atbar2", 300},
               {"takhsis2", 200},
               {"daryafti2", 100},
               {"atbar6", 200},
               {"atbar10", 70},
               {"takhsis10", 60},
               {"daryafti10", 50}});
    addCountyLine(kA, QStringLiteral("1"), 5, 50);                         // chapter 10200
    addCountyLine(kA, QStringLiteral("1"), 5, 7, QStringLiteral("10100")); // the whole county only
    addCountyLine(kA, QStringLiteral("1"), 5, 3, QString());               // no chapter: the whole county only
    addCountyLine(kA, QStringLiteral("1"), 178, 1000);                     // counts nowhere
    addCountyLine(kA, QStringLiteral("1"), 170.5, 20);                     // definite expense
    addCountyLine(kA, QStringLiteral("1"), 18, 10, QStringLiteral("10300"));
    // The name is kA with one letter more. Were names matched by their beginning, 999 would be
    // taken off kA's balance.
    addCountyLine(kA + QStringLiteral("ی"), QStringLiteral("1"), 5, 999); // another county by a letter
    addCountyLine(kQuoted, QStringLiteral("1"), 5, 40, QStringLiteral("70200"));

    struct Case {
        const char *radio; // none: no base chosen
        QString word;
        // In the order of balances(). Paid for kA is 50 + 7 + 3 + 20 + 10 = 90 in all, 50 + 20 =
        // 70 in 10200 and 10 in 10300. With the credit base that gives 1000 − 90 = 910, 300 − 70 =
        // 230 and 0 − 10 = −10, while 70200 keeps its 70 from `atbar10`. The amounts in `atbar1`
        // and `atbar6` show up in none of these columns.
        QList<qint64> a;
    };
    // A window never run before has no base chosen; then each base in turn.
    const QList<Case> cases = {{nullptr, QString(), {-90, -70, -10, 0, 0, 0, 0, 0}},
                               {"RadioButton1", QStringLiteral("اعتبار"), {910, 230, -10, 0, 0, 0, 0, 70}},
                               {"RadioButton2", QStringLiteral("تخصيص"), {510, 130, -10, 0, 0, 0, 0, 60}},
                               {"RadioButton3", QStringLiteral("دريافتي"), {310, 30, -10, 0, 0, 0, 0, 50}}};
    for (const Case &c : cases) {
        printed.clear();
        // The case without a base has to run first: once a radio button is chosen, clicking cannot
        // bring back the state with none chosen.
        if (c.radio) control<QRadioButton>(QString::fromLatin1(c.radio))->click();
        accept();
        EXPECT_EQ(balances(kA), c.a) << (c.radio ? c.radio : "no base");
        // This county has no credit row, so its balance is minus the 40 paid, whichever base is
        // chosen.
        EXPECT_EQ(balances(kQuoted), (QList<qint64>{-40, 0, 0, 0, 0, 0, 0, -40}));
        EXPECT_EQ(balances(kEmpty), (QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0}));
        ASSERT_EQ(printed.size(), 1u);
        // Every county, in table order, with zeros where it has nothing.
        EXPECT_EQ(printedColumn(QStringLiteral("Cod")), (QStringList{"3", "1", "2"}));
        EXPECT_EQ(printed.back().data.parameter(QStringLiteral("base_word")).toString(), c.word);
        const QStringList texts = printedTexts();
        // With no base chosen the word is empty and the title keeps both spaces around the gap.
        EXPECT_TRUE(texts.contains(QStringLiteral("نماينده شهرستان ها به فصل براساس مانده ") + c.word +
                                   QStringLiteral(" در كل منابع")))
            << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("شماره گزارش : 7/2")));
    }
}

TEST_F(BalanceWindow, ASourceRestrictsCreditRowsAndLinesAndNamesItselfInTheTitle) {
    addCounty(1, kA);
    addCredit(kA, QStringLiteral("47"), {{"jam_atabr", 800}, {"atbar3", 800}});
    addCredit(kA, QStringLiteral("1"), {{"jam_atabr", 5000}, {"atbar3", 5000}});
    addCountyLine(kA, QStringLiteral("47"), 5, 100, QStringLiteral("10300"));
    addCountyLine(kA, QStringLiteral("1"), 5, 1000, QStringLiteral("10300"));
    // The trailing space makes this another source: its 10000 stays out of the run for 47 but
    // counts when every source does.
    addCountyLine(kA, QStringLiteral("47 "), 5, 10000, QStringLiteral("10300"));
    addSource(1, QStringLiteral("استاني"));
    addSource(47, QStringLiteral("دو درصد"));
    registerSourceList();

    control<QRadioButton>(QStringLiteral("RadioButton1"))->click();
    EXPECT_FALSE(control<QLineEdit>(QStringLiteral("Edit17"))->isEnabled());
    control<QCheckBox>(QStringLiteral("CheckBox1"))->click();
    EXPECT_TRUE(control<QLineEdit>(QStringLiteral("Edit17"))->isEnabled());
    // F1 opens the list; the user moves to the second source and accepts.
    ui::testing::whenModalShown([](QWidget *list) {
        list->findChild<ui::DataGrid *>()->setCurrentRow(1);
        list->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    control<QPushButton>(QStringLiteral("BitBtn1"))->click();
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("Edit17"))->text(), QStringLiteral("47"));
    accept();
    // Only source 47 counts: 800 − 100 = 700 for the county and for 10300. Taking in the line of
    // "47 " would give −9300.
    EXPECT_EQ(balances(kA).mid(0, 3), (QList<qint64>{700, 0, 700}));
    EXPECT_TRUE(
        printedTexts().contains(QStringLiteral("نماينده شهرستان ها به فصل براساس مانده اعتبار در منبع دو درصد")));

    // Ticked without a code: every source counts and the title says so.
    control<QLineEdit>(QStringLiteral("Edit17"))->clear();
    printed.clear();
    accept();
    // Credit is 800 + 5000 = 5800 and paid is 100 + 1000 + 10000 = 11100, the line of "47 "
    // included.
    EXPECT_EQ(balances(kA).mid(0, 3), (QList<qint64>{5800 - 11100, 0, 5800 - 11100}));
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("نماينده شهرستان ها به فصل براساس مانده اعتبار در كل منابع")));
}

// A typed source code is read as the number it is, in any digits and with leading zeros; a code that is no whole
// number is refused before anything is read or written.
TEST_F(BalanceWindow, ATypedSourceCodeIsReadAsItsNumberOrRefused) {
    addCounty(1, kA);
    addCredit(kA, QStringLiteral("47"), {{"jam_atabr", 800}, {"atbar3", 800}});
    addCredit(kA, QStringLiteral("1"), {{"jam_atabr", 5000}, {"atbar3", 5000}});
    addCountyLine(kA, QStringLiteral("47"), 5, 100, QStringLiteral("10300"));
    addCountyLine(kA, QStringLiteral("1"), 5, 1000, QStringLiteral("10300"));
    control<QRadioButton>(QStringLiteral("RadioButton1"))->click();
    control<QCheckBox>(QStringLiteral("CheckBox1"))->click();
    const struct {
        const char *typed;
        // Source 1 gives 5000 − 1000 = 4000 and source 47 gives 800 − 100 = 700. The order
        // matters: a refused code writes nothing, so its row repeats the 700 of the run before it
        // and must not come straight after "01".
        QList<qint64> balances;
    } cases[] = {
        {"01", {4000, 0, 4000}}, {"47", {700, 0, 700}},  {"047", {700, 0, 700}},  {"۴۷", {700, 0, 700}},
        {" ٤٧ ", {700, 0, 700}}, {"47a", {700, 0, 700}}, {"۴۷٫۰", {700, 0, 700}}, {"-47", {700, 0, 700}},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        // Asks the same reader which codes are refused, so the expected print and message follow
        // its answer, and the message is answered in advance only when one is due.
        const bool refused = !readTypedCode(typed);
        printed.clear();
        messages.clear();
        if (refused) answerMessage();
        control<QLineEdit>(QStringLiteral("Edit17"))->setText(typed);
        accept();
        EXPECT_EQ(balances(kA).mid(0, 3), c.balances) << c.typed; // a refusal leaves the last run's figures
        EXPECT_EQ(printed.size(), refused ? 0u : 1u) << c.typed;
        EXPECT_EQ(messages, refused ? QStringList{QStringLiteral("جنين منبع اعتباري وجود ندارد")} : QStringList())
            << c.typed;
    }

    // In the overall mode "02" and "۲" name the national source as "2" does.
    control<QRadioButton>(QStringLiteral("RadioButton5"))->click();
    for (const char *typed : {"02", "۲"}) {
        printed.clear();
        control<QLineEdit>(QStringLiteral("Edit17"))->setText(QString::fromUtf8(typed));
        accept();
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_TRUE(printedTexts().contains(QStringLiteral("ملي ابلاغي"))) << typed;
    }
}

TEST_F(BalanceWindow, OverallModeListsGroupsWithTheirShareOfTheProvincialCredit) {
    // The county of group 2 is added first and has the lower code, so the order 1, 2 expected in
    // the print comes from the group number and not from the rows.
    const QString x = QStringLiteral("مرند"), y = QStringLiteral("جلفا"), z = QStringLiteral("بي اعتبار");
    addCounty(1, y, 2, QStringLiteral("گروه دو"));
    addCounty(2, x, 1, QStringLiteral("گروه يك"));
    addCounty(3, z, 1, QStringLiteral("گروه يك"));
    addCredit(x, QStringLiteral("1"), {{"jam_atabr", 1500}});
    addCredit(x, QStringLiteral("2"), {{"jam_atabr", 9000}}); // national credit is not the provincial credit
    addCredit(y, QStringLiteral("47"), {{"jam_atabr", 2000}});
    addCredit(y, QStringLiteral("55"), {{"jam_atabr", 500}});
    addCountyLine(x, QStringLiteral("1"), 5, 300);
    addCountyLine(x, QStringLiteral("38"), 5, 150);
    addCountyLine(x, QStringLiteral("52"), 5, 75);
    addCountyLine(x, QStringLiteral("9"), 5, 5000); // in no group
    addCountyLine(z, QStringLiteral("1"), 5, 800);  // paid without credit: left out of the print
    control<QRadioButton>(QStringLiteral("RadioButton5"))->click();
    accept();

    // In this mode the chapter columns hold other figures: 10100 the provincial credit, 20100 what
    // was paid from source 1, 30100 from source 38 and 60100 from source 52. The 5000 from source
    // 9 reaches none of them.
    EXPECT_EQ(amountFromVariant(countyValue(x, QStringLiteral("fasl_10100"))), 1500);
    EXPECT_EQ(amountFromVariant(countyValue(x, QStringLiteral("fasl_20100"))), 300);
    EXPECT_EQ(amountFromVariant(countyValue(x, QStringLiteral("fasl_30100"))), 150);
    EXPECT_EQ(amountFromVariant(countyValue(x, QStringLiteral("fasl_60100"))), 75);
    EXPECT_EQ(amountFromVariant(countyValue(z, QStringLiteral("fasl_20100"))), 800);
    // The fixture sets this field to 7, so an unchanged 7 shows the run did not write to the
    // record.
    EXPECT_EQ(amount("SELECT mojodi FROM masolin"), 7); // the share's divisor goes to the print, not the record
    ASSERT_EQ(printed.size(), 1u);
    const report::ReportData &data = printed.back().data;
    // Provincial credit is 1500 + 2000 + 500 = 4000, without the 9000 of source 2; the parameter
    // is a hundred times that.
    EXPECT_EQ(data.parameter(QStringLiteral("mojodi")).toLongLong(), 400000);
    EXPECT_EQ(printedColumn(QStringLiteral("goroh")), (QStringList{"1", "2"}));
    EXPECT_EQ(printedColumn(QStringLiteral("onvan_goroh")), (QStringList{"گروه يك", "گروه دو"}));
    // 1500 of 4000 is 37.5 and 2000 + 500 of 4000 is 62.5.
    EXPECT_EQ(printedColumn(QStringLiteral("share")), (QStringList{"37.5", "62.5"}));
    // 300 paid of 1500 credit is 20 %. Counting the 800 of the county without credit, which is
    // also in group 1, would give 73 %.
    EXPECT_EQ(printedColumn(QStringLiteral("pct_provincial")), (QStringList{"% 20", "% 0"}));
    // All three kinds of payment against the same credit: 300 + 150 + 75 = 525 of 1500 is 35 %.
    EXPECT_EQ(printedColumn(QStringLiteral("pct_total")), (QStringList{"% 35", "% 0"}));
    QStringList texts = printedTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("%37.5")));
    EXPECT_TRUE(texts.contains(QStringLiteral("نماينده شهرستان ها ")));
    EXPECT_FALSE(texts.contains(QStringLiteral("ملي ابلاغي")));

    // "2" in the source box prints the national layout with the same figures.
    control<QCheckBox>(QStringLiteral("CheckBox1"))->click();
    control<QLineEdit>(QStringLiteral("Edit17"))->setText(QStringLiteral("2"));
    accept();
    // `printed` was not cleared, so this is the second print, and back() and printedTexts() now
    // refer to it.
    ASSERT_EQ(printed.size(), 2u);
    // The 75 paid from source 52 is the national part: 75 of 1500 is 5 %.
    EXPECT_EQ(printedColumn(QStringLiteral("pct_national")), (QStringList{"% 5", "% 0"}));
    EXPECT_EQ(printed.back().data.parameter(QStringLiteral("mojodi")).toLongLong(), 400000);
    texts = printedTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("ملي ابلاغي")));
    EXPECT_FALSE(texts.contains(QStringLiteral("%37.5")));
    EXPECT_TRUE(texts.contains(QStringLiteral("% 35")));
}

TEST_F(BalanceWindow, AFailedWriteLeavesEveryCountyAsItWas) {
    addCounty(1, kA);
    addCounty(2, kEmpty);
    // Has to come before the trigger is created, which would refuse this update for the second row
    // too.
    QSqlQuery(db).exec(QStringLiteral("UPDATE shahr SET jam = 5"));
    // Only the second county's row is refused, so the first can already have been written when the
    // run fails.
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON shahr WHEN NEW.ID = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    addCountyLine(kA, QStringLiteral("1"), 5, 100);
    answerMessage();
    accept();
    EXPECT_TRUE(printed.empty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("refused")));
    // A finished run would have left −100 here; the 5 set beforehand shows that the first county's
    // write was undone along with the refused one.
    EXPECT_EQ(amountFromVariant(countyValue(kA, QStringLiteral("jam"))), 5);
}

// A county typed twice into the county table is printed once, its figures under its first row, and the window tells
// which rows it took as one before the preview.
TEST_F(BalanceWindow, ACountyHeldInTwoRowsIsPrintedOnceAndTheWindowSaysSo) {
    // The two names look alike but end in different characters, the Arabic and the Persian yeh.
    // Credit goes in under one and the payment under the other, so the right balance needs both
    // rows taken as one county.
    addCounty(1, QStringLiteral("خوي"));
    addCounty(2, QStringLiteral("خوی"));
    addCredit(QStringLiteral("خوی"), QStringLiteral("1"), {{"jam_atabr", 1000}});
    addCountyLine(QStringLiteral("خوي"), QStringLiteral("1"), 5, 300);
    QString told;
    // Copies the text while the box is open, then accepts it so that the run can go on to the
    // preview; `told` is captured by reference and must outlive the run.
    ui::testing::whenModalShown([&told](QWidget *box) {
        told = qobject_cast<QMessageBox *>(box)->text();
        qobject_cast<QMessageBox *>(box)->accept();
    });
    control<QRadioButton>(QStringLiteral("RadioButton1"))->click();
    accept();
    EXPECT_TRUE(told.contains(QStringLiteral("«خوي» (كد 1) و «خوی» (كد 2)"))) << told.toStdString();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn(QStringLiteral("Cod")), (QStringList{"1"}));
    // 1000 credit under the second spelling less 300 paid under the first, all on the first row.
    // The second row holds 0, so the county's balance is not counted twice.
    EXPECT_EQ(balances(QStringLiteral("خوي")).first(), 700);
    EXPECT_EQ(balances(QStringLiteral("خوی")).first(), 0);
}
