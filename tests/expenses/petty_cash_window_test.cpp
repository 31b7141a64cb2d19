// The petty-cash window lists one pair's lines in entry order, writes each line's amount into its heading's column
// (and zero into the others), and prints the given and settled sums with the remaining balance.
#include "balances_fixture.h"
#include "basedata/pick_lists/pick_list_registration.h"
#include "expenses/fund_request/fund_request_window.h"
#include "expenses/petty_cash/petty_cash_rules.h"
#include "expenses/petty_cash/petty_cash_window.h"
#include "expenses/prepayment_balance/prepayment_balance_texts.h"
#include "expenses/prepayment_balance/prepayment_balance_window.h"
#include "expenses/prepayment_balance/project_prepayment_balance_window.h"
#include "ui/app_style.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>

using namespace expenses_test;
using namespace vartash;

namespace {

// Opens the petty-cash window, ticks and types criteria as a user would, and accepts. The outcome
// is checked twice: in the captured report, with its columns, parameters and printed texts, and in
// the scratch columns the run leaves in the expense lines. Codes decide where an amount belongs:
// 18 is money given and 19 money settled for petty cash, while other codes serve the other pairs
// of the list.
class PettyCashWindowTest : public BalanceWindows {
protected:
    void SetUp() override {
        BalanceWindows::SetUp();
        window = std::make_unique<expenses::PettyCashWindow>(report);
        window->show();
    }
    void TearDown() override {
        window.reset();
        BalanceWindows::TearDown();
    }
    // A line entered at the given time of day.
    qint64 entered(double code, qint64 amount, const QString &time, const Values &more = {}) {
        Values values = more;
        values << qMakePair(QStringLiteral("time_sabt"), QVariant(QStringLiteral("2026-06-05T") + time));
        return line(code, amount, values);
    }
    void tick(const char *box) { child<QCheckBox>(window.get(), QString::fromLatin1(box))->setChecked(true); }
    // The text goes in as key presses, so the edit's input handling takes part, unlike with
    // setText(). The box is emptied first because a test may type into it more than once.
    void type(const char *edit, const QString &text) {
        auto *box = child<QLineEdit>(window.get(), QString::fromLatin1(edit));
        box->clear();
        ui::testing::typeText(box, text);
    }
    std::unique_ptr<expenses::PettyCashWindow> window;
};

TEST_F(PettyCashWindowTest, WithoutCriteriaListsTheYearsPettyCashLinesInEntryOrderAndWritesEveryScratchColumn) {
    insert(perYear, QStringLiteral("list_proje"),
           {{QStringLiteral("cod_proje"), QStringLiteral("P")}, {QStringLiteral("shahrstan"), QStringLiteral("سقز")}});
    // This line is stored first but entered at 10:00, after the one from 09:00, so a listing by ID
    // would give the wrong order.
    const qint64 settled = entered(19, 300, QStringLiteral("10:00:00"));
    // A stale figure of an earlier run in another column must not stay beside this run's.
    const qint64 given = entered(18, 1000, QStringLiteral("09:00:00"), {{QStringLiteral("p_p"), 777}});
    // Code 18.5 lies between the two headings. The line is listed, but its amount goes into
    // neither column, and the old 999 must be replaced by zero.
    const qint64 between = entered(18.5, 50, QStringLiteral("11:00:00"), {{QStringLiteral("t_p"), 999}});
    // Code 12 belongs to another pair; its old figure of 5 is checked at the end to show that the
    // run left the line alone.
    const qint64 prepayment = entered(12, 5000, QStringLiteral("08:00:00"), {{QStringLiteral("a_h"), 5}});
    // Project Q has no row in the project list, so the line is listed with an empty town and still
    // counts as settled.
    const qint64 elsewhere =
        entered(19, 200, QStringLiteral("12:00:00"), {{QStringLiteral("proje"), QStringLiteral("Q")}});

    accept(*window);

    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn(QStringLiteral("ID")), (QStringList{QString::number(given), QString::number(settled),
                                                                QString::number(between), QString::number(elsewhere)}));
    EXPECT_EQ(printedColumn(QStringLiteral("t_p")), (QStringList{"1000", "0", "0", "0"}));
    EXPECT_EQ(printedColumn(QStringLiteral("p_p")), (QStringList{"0", "300", "0", "200"}));
    EXPECT_EQ(printedColumn(QStringLiteral("t")), (QStringList{"سقز", "سقز", "سقز", ""}));
    // Given is 1000 and settled is 300 + 200; the 50 of code 18.5 enters neither sum.
    EXPECT_EQ(parameter(QStringLiteral("remaining")).toLongLong(), 1000 - 500);

    // The columns are also read from the table, because the run writes them there as well as into
    // the report. The amount stands under the heading of its code, and the remaining scratch
    // columns are set to zero, including those of the other pairs.
    for (const auto &[id, tp, pp] : {std::tuple{given, 1000, 0}, {settled, 0, 300}, {between, 0, 0}}) {
        EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "t_p", id).toLongLong(), tp) << id;
        EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "p_p", id).toLongLong(), pp) << id;
        for (const char *other : {"a_h", "h_g", "atbar_ablag", "atbar"})
            EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", other, id).toString(), QStringLiteral("0")) << other;
    }
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "t", given).toString(), QStringLiteral("سقز"));
    // A line of another pair is neither listed nor touched.
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "a_h", prepayment).toLongLong(), 5);

    const QStringList texts = printedTexts();
    for (const QString &expected :
         {QStringLiteral("تنخواه واگذاري و تسويه تنخواه"), QStringLiteral(": مانده تنخواه "), QStringLiteral("500"),
          QStringLiteral("1,000"), QStringLiteral("شماره گزارش : 9/1"), QStringLiteral("سقز")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("stale")));
}

TEST_F(PettyCashWindowTest, CriteriaNarrowTheLinesLiterallyAndNameTheScope) {
    insert(perYear, QStringLiteral("list_proje"), {{QStringLiteral("cod_proje"), QStringLiteral("P")}});
    // The plan 5'% holds a quote, which would end an SQL string put together by hand, and a
    // percent sign, which LIKE would take as a wildcard. The line of plan 5'x is there to be
    // caught by such a pattern.
    const qint64 early = line(
        18, 100,
        {{QStringLiteral("barname"), QStringLiteral("5'%")}, {QStringLiteral("tarikh"), QStringLiteral("05/01/10")}});
    const qint64 late = line(
        18, 200,
        {{QStringLiteral("barname"), QStringLiteral("5'%")}, {QStringLiteral("tarikh"), QStringLiteral("05/04/01")}});
    line(18, 400,
         {{QStringLiteral("barname"), QStringLiteral("5'x")}, {QStringLiteral("tarikh"), QStringLiteral("05/04/01")}});
    // Same plan but source 2: left out while the source is ticked and listed once it is unticked.
    const qint64 other = line(18, 800,
                              {{QStringLiteral("barname"), QStringLiteral("5'%")},
                               {QStringLiteral("manb"), QStringLiteral("2")},
                               {QStringLiteral("tarikh"), QStringLiteral("05/05/01")}});

    tick("CheckBox1");
    type("Edit8", QStringLiteral("۰۱")); // source 1, typed with a leading zero in Persian digits
    type("Edit9", QStringLiteral("ملي"));
    tick("CheckBox2");
    type("Edit14", QStringLiteral("5'%"));
    accept(*window);
    ASSERT_EQ(printed.size(), 1u);
    // Of the four lines, 5'x fails on the plan and the last on the source. That leaves the two of
    // source 1, which also shows that "۰۱" was read as 1.
    EXPECT_EQ(printedColumn(QStringLiteral("ID")), (QStringList{QString::number(early), QString::number(late)}));
    EXPECT_EQ(parameter(QStringLiteral("t3")).toString(), QStringLiteral(" در منبع ملي در طرح 5'%"));

    // A from-date alone leaves the range open upwards; unticking the dates keeps them in force.
    tick("CheckBox4");
    type("Edit3", QStringLiteral("05/02/01"));
    child<QCheckBox>(window.get(), QStringLiteral("CheckBox4"))->setChecked(false);
    accept(*window);
    EXPECT_EQ(printedColumn(QStringLiteral("ID")), (QStringList{QString::number(late)}));

    // Unticking the source empties its boxes, and the scope names the plan alone.
    child<QCheckBox>(window.get(), QStringLiteral("CheckBox1"))->setChecked(false);
    EXPECT_TRUE(child<QLineEdit>(window.get(), QStringLiteral("Edit8"))->text().isEmpty());
    accept(*window);
    // The from-date 05/02/01 still applies, so the line of 05/01/10 stays out although its plan
    // matches. The line of source 2 comes in.
    EXPECT_EQ(printedColumn(QStringLiteral("ID")), (QStringList{QString::number(late), QString::number(other)}));
    EXPECT_EQ(parameter(QStringLiteral("t3")).toString(), QStringLiteral(" در طرح 5'%"));
}

TEST_F(PettyCashWindowTest, TypedDatesAreReadByTheDateRuleOrRefusedBeforeAnythingRuns) {
    // One line lies before the range and one after it, so the middle line stands alone only if
    // both typed ends were understood.
    line(18, 100, {{QStringLiteral("tarikh"), QStringLiteral("05/01/10")}});
    const qint64 late = line(18, 200, {{QStringLiteral("tarikh"), QStringLiteral("05/04/01")}});
    line(18, 300, {{QStringLiteral("tarikh"), QStringLiteral("05/09/01")}});
    tick("CheckBox4");
    struct Case {
        QString from, to;
    };
    // Persian and Arabic-Indic digits and four-digit years read as the dates they are.
    for (const Case &c : {Case{QStringLiteral("05/02/01"), QStringLiteral("05/05/01")},
                          Case{QStringLiteral("۰۵/۰۲/۰۱"), QStringLiteral("۱۴۰۵/۰۵/۰۱")},
                          Case{QStringLiteral("٠٥/٠٢/٠١"), QStringLiteral("1405/05/01")}}) {
        printed.clear();
        type("Edit3", c.from);
        type("Edit5", c.to);
        accept(*window);
        ASSERT_EQ(printed.size(), 1u) << c.from.toStdString();
        EXPECT_EQ(printedColumn(QStringLiteral("ID")), QStringList{QString::number(late)}) << c.from.toStdString();
        // Whatever way the from-date was typed, the report shows the same printed form, so the
        // typed text is not simply passed through.
        EXPECT_EQ(parameter(QStringLiteral("t")).toString(), ui::printedDate(QStringLiteral("05/02/01")));
    }
    // An impossible date is refused with the check's message, its text kept, and nothing is computed.
    printed.clear();
    type("Edit3", QStringLiteral("05/13/40"));
    answerMessage();
    accept(*window);
    EXPECT_TRUE(printed.empty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages.first().isEmpty());
    // The refused text stays in the box, where the user can correct it.
    EXPECT_EQ(child<QLineEdit>(window.get(), QStringLiteral("Edit3"))->text(), QStringLiteral("05/13/40"));
}

TEST_F(PettyCashWindowTest, EachPairHoweverTypedPrintsItsOwnTemplateAndAnUnknownPairNothing) {
    line(12, 1000);
    line(13, 400);
    line(14, 70);
    auto *pair = child<QComboBox>(window.get(), QStringLiteral("ComboBox1"));

    // The second pair is prepayments, codes 12 and 13: 1000 given less 400 settled leaves 600. The
    // line with code 14 is not part of it.
    pair->setCurrentIndex(1);
    accept(*window);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn(QStringLiteral("a_h")), (QStringList{"1000", "0"}));
    EXPECT_EQ(parameter(QStringLiteral("remaining")).toLongLong(), 600);
    EXPECT_TRUE(printedTexts().contains(QStringLiteral(": مانده پيش پرداخت")));

    // The third pair takes the line with code 14, and its 70 lands in a different column,
    // atbar_ablag.
    pair->setCurrentIndex(2);
    accept(*window);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printedColumn(QStringLiteral("atbar_ablag")), (QStringList{"70"}));
    EXPECT_TRUE(printedTexts().contains(QStringLiteral(": مانده علي الحساب")));

    // This is just the first word of a pair. It is not completed to the nearest match, and the
    // number of reports stays at two.
    pair->setEditText(QStringLiteral("تنخواه"));
    accept(*window);
    EXPECT_EQ(printed.size(), 2u);

    // The pair typed on a Persian keyboard is the pair of the list.
    pair->setEditText(QStringLiteral("علی\u200cالحساب و تسویه"));
    accept(*window);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printedColumn(QStringLiteral("atbar_ablag")), (QStringList{"70"}));
}

TEST_F(PettyCashWindowTest, EveryPageButTheLastEndsWithItsOwnSums) {
    // One transaction around the 80 inserts spares a commit after each of them.
    perYear.transaction();
    // Codes 18 and 19 alternate, giving 40 lines of 10 on either side and so 400 for both totals.
    for (int i = 0; i < 80; ++i) line(i % 2 ? 19 : 18, 10);
    perYear.commit();
    accept(*window);
    ASSERT_EQ(printed.size(), 1u);
    // The pages are laid out again from the captured template and data, because the test needs to
    // know which text stands on which page.
    const report::ReportDocument document = report::layoutReport(printed.back().reportTemplate, printed.back().data);
    ASSERT_GE(document.pages.size(), 2);
    int listed = 0;
    for (int p = 0; p < document.pages.size(); ++p) {
        QStringList texts;
        for (const report::PageElement &e : document.pages[p].elements) texts << e.text;
        // The line numbers printed on the page tell how many lines it holds; each settles or hands out 10.
        int onPage = 0;
        // A text counts when it is exactly the next line number expected: after 24 lines that is
        // "25". The expected number moves on with each match, so the same number is not counted
        // twice.
        for (const QString &t : texts)
            if (t.toInt() > listed && t.toInt() <= 80 && t == QString::number(listed + onPage + 1)) ++onPage;
        listed += onPage;
        if (p + 1 < document.pages.size()) {
            // Given and settled lines alternate, so a page of 30 lines holds 15 of either and sums
            // to 150. With an odd count, such as 31, the division drops the extra line, and the
            // expected 150 is the smaller of the two sums.
            EXPECT_TRUE(texts.contains(QString::number(onPage / 2 * 10))) << "page " << p + 1;
        }
    }
    // If line numbers were skipped or missed, the page sums expected above would rest on wrong
    // counts, so the total is checked too.
    EXPECT_EQ(listed, 80);
    // The totals of the whole report, 40 lines of 10, appear as well.
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("400")));
}

TEST(PettyCashScope, NamesEachGivenCriterionInOrder) {
    struct Case {
        QString title, plan, project, scope;
    };
    // A given criterion adds its own phrase with a leading space, in the order source, plan,
    // project. An empty one adds nothing, not even a space, so three empty criteria give an empty
    // scope.
    const QList<Case> cases = {
        {"ملي", "", "", " در منبع ملي"},          {"", "5", "", " در طرح 5"},
        {"", "", "12", " در پروژه 12"},           {"ملي", "5", "12", " در منبع ملي در طرح 5 در پروژه 12"},
        {"", "5", "12", " در طرح 5 در پروژه 12"}, {"", "", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expenses::PettyCashRules::scopeText(c.title, c.plan, c.project), c.scope) << c.scope.toStdString();
}

} // namespace

namespace {

// The pick buttons of the balance windows hand their boxes to the shared lists, which fill them by their names.
class BalancePickLists : public BalanceWindows {
protected:
    void SetUp() override {
        BalanceWindows::SetUp();
        // The plan table is not among those the base fixture opens, so it is created before a row
        // goes in. If that fails, the assertion ends SetUp and GoogleTest does not run the test
        // body.
        ASSERT_TRUE(vartash::testing::createTables(perYear, {QStringLiteral("Tarh")}).isEmpty());
        insert(perYear, QStringLiteral("Tarh"), {{QStringLiteral("tarh"), QStringLiteral("T9")}});
        insert(perYear, QStringLiteral("Manb"),
               {{QStringLiteral("Cod"), 7}, {QStringLiteral("Manb"), QStringLiteral("ملي")}});
        ui::WindowContext lists = frame::makeWindowContext(session, clock);
        // The pick lists ask for a database by role and name; both are ignored here, and they read
        // the per-year database of the test. The override is set before the lists are registered
        // with this context.
        lists.databaseOverride = [this](db::DatabaseRole, const QString &) { return perYear; };
        basedata::registerPickLists(*registry, lists);
    }
    // Clicks a pick button and accepts the list's first row.
    void pick(QWidget *window, const char *button) {
        // The reaction is arranged before the button is clicked, because the click does not return
        // until the modal list has closed. Without it the test would hang there.
        ui::testing::whenModalShown([](QWidget *list) {
            if (auto *accept = list->findChild<QPushButton *>(QStringLiteral("BitBtn1"))) accept->click();
        });
        child<QPushButton>(window, QString::fromLatin1(button))->click();
    }
    QString text(QWidget *window, const char *edit) {
        return child<QLineEdit>(window, QString::fromLatin1(edit))->text();
    }
};

TEST_F(BalancePickLists, FillTheBoxesOfEachWindow) {
    expenses::PettyCashWindow pettyCash(report);
    pettyCash.show();
    child<QCheckBox>(&pettyCash, QStringLiteral("CheckBox1"))->setChecked(true);
    // One accepted row fills two boxes, the code and the title of the source.
    pick(&pettyCash, "CheckBox1Pick");
    EXPECT_EQ(text(&pettyCash, "Edit8"), QStringLiteral("7"));
    EXPECT_EQ(text(&pettyCash, "Edit9"), QStringLiteral("ملي"));

    expenses::PrepaymentBalanceWindow prepayment(report, expenses);
    prepayment.show();
    child<QCheckBox>(&prepayment, QStringLiteral("CheckBox2"))->setChecked(true);
    pick(&prepayment, "CheckBox2Pick");
    EXPECT_EQ(text(&prepayment, "Edit3"), QStringLiteral("T9"));

    expenses::FundRequestWindow request(report, expenses);
    request.show();
    pick(&request, "BitBtn12");
    EXPECT_EQ(text(&request, "Edit1"), QStringLiteral("7"));
    EXPECT_EQ(text(&request, "DBEdit9"), QStringLiteral("ملي"));

    // The balance by project is found through the registry, as the source list finds it.
    QWidget *byProject = registry->window(ui::WindowId::ProjectPrepaymentBalance);
    // A fatal check, since the window is used through this pointer right after.
    ASSERT_NE(byProject, nullptr);
    byProject->show();
    pick(byProject, "BitBtn12");
    EXPECT_EQ(text(byProject, "Edit1"), QStringLiteral("7"));
    EXPECT_EQ(text(byProject, "Edit2"), QStringLiteral("ملي"));
}

// No balance by project is computed: accepting a source says so and prints nothing; without a source it waits.
TEST_F(BalanceWindows, TheBalanceByProjectSaysItComputesNothing) {
    expenses::ProjectPrepaymentBalanceWindow window(report);
    window.show();
    accept(window);
    EXPECT_TRUE(messages.isEmpty());
    child<QLineEdit>(&window, QStringLiteral("Edit1"))->setText(QStringLiteral("7"));
    // The answer is arranged after the first accept on purpose: without a source no message is
    // expected, and the list of messages was checked to be empty.
    answerMessage();
    accept(window);
    EXPECT_EQ(messages, QStringList{expenses::texts::kProjectPrepaymentNotComputed});
    EXPECT_TRUE(printed.empty());
}

} // namespace

namespace {

TEST_F(BalancePickLists, Screenshot) {
    const QString folder = qEnvironmentVariable("VARTASH_SCREENSHOT");
    // The pictures are taken on request; without a folder in the environment the test is reported
    // as skipped, not as failed.
    if (folder.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT to a folder to take them";
    ui::applyApplicationStyle(*qApp);
    expenses::PettyCashWindow pettyCash(report);
    expenses::PrepaymentBalanceWindow prepayment(report, expenses);
    expenses::FundRequestWindow request(report, expenses);
    for (QWidget *w : std::initializer_list<QWidget *>{&pettyCash, &prepayment, &request}) {
        w->show();
        // The short wait runs the event loop, so the window can be laid out and painted before it
        // is grabbed. The file is named after the window's object name.
        QTest::qWait(50);
        EXPECT_TRUE(w->grab().save(folder + u'/' + w->objectName() + QStringLiteral(".png")));
    }
}

} // namespace

namespace {
// Fits into a signed 64-bit number once, but not when added to itself: the limit is about 9.22 *
// 10^18.
constexpr qint64 kFive = 5'000'000'000'000'000'000;
}

// A given, settled or remaining sum past 64 bits stops the run with a message naming it: nothing is printed and
// no scratch column is written.
TEST_F(PettyCashWindowTest, ASumPastTheRangeIsRefusedAndNothingWritten) {
    const struct {
        qint64 first, second; // code 18, code 19
        QString named;
    } cases[] = {
        {kFive, 0, QStringLiteral("جمع واگذاري")},
        {kFive, -kFive, QStringLiteral("مانده تنخواه")},
    };
    for (const auto &c : cases) {
        QSqlQuery(perYear).exec(QStringLiteral("DELETE FROM zir_form_sabt_hazina"));
        // The 7 marks the scratch column as untouched: the run would replace it with the amount if
        // it wrote anything.
        const qint64 given = line(18, c.first, {{QStringLiteral("t_p"), 7}});
        // Adds the second large amount in the first case and 0 in the second, where the given sum
        // has to stay within range for the balance to be the figure that fails.
        line(18, c.second ? 0 : kFive);
        const qint64 settled = line(19, c.second, {{QStringLiteral("p_p"), 7}});
        printed.clear();
        messages.clear();
        answerMessage();
        accept(*window);
        EXPECT_TRUE(printed.empty());
        ASSERT_EQ(messages.size(), 1);
        // The message must name the failing figure and show the true amount, 10^19 with
        // separators, of which "10,000,000" is the beginning.
        EXPECT_TRUE(messages.first().contains(c.named) && messages.first().contains(QStringLiteral("10,000,000")))
            << messages.first().toStdString();
        EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "t_p", given).toLongLong(), 7);
        EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "p_p", settled).toLongLong(), 7);
    }
}
