// The projects in one chapter: exact source and chapter, the printed rows, the template of each chapter.
#include "projects_fixture.h"
#include "reports/absorption/absorption_texts.h"
#include "reports/projects/chapter_projects_window.h"
#include "reports/projects/project_texts.h"

#include <QComboBox>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// Tests keep one window open and call run several times on it, so whatever a run leaves in the
// boxes or the rows is what the next one starts from.
class ChapterProjects : public ProjectReports {
protected:
    // The source is entered before the plan because Return in the plan box starts the report, and
    // by then the other two boxes must be filled.
    void run(ChapterProjectsWindow &window, const QString &chapter, const QString &plan, const QString &source) {
        // On a box that cannot be edited, setCurrentText ignores a text missing from its list. The
        // runs with Persian digits and with 40010 therefore depend on this box being editable.
        child<QComboBox>(window, "ComboBox1")->setCurrentText(chapter);
        type(window, "Edit2", source);
        type(window, "Edit1", plan);
        QTest::keyClick(child<QLineEdit>(window, "Edit1"), Qt::Key_Return);
    }
};

} // namespace

TEST_F(ChapterProjects, OnlyLinesOfTheChapterAndSourceCountAndRowsWithoutCreditAreWrittenNotPrinted) {
    addPlan(QStringLiteral("1"));
    // The columns ending in 3 belong to chapter 10300 and those ending in 1 to 10100. P1 has
    // credit in the first and P2 in the second, so changing the chapter changes which project is
    // printed.
    const qint64 credited = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 100, 80, 60,
                                   {{"atbar3", 500}, {"takhsis3", 400}, {"daryafti3", 300}});
    const qint64 none = addRow(QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("2"), 100, 80, 60,
                               {{"atbar3", 0}, {"atbar1", 900}});
    const qint64 otherSource = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("7"));
    // The same two lines are entered under the chapter, under its code with a trailing blank, and
    // under another chapter. If the match were looser than exact, P1 would get 20 or 30 in place
    // of 10.
    for (const QString &chapter : {QStringLiteral("10300"), QStringLiteral("10300 "), QStringLiteral("10100")}) {
        addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 12, 10, {}, chapter);
        addProjectLine(QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("2"), 18, 1, {}, chapter);
    }
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 176, 3, {}, QStringLiteral("10300"));
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 170.5, 8, {},
                   QStringLiteral("10300"));
    // Right plan, project and chapter but source 7; 1000 would swamp the small sums if the source
    // were ignored.
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("7"), 12, 1000, {},
                   QStringLiteral("10300"));

    ChapterProjectsWindow window(context);
    window.show();
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(child<QComboBox>(window, "ComboBox1")->currentText(), QStringLiteral("10100"));
    type(window, "Edit6", QStringLiteral("استاني"));
    run(window, QStringLiteral("10300"), QStringLiteral("1"), QStringLiteral("2"));
    ASSERT_EQ(printed.size(), 1u);
    // The code 12 line gives 10 and the code 176 line takes 3 off.
    EXPECT_EQ(storedAmount(credited, QStringLiteral("p_p")), 7);
    EXPECT_EQ(storedAmount(credited, QStringLiteral("h_g")), 8);
    // P2 has zero credit in this chapter, so it is missing from the print, but its payment of 1 is
    // stored all the same.
    EXPECT_EQ(storedAmount(none, QStringLiteral("t_p")), 1);
    // The row of source 7 stays NULL: rows outside the chosen source are not touched, not even
    // with zeros.
    EXPECT_TRUE(stored(otherSource, QStringLiteral("jam_pardakht")).isNull());
    EXPECT_EQ(printedColumn(QStringLiteral("proje")), QStringList{QStringLiteral("P1")});
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("projects_in_chapter_3"));
    EXPECT_EQ(parameter(QStringLiteral("t")), QStringLiteral("10300"));
    EXPECT_EQ(parameter(QStringLiteral("source_line")), texts::kSourceLinePrefix + QStringLiteral("استاني"));
    // After the chapter's credit, allocation and received amounts come the payments, 7 + 8 = 15,
    // and what is left of the credit, 500 - 15 = 485.
    EXPECT_EQ(printedLines(report::BandKind::Master), QStringList{QStringLiteral("1|P1|پروژه P1|500|400|300|15|485")});
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("وضعيت پروژه ها در فصل 10300")));
    EXPECT_EQ(value("SELECT t FROM masolin").toString(), QStringLiteral("stale"));
    EXPECT_EQ(child<QLineEdit>(window, "Edit1")->text(), QStringLiteral("1")) << "the window is not reset";

    // Another chapter rewrites the same rows with its own payments.
    run(window, QStringLiteral("10100"), QStringLiteral("1"), QStringLiteral("2"));
    // Chapter 10100 has just the code 12 line for P1, so 7 is replaced by 10 and not added to.
    EXPECT_EQ(storedAmount(credited, QStringLiteral("p_p")), 10);
    EXPECT_EQ(printedColumn(QStringLiteral("proje")), QStringList{QStringLiteral("P2")});
    // The source typed with a leading zero in Persian digits is the same source, and the chapter in Persian
    // digits the same chapter.
    run(window, QStringLiteral("10100"), QStringLiteral("1"), QStringLiteral("۰۲"));
    EXPECT_EQ(storedAmount(credited, QStringLiteral("p_p")), 10);
    EXPECT_EQ(printedColumn(QStringLiteral("proje")), QStringList{QStringLiteral("P2")});
    run(window, QStringLiteral("۱۰۱۰۰"), QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_EQ(storedAmount(credited, QStringLiteral("p_p")), 10);
    EXPECT_EQ(printedColumn(QStringLiteral("proje")), QStringList{QStringLiteral("P2")});
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("projects_in_chapter_1"));
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("projects_in_chapter_1"));

    // A code that is no chapter writes zeros and prints nothing.
    run(window, QStringLiteral("40010"), QStringLiteral("1"), QStringLiteral("2"));
    // Four runs have printed so far; the fifth must not add one.
    EXPECT_EQ(printed.size(), 4u);
    // The 10 stored by the previous run is overwritten with 0. A run for a code without a chapter
    // is thus not refused like an unknown plan, which leaves the rows alone.
    EXPECT_EQ(stored(credited, QStringLiteral("jam_pardakht")).toString(), QStringLiteral("0"));
    EXPECT_EQ(stored(none, QStringLiteral("jam_pardakht")).toString(), QStringLiteral("0"));
}

TEST_F(ChapterProjects, AnEmptySourceOrUnknownPlanIsRefusedAndWritesNothing) {
    addPlan(QStringLiteral("1"));
    // Row and line both have an empty source, so an empty source box that got through would find
    // them and store 5.
    const qint64 row = addRow(QStringLiteral("1"), QStringLiteral("P1"), QString());
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QString(), 18, 5, {}, QStringLiteral("10100"));
    ChapterProjectsWindow window(context);
    window.show();
    answerMessage();
    run(window, QStringLiteral("10100"), QStringLiteral("1"), QString());
    answerMessage();
    run(window, QStringLiteral("10100"), QStringLiteral("9"), QStringLiteral("2"));
    // One refusal per run, in the order of the runs: first the missing source, then plan 9, which
    // does not exist.
    EXPECT_EQ(messages, (QStringList{texts::kSourcePrompt, texts::kUnknownPlan}));
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(stored(row, QStringLiteral("jam_pardakht")).isNull());
    // The chapter and the source stay for the next showing; the plan does not.
    window.hide();
    window.show();
    EXPECT_TRUE(child<QLineEdit>(window, "Edit1")->text().isEmpty());
    // This is the 2 typed for the second, refused run; a refusal does not stop the box from
    // keeping its text.
    EXPECT_EQ(child<QLineEdit>(window, "Edit2")->text(), QStringLiteral("2"));
}

TEST_F(ChapterProjects, EachChapterReadsItsOwnNumberedColumns) {
    addPlan(QStringLiteral("1"));
    // Chapter 70200 reads the columns ending in 10. The plain figures are 0 and atbar1 holds 5, so
    // reading the wrong columns, or cutting the number 10 down to 1, gives visibly different
    // amounts.
    addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 0, 0, 0,
           {{"atbar10", 700}, {"takhsis10", 600}, {"daryafti10", 500}, {"atbar1", 5}});
    ChapterProjectsWindow window(context);
    window.show();
    run(window, QStringLiteral("70200"), QStringLiteral("1"), QStringLiteral("2"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed.back().reportTemplate.name, QStringLiteral("projects_in_chapter_10"));
    // There are no payments, so no text is printed for them and the remainder equals the credit of
    // 700.
    EXPECT_EQ(printedLines(report::BandKind::Master), QStringList{QStringLiteral("1|P1|پروژه P1|700|600|500|700")});
}
