// The projects of one source: key checks, the exact source test, the plan left out of the line link, the pick list.
#include "projects_fixture.h"
#include "reports/projects/project_reports.h"
#include "reports/projects/project_texts.h"
#include "reports/projects/source_projects_window.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// The source list holds codes 2 and 7. Tests type a code and press Return, then compare the stored
// payment columns and the print with the lines they added.
class SourceProjects : public ProjectReports {
protected:
    void SetUp() override {
        ProjectReports::SetUp();
        addSource(2, QStringLiteral("استاني"));
        addSource(7, QStringLiteral("ملي"));
    }
    // Nothing waits after the key, so the tests count on the run being finished when `keyClick`
    // returns.
    void run(SourceProjectsWindow &window, const QString &key) {
        type(window, "Edit1", key);
        QTest::keyClick(child<QLineEdit>(window, "Edit1"), Qt::Key_Return);
    }
};

} // namespace

TEST_F(SourceProjects, EmptyAndUnknownCodesWriteNothing) {
    const qint64 row = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"));
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 18, 5);
    SourceProjectsWindow window(context);
    window.show();
    // The empty code is refused silently: no answer is prepared for it, and the three messages
    // counted below belong to the three unknown codes.
    run(window, QString());
    // The codes with quotes must be compared as plain text, like any other code that is not in the
    // list.
    for (const QString &unknown : {QStringLiteral("9"), QStringLiteral("2'"), QStringLiteral("' or 1=1 --")}) {
        answerMessage();
        run(window, unknown);
        EXPECT_EQ(child<QLineEdit>(window, "Edit1")->text(), unknown) << "the code stays for correcting";
    }
    EXPECT_EQ(messages, QStringList(3, texts::kUnknownPlan));
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(stored(row, QStringLiteral("jam_pardakht")).isNull());
}

TEST_F(SourceProjects, RowsOfTheSourceWithTheirCategoriesCountyAndZeroCredit) {
    addProject(QStringLiteral("P1"), QStringLiteral("ساري"));
    // A second definition of P1: the county printed must be that of the first, and the row must
    // not be printed twice.
    addProject(QStringLiteral("P1"), QStringLiteral("later row"));
    const qint64 p1 = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 100, 80, 60);
    const qint64 zero = addRow(QStringLiteral("1"), QStringLiteral("P0"), QStringLiteral("2"), 0, 0, 0);
    const qint64 other = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("7"));
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 170.5, 30);
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 176, 4);
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 12, 9);
    // The source is matched as exact text. A numeric or trimmed comparison would add 1000 for each
    // of these two lines.
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("02"), 18, 1000);
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2 "), 18, 1000);
    addProjectLine(QStringLiteral("1"), QStringLiteral("P0"), QStringLiteral("2"), 14, 7);

    SourceProjectsWindow window(context);
    window.show();
    run(window, QStringLiteral("2"));
    ASSERT_EQ(printed.size(), 1u);
    // 170.5 adds to definite expense and 176 lowers it; prepayment keeps its 9; "02" and "2 " add nothing.
    EXPECT_EQ(storedAmount(p1, QStringLiteral("h_g")), 26);
    EXPECT_EQ(storedAmount(p1, QStringLiteral("p_p")), 9);
    EXPECT_EQ(storedAmount(p1, QStringLiteral("t_p")), 0);
    // 35 is the 26 of definite expense plus the 9 of prepayment.
    EXPECT_EQ(storedAmount(p1, QStringLiteral("jam_pardakht")), 35);
    EXPECT_EQ(storedAmount(zero, QStringLiteral("jam_pardakht")), 7);
    EXPECT_TRUE(stored(other, QStringLiteral("jam_pardakht")).isNull());

    // P0 comes first though it was added after P1, and its county is empty because it has no
    // project definition. The P1 row of source 7 is left out.
    EXPECT_EQ(printedColumn(QStringLiteral("proje")), (QStringList{"P0", "P1"}));
    EXPECT_EQ(printedColumn(QStringLiteral("county")), (QStringList{"", "ساري"}));
    // The title comes from the credit rows; the source list calls code 2 "استاني".
    EXPECT_EQ(parameter(QStringLiteral("source_title")), QStringLiteral("منبع 2"));
    const QStringList lines = printedLines(report::BandKind::Master);
    ASSERT_EQ(lines.size(), 2);
    // The last figure is received less paid, 60 - 35 = 25. The two payment categories that are
    // zero print nothing, so they have no part in the line.
    EXPECT_EQ(lines[1], QStringLiteral("P1|پروژه P1|ساري|100|80|60|9|26|35|25"));
    // Every run starts from a fresh key.
    EXPECT_TRUE(child<QLineEdit>(window, "Edit1")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(window, "DBEdit9")->text().isEmpty());
}

// Lines are linked by project and source without the plan, so both rows get 5 + 6 = 11. The
// payments of such a project therefore appear in full on each of its rows.
TEST_F(SourceProjects, AProjectUnderTwoPlansCountsTheLinesOfBothOnEachRow) {
    const qint64 first = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"));
    const qint64 second = addRow(QStringLiteral("9"), QStringLiteral("P1"), QStringLiteral("2"));
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 18, 5);
    addProjectLine(QStringLiteral("9"), QStringLiteral("P1"), QStringLiteral("2"), 18, 6);
    SourceProjectsWindow window(context);
    window.show();
    run(window, QStringLiteral("2"));
    EXPECT_EQ(storedAmount(first, QStringLiteral("t_p")), 11);
    EXPECT_EQ(storedAmount(second, QStringLiteral("t_p")), 11);
}

TEST_F(SourceProjects, ThePickListFillsTheCodeAndDoesNotStart) {
    ui::WindowRegistry registry;
    // The caller and control names must match the window's own, or the picked row has nowhere to
    // go.
    registerSourceList(registry, db, {modeIntoControls("TForm10.Button5", "TForm30", "Edit1", "DBEdit9")});
    registerProjectReports(registry, context, {});
    auto *window = registry.windowAs<SourceProjectsWindow>(QStringLiteral("TForm30"));
    window->show();
    chooseFirst();
    click(*window, "BitBtn12");
    EXPECT_EQ(child<QLineEdit>(*window, "DBEdit9")->text(), QStringLiteral("استاني"));
    EXPECT_EQ(child<QLineEdit>(*window, "Edit1")->text(), QStringLiteral("2"));
    // Picking fills the two boxes and stops there; the run needs its own button.
    EXPECT_TRUE(printed.empty());
    // The test adds no credit row, yet the run prints: a code in the source list is accepted even
    // when nothing was added under it.
    click(*window, "BitBtn3");
    EXPECT_EQ(printed.size(), 1u);
}
