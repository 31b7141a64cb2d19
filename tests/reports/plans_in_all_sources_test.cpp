// The plans in all sources: source "2" left out, the three prints, dates and the reference.
#include "reports/absorption/plans_in_all_sources_rules.h"
#include "reports/absorption/plans_in_all_sources_window.h"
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

// Checks the report that computes what was paid for each plan and source, stores it in
// sabt_takhsis and prints it in one of three layouts. Most tests fill plan rows and expense lines,
// run the window through the shared helper, then compare the stored columns with the captured
// prints. One test calls the rules directly and compares them with an independent reference sum.
// Prints pile up in the fixture across runs, so tests that run twice look at the last one.
class PlansInAllSources : public ReportsDatabase {
protected:
    void runWindow(const QString &radio, bool tick = false, const QString &from = {}, const QString &to = {}) {
        PlansInAllSourcesWindow window(context);
        window.show();
        window.findChild<QRadioButton *>(radio)->click();
        auto *box = window.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
        // A click toggles the box, so it is clicked only when its state differs from the one
        // wanted; this holds whatever state the window opens with.
        if (box->isChecked() != tick) box->click();
        window.findChild<QLineEdit *>(QStringLiteral("Edit7"))->setText(from);
        window.findChild<QLineEdit *>(QStringLiteral("Edit8"))->setText(to);
        window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
        ASSERT_TRUE(waitIdle(window));
    }
};

} // namespace

TEST_F(PlansInAllSources, SourceTwoIsNeverComputedAndTheProvincialPrintHasItsTenSources) {
    const QStringList sources = {"1", "2", "47", "53", "55", "56", "58", "62", "64", "65", "66", "90", "20"};
    // Each source gets a plan of its own with one line of 5, so a printed row stands for exactly
    // one source.
    for (const QString &source : sources) {
        addPlanRow(QStringLiteral("P") + source, source, 10, 10, 10);
        addLine(QStringLiteral("P") + source, source, 18, 5);
    }
    runWindow(QStringLiteral("RadioButton3"));
    ASSERT_EQ(printed.size(), 1u);
    QStringList provincial = printedColumn(QStringLiteral("cod_manb"));
    // Both lists are sorted as text because only the set of sources matters here, not the order of
    // the print.
    provincial.sort();
    QStringList expected = PlansInAllSourcesRules::provincialSources();
    expected.sort();
    EXPECT_EQ(provincial, expected);
    EXPECT_EQ(printed[0].data.parameter(QStringLiteral("heading")).toString(), texts::kHeadingProvincial);
    // NULL, not 0, shows that the row of source 2 was skipped by the computation and not merely
    // hidden from the print, although it has a line of 5 like the others.
    EXPECT_TRUE(value("SELECT jam_pardakht FROM sabt_takhsis WHERE cod_manb = '2'").isNull());
    EXPECT_EQ(amount("SELECT jam_pardakht FROM sabt_takhsis WHERE cod_manb = '90'"), 5);

    for (const QString &radio : {QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2")}) {
        runWindow(radio);
        EXPECT_FALSE(printedColumn(QStringLiteral("cod_manb")).contains(QStringLiteral("2")));
        // 13 sources less source 2 leave 12 rows in either layout.
        EXPECT_EQ(printedColumn(QStringLiteral("cod_manb")).size(), sources.size() - 1);
    }
    // The last print is the one of RadioButton2, the second pass of the loop.
    EXPECT_EQ(printed.back().data.parameter(QStringLiteral("heading")).toString(), texts::kHeadingAllSources);
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("plans_in_all_sources_by_plan"));
}

TEST_F(PlansInAllSources, ByPlanSumsEachPlanOverItsSources) {
    addPlanRow(QStringLiteral("12ض34"), QStringLiteral("1"), 100, 50, 40);
    addPlanRow(QStringLiteral("12ض34"), QStringLiteral("47"), 200, 60, 30);
    // The sevens keep this plan's figures apart from those looked for in the other plan's footer.
    addPlanRow(QStringLiteral("2000"), QStringLiteral("1"), 7, 7, 7);
    addLine(QStringLiteral("12ض34"), QStringLiteral("1"), 14, 11);
    // The line under 15 counts against the one under 14: 11 - 1 = 10 on account, summed over both
    // sources of the plan.
    addLine(QStringLiteral("12ض34"), QStringLiteral("47"), 15, 1);
    runWindow(QStringLiteral("RadioButton2"));
    ASSERT_EQ(printed.size(), 1u);
    const report::ReportDocument document = report::layoutReport(printed[0].reportTemplate, printed[0].data);
    QStringList footers;
    // Footers are gathered in the order they were laid out, so index 0 belongs to the first plan
    // printed.
    for (const report::PageElement &e : document.pages[0].elements)
        if (e.band == report::BandKind::GroupFooter) footers << e.text;
    // Plan 2000 first by its sort key; 12ض34 with credit 300, received 70, on-account 10, remainder 60.
    EXPECT_EQ(footers.indexOf(QStringLiteral("2000")), 0) << footers.join(u'|').toStdString();
    // The sums are 100 + 200 = 300, 50 + 60 = 110 and 40 + 30 = 70; the remainder is 70 - 10 = 60.
    for (const QString &figure : QStringList{"300", "110", "70", "10", "60"})
        EXPECT_TRUE(footers.contains(figure)) << figure.toStdString() << ": " << footers.join(u'|').toStdString();
}

TEST_F(PlansInAllSources, SeededLinesMatchTheReferenceWithTheDateWindowOnAndOff) {
    for (const QString &source : QStringList{"1", "2", "47", "9"})
        for (const QString &plan : QStringList{"1", "2", "3", "طرح ي"}) addPlanRow(plan, source, 10);
    // The lines include a source "9 " with a trailing blank that no plan row has, while the fourth
    // plan gets no lines, so its paid amounts must come out as zero.
    seedLines(*this, {"1", "2", "3"}, {"1", "2", "47", "9", "9 "}, 1500, 3);
    // Both passes work on the same database, so the second also shows that stored totals from the
    // run without dates are replaced.
    for (const ui::ReportDates &dates : {ui::ReportDates{}, ui::ReportDates{true, "05/02/10", "05/07/01"}}) {
        QString error;
        const auto rows = PlansInAllSourcesRules::run(db, dates, {}, &error);
        ASSERT_TRUE(rows) << error.toStdString();
        // 4 sources by 4 plans make 16 rows; the 4 of source 2 are left out.
        EXPECT_EQ(rows->size(), 12);
        for (const PlanRowFigures &row : *rows) {
            const PaidAmounts expected = referencePaid(
                db,
                [&row](const QSqlQuery &q) {
                    // Compared in C++ as exact strings, so "9 " does not count for "9" whatever
                    // the database's own comparison does with trailing blanks.
                    return q.value(0).toString() == row.barname && q.value(1).toString() == row.codManb;
                },
                PaidVariant::A | PaidVariant::B, dates);
            EXPECT_EQ(row.paid, expected) << row.barname.toStdString() << "/" << row.codManb.toStdString();
            // The returned figures and the stored column are checked separately, since a run could
            // compute rightly and still write to the wrong row.
            EXPECT_EQ(amount(QStringLiteral("SELECT jam_pardakht FROM sabt_takhsis WHERE ID = %1").arg(row.id)),
                      expected.jam_pardakht());
        }
    }
}

TEST_F(PlansInAllSources, UntickedDatesStillPrintWithTheirCentury) {
    addPlanRow(QStringLiteral("1"), QStringLiteral("1"), 10);
    // The line is dated after the window's end of 05/02/01, so it counts only while the dates are
    // unticked: 5 in the first run, 0 in the second.
    addLine(QStringLiteral("1"), QStringLiteral("1"), 18, 5, QStringLiteral("05/12/01"));
    runWindow(QStringLiteral("RadioButton1"), false, QStringLiteral("05/01/01"), QStringLiteral("05/02/01"));
    EXPECT_EQ(amount("SELECT jam_pardakht FROM sabt_takhsis"), 5);
    EXPECT_EQ(printed.back().data.dataset(QStringLiteral("masolin"))->value(0, QStringLiteral("t")).toString(),
              QStringLiteral("1405/01/01"));
    runWindow(QStringLiteral("RadioButton1"), true, QStringLiteral("05/01/01"), QStringLiteral("05/02/01"));
    EXPECT_EQ(amount("SELECT jam_pardakht FROM sabt_takhsis"), 0);
}

// The window names its refused rows in the order of the print chosen, and shows no print: by plan, the plans by sort
// key ("2ض10" before "1ض30"); by source, the sources as the print orders their codes ("12" before "5").
TEST_F(PlansInAllSources, TheWindowRefusesNamingTheRowsInTheOrderOfTheChosenPrint) {
    for (const char *plan : {"1ض30", "2ض10"})
        for (const char *source : {"5", "12"}) {
            // The rows go in as plan 1ض30 then 2ض10, each with source 5 then 12. Neither expected
            // order below equals this one, so naming rows in insertion order would fail both
            // cases.
            addPlanRow(QString::fromUtf8(plan), QString::fromLatin1(source), 1);
            for (int i = 0; i < 2; ++i)
                addLine(QString::fromUtf8(plan), QString::fromLatin1(source), 18, kHalfPastColumn);
        }
    // Builds the words by which the message names a row, plan first and then source; they must
    // match the window's text exactly.
    const auto key = [](const char *plan, const char *source) {
        return QStringLiteral("شماره طرح «%1» منبع «منبع %2»")
            .arg(QString::fromUtf8(plan), QString::fromLatin1(source));
    };
    const struct {
        const char *radio;
        QStringList keys;
    } cases[] = {
        {"RadioButton2", {key("2ض10", "5"), key("2ض10", "12"), key("1ض30", "5"), key("1ض30", "12")}},
        {"RadioButton1", {key("1ض30", "12"), key("2ض10", "12"), key("1ض30", "5"), key("2ض10", "5")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.radio);
        messages.clear();
        // The answer is set up before the run because the message appears while the helper is
        // still inside it.
        answerMessage();
        runWindow(QString::fromLatin1(c.radio));
        ASSERT_EQ(messages.size(), 1);
        expectNamedInOrder(messages[0], c.keys);
        EXPECT_TRUE(printed.empty());
        // A refused run must leave the table as it was, so the column is still NULL.
        EXPECT_TRUE(value("SELECT t_p FROM sabt_takhsis").isNull());
    }
}
