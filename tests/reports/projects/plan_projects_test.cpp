// The projects of one plan: the six templates, source mode, order, grouping, the source line and bound keys.
#include "projects_fixture.h"
#include "reports/absorption/absorption_texts.h"
#include "reports/projects/plan_projects_window.h"
#include "reports/projects/project_reports.h"
#include "reports/projects/project_texts.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// The tests reuse one window for several runs, so the chosen options, the source mode and the
// source line carry over from run to run; several tests depend on exactly that.
class PlanProjects : public ProjectReports {
protected:
    // Options are clicked first, because Return in the plan box starts the report with whatever is
    // chosen at that moment.
    void run(PlanProjectsWindow &window, const QString &plan, const QStringList &clicks = {}) {
        for (const QString &name : clicks) window.findChild<QAbstractButton *>(name)->click();
        type(window, "Edit1", plan);
        QTest::keyClick(child<QLineEdit>(window, "Edit1"), Qt::Key_Return);
    }
    void sourceMode(PlanProjectsWindow &window, const QString &code, const QString &title) {
        auto *box = child<QCheckBox>(window, "CheckBox1");
        // A click toggles the box, so it is clicked only when unticked; a second call would
        // otherwise leave source mode. It has to come before the typing, since the code box is
        // disabled outside this mode.
        if (!box->isChecked()) box->click();
        type(window, "Edit2", code);
        type(window, "Edit6", title);
    }
};

} // namespace

TEST_F(PlanProjects, LayoutAndBasisPickEachOfTheSixTemplates) {
    addPlan(QStringLiteral("1"));
    // RadioButton6 picks the grouped layout, while 4 and 5 share the ungrouped templates.
    // RadioButton1, 2 and 3 pick received, credit and allocation.
    const QList<std::tuple<const char *, const char *, QString>> cases = {
        {"RadioButton4", "RadioButton1", "plan_projects_received"},
        {"RadioButton5", "RadioButton2", "plan_projects_credit"},
        {"RadioButton4", "RadioButton3", "plan_projects_allocation"},
        {"RadioButton6", "RadioButton3", "plan_projects_grouped_allocation"},
        {"RadioButton6", "RadioButton2", "plan_projects_grouped_credit"},
        {"RadioButton6", "RadioButton1", "plan_projects_grouped_received"}};
    PlanProjectsWindow window(context);
    window.show();
    run(window, QStringLiteral("1"));
    // The run before any click corresponds to RadioButton6 with RadioButton2.
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("plan_projects_grouped_credit")) << "the defaults";
    for (const auto &[layout, basis, name] : cases) {
        run(window, QStringLiteral("1"), {layout, basis});
        EXPECT_EQ(printed.back().reportTemplate.name, name);
    }
    // One print per case, plus the one made with the defaults.
    EXPECT_EQ(printed.size(), cases.size() + 1);
}

TEST_F(PlanProjects, SourceModeDropsOtherSourcesAndSetsTheTitleAndSourceLine) {
    addPlan(QStringLiteral("1"));
    const qint64 inTwo = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"));
    // Same plan and project under source 7, so the source alone decides whether this row takes
    // part.
    const qint64 inSeven = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("7"));
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 18, 5);
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("7"), 18, 6);
    PlanProjectsWindow window(context);
    window.show();
    EXPECT_FALSE(child<QLineEdit>(window, "Edit2")->isEnabled());
    sourceMode(window, QStringLiteral("2"), QStringLiteral("استاني"));
    run(window, QStringLiteral("1"));
    EXPECT_EQ(storedAmount(inTwo, QStringLiteral("t_p")), 5);
    // NULL, not 0: in source mode the rows of other sources are left out of the writing as well as
    // the print.
    EXPECT_TRUE(stored(inSeven, QStringLiteral("t_p")).isNull());
    EXPECT_EQ(printedColumn(QStringLiteral("cod_manb")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(parameter(QStringLiteral("heading")), texts::kPlanProjectsInSourceTitle + QStringLiteral("استاني"));
    EXPECT_EQ(parameter(QStringLiteral("source_line")), texts::kSourceLinePrefix + QStringLiteral("استاني"));
    EXPECT_EQ(child<QLineEdit>(window, "DBEdit9")->text(), QStringLiteral("طرح 1"));

    // An empty title keeps the line as it was; leaving source mode empties it.
    type(window, "Edit6", QString());
    run(window, QStringLiteral("1"));
    EXPECT_EQ(parameter(QStringLiteral("source_line")), texts::kSourceLinePrefix + QStringLiteral("استاني"));
    child<QCheckBox>(window, "CheckBox1")->click();
    run(window, QStringLiteral("1"));
    EXPECT_EQ(parameter(QStringLiteral("source_line")), QString());
    EXPECT_EQ(parameter(QStringLiteral("heading")), texts::kPlanProjectsTitle);
    // With source mode off, the row of source 7 is computed too and gets its 6.
    EXPECT_EQ(storedAmount(inSeven, QStringLiteral("t_p")), 6);

    // Source mode without a code is refused before anything is written.
    const int before = int(printed.size());
    // The runs above have filled t_p, so it is emptied to make a write by the refused run visible.
    db.exec(QStringLiteral("UPDATE atbar_ablagi SET t_p = NULL"));
    sourceMode(window, QString(), QStringLiteral("استاني"));
    answerMessage();
    run(window, QStringLiteral("1"));
    // The list holds this one prompt, so the successful runs before it raised no message.
    EXPECT_EQ(messages, QStringList{texts::kSourcePrompt});
    EXPECT_EQ(int(printed.size()), before);
    EXPECT_TRUE(stored(inTwo, QStringLiteral("t_p")).isNull());
}

// A source code typed with leading zeros, in Persian digits or with a blank chooses the source it reads as; a code
// that is no whole number is refused before anything is written.
TEST_F(PlanProjects, TheSourceCodeIsReadAsTheCodeItIs) {
    addPlan(QStringLiteral("1"));
    const qint64 inOne = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("1"));
    // Code 10 begins with 1 and would be caught if the source were matched by its beginning.
    const qint64 inTen = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("10"));
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("1"), 18, 5);
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("10"), 18, 6);
    PlanProjectsWindow window(context);
    window.show();
    for (const QString &typed : {QStringLiteral("01"), QStringLiteral("۰۱"), QStringLiteral("۱"), QStringLiteral("1 "),
                                 QStringLiteral("001")}) {
        SCOPED_TRACE(typed.toStdString());
        // Without this, the 5 stored for one spelling would also satisfy the check for the next.
        db.exec(QStringLiteral("UPDATE atbar_ablagi SET t_p = NULL"));
        sourceMode(window, typed, QStringLiteral("استاني"));
        run(window, QStringLiteral("1"));
        EXPECT_EQ(storedAmount(inOne, QStringLiteral("t_p")), 5);
        // Still NULL after the reset, so source 10 was not written for this spelling.
        EXPECT_TRUE(stored(inTen, QStringLiteral("t_p")).isNull());
        EXPECT_EQ(printedColumn(QStringLiteral("cod_manb")), QStringList{QStringLiteral("1")});
    }
    const int before = int(printed.size());
    db.exec(QStringLiteral("UPDATE atbar_ablagi SET t_p = NULL"));
    // The leading 1 must not be taken as the code and the rest ignored: that would print source 1.
    sourceMode(window, QStringLiteral("1a"), QStringLiteral("استاني"));
    answerMessage();
    run(window, QStringLiteral("1"));
    EXPECT_EQ(messages, QStringList{texts::kUnknownSource});
    EXPECT_EQ(int(printed.size()), before);
    EXPECT_TRUE(stored(inOne, QStringLiteral("t_p")).isNull());
    // The refused code stays in the box as it was typed.
    EXPECT_EQ(child<QLineEdit>(window, "Edit2")->text(), QStringLiteral("1a"));
}

// The plan key typed on the Persian layout, in Persian or Arabic-Indic digits, prints the plan its Latin digits print.
TEST_F(PlanProjects, APlanTypedInPersianOrArabicIndicDigitsPrintsWhatItsLatinDigitsPrint) {
    addPlan(QStringLiteral("30508072"));
    addRow(QStringLiteral("30508072"), QStringLiteral("P1"), QStringLiteral("2"));
    // This plan number is the other one without its last digit; P2 would join the print if plans
    // were matched loosely.
    addRow(QStringLiteral("3050807"), QStringLiteral("P2"), QStringLiteral("2"));
    PlanProjectsWindow window(context);
    window.show();
    run(window, QStringLiteral("30508072"));
    ASSERT_EQ(printed.size(), 1u);
    const QStringList projects = printedColumn(QStringLiteral("proje"));
    ASSERT_EQ(projects, QStringList{QStringLiteral("P1")});
    for (const QString &typed : {QStringLiteral("۳۰۵۰۸۰۷۲"), QStringLiteral("٣٠٥٠٨٠٧٢")}) {
        SCOPED_TRACE(typed.toStdString());
        run(window, typed);
        EXPECT_EQ(printedColumn(QStringLiteral("proje")), projects);
        // The plan's title is found as well, so the lookup of the plan and the choice of its rows
        // read the digits alike.
        EXPECT_EQ(child<QLineEdit>(window, "DBEdit9")->text(), QStringLiteral("طرح 30508072"));
    }
}

TEST_F(PlanProjects, FirstTheSourceLineOfTheTemplateThenTheCountyOrderAndGrouping) {
    addPlan(QStringLiteral("1"));
    addProject(QStringLiteral("P1"), QStringLiteral("آمل"));
    addProject(QStringLiteral("P2"), QStringLiteral("بابل"));
    // P2 is entered first and has the earlier county on its row, while the project numbers run the
    // other way, so order by county and order by project can be told apart.
    addRow(QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("2"), 100, 80, 60, {{"shahrstan", "الف"}});
    addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 100, 80, 60, {{"shahrstan", "ب"}});
    addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("7"), 50, 40, 30, {{"shahrstan", "ج"}});
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 14, 70);
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("7"), 14, 150);
    PlanProjectsWindow window(context);
    window.show();
    sourceMode(window, QStringLiteral("2"), QString());
    // Source mode is switched off and on again without a run in between. The source line still has
    // its first text afterwards, so it is a run outside source mode that empties it, not the
    // click.
    child<QCheckBox>(window, "CheckBox1")->click();
    child<QCheckBox>(window, "CheckBox1")->click();
    run(window, QStringLiteral("1"), {"RadioButton5", "RadioButton3"});
    EXPECT_EQ(parameter(QStringLiteral("source_line")), texts::kSourceLineAtFirst);
    // Source 7 is left out, so the county ج is missing, and الف puts P2 ahead of P1.
    EXPECT_EQ(printedColumn(QStringLiteral("shahrstan")), (QStringList{"الف", "ب"}));

    // Leaving source mode brings both sources of P1 into the group. The allocation basis chosen
    // with RadioButton3 above still holds for this run.
    child<QCheckBox>(window, "CheckBox1")->click();
    run(window, QStringLiteral("1"), {"RadioButton6"});
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("plan_projects_grouped_allocation"));
    // P1 over both sources: credit 150, allocation 120, paid 220, remainder of allocation -100 with its sign.
    const QStringList lines = printedLines(report::BandKind::GroupFooter);
    ASSERT_EQ(lines.size(), 2);
    // Payments are 70 + 150 = 220, shown once as category and once as total. The county here is
    // the one entered with the project, not the one on the rows.
    EXPECT_EQ(lines[0], QStringLiteral("P1|پروژه P1|آمل|150|120|90|220|220|-100"));
    // P2 has no payments, so those places have no text and the remainder is the whole allocation
    // of 80.
    EXPECT_EQ(lines[1], QStringLiteral("P2|پروژه P2|بابل|100|80|60|80"));
    // Over both projects the allocation is 120 + 80 = 200 against payments of 220.
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("-20"))) << "the summary's remainder keeps its sign";
}

// By county the rows of one county sit together whatever letters and blanks each holds, its projects by number, and
// another county is never put between them.
TEST_F(PlanProjects, TheCountyOrderKeepsOneCountysProjectsTogether) {
    addPlan(QStringLiteral("1"));
    // P3 and P1 name one county, written with an Arabic kaf or with a Persian kaf and a blank.
    // With just the blank dropped, their third letters would be U+0643 and U+06A9, and مامقان with
    // U+0645 would land between them.
    addRow(QStringLiteral("1"), QStringLiteral("P3"), QStringLiteral("2"), 100, 80, 60, {{"shahrstan", "ماكو"}});
    addRow(QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("2"), 100, 80, 60, {{"shahrstan", "مامقان"}});
    addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 100, 80, 60, {{"shahrstan", "ما کو"}});
    PlanProjectsWindow window(context);
    window.show();
    run(window, QStringLiteral("1"), {"RadioButton5"});
    EXPECT_EQ(printedColumn(QStringLiteral("shahrstan")), (QStringList{"مامقان", "ما کو", "ماكو"}));
    // Within the county P1 precedes P3 although P3 was entered first.
    EXPECT_EQ(printedColumn(QStringLiteral("proje")), (QStringList{"P2", "P1", "P3"}));
}

TEST_F(PlanProjects, PlanNumbersAreBoundTextsAndUnknownPlansAreTold) {
    // A plan number may hold a letter, a leading zero or a quote, and has to reach the database
    // unchanged.
    for (const QString &plan : {QStringLiteral("012ض3"), QStringLiteral("12'3")}) {
        addPlan(plan);
        addRow(plan, QStringLiteral("P"), QStringLiteral("2"));
        addProjectLine(plan, QStringLiteral("P"), QStringLiteral("2"), 18, 4);
    }
    // This number has a row but no plan entry, so it is unknown. It differs from 012ض3 by the
    // leading zero alone: unlike in source codes, that zero matters in a plan number.
    addRow(QStringLiteral("12ض3"), QStringLiteral("P"), QStringLiteral("2"));
    PlanProjectsWindow window(context);
    window.show();
    for (const QString &plan : {QStringLiteral("012ض3"), QStringLiteral("12'3")}) {
        run(window, plan);
        EXPECT_EQ(printedColumn(QStringLiteral("barname")), QStringList{plan});
        EXPECT_EQ(printedColumn(QStringLiteral("jam_pardakht")), QStringList{QStringLiteral("4")});
    }
    answerMessage();
    run(window, QStringLiteral("12ض3"));
    EXPECT_EQ(messages, QStringList{texts::kUnknownPlan});
    EXPECT_EQ(printed.size(), 2u);
    // An empty plan box prints nothing, and no answer to a message is prepared for it.
    run(window, QString());
    EXPECT_EQ(printed.size(), 2u);
}

TEST_F(PlanProjects, TheSourcePickListFillsCodeAndTitle) {
    addSource(7, QStringLiteral("ملي"));
    ui::WindowRegistry registry;
    // The mode says which window the list serves and which boxes get the chosen code and title, so
    // these names must match those of the plan window.
    registerSourceList(registry, db, {modeIntoControls("TForm10.Button6", "TForm32", "Edit2", "Edit6")});
    registerProjectReports(registry, context, {});
    auto *window = registry.windowAs<PlanProjectsWindow>(QStringLiteral("TForm32"));
    window->show();
    // The list can be opened only in source mode, hence the click on CheckBox1 before the button
    // is used.
    EXPECT_FALSE(child<QPushButton>(*window, "BitBtn1")->isEnabled());
    click(*window, "CheckBox1");
    // The choice is arranged before the click, because the list opens and is answered while the
    // click is being handled.
    chooseFirst();
    click(*window, "BitBtn1");
    EXPECT_EQ(child<QLineEdit>(*window, "Edit2")->text(), QStringLiteral("7"));
    EXPECT_EQ(child<QLineEdit>(*window, "Edit6")->text(), QStringLiteral("ملي"));
    // Cancel and a new showing leave source mode.
    click(*window, "BitBtn4");
    window->show();
    EXPECT_FALSE(child<QCheckBox>(*window, "CheckBox1")->isChecked());
}
