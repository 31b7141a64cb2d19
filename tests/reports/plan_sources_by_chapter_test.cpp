// The credit sources of one plan by chapter.
#include "reports/absorption/plan_sources_by_chapter_rules.h"
#include "reports/absorption/plan_sources_by_chapter_window.h"
#include "reports_fixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// Checks the window that spreads one plan's credit over the chapter columns of every source in
// Manb and prints the result. The tests add sources and project rows through the fixture, then
// drive the real window by typing or clicking. They read the outcome twice, from the Manb columns
// the run writes and from the captured print, so a wrong sum and a wrong printout show up
// separately.
class PlanSourcesByChapter : public ReportsDatabase {
protected:
    void addProjectRow(const QString &plan, const QString &source, const QList<QPair<QString, QVariant>> &credit) {
        QList<QPair<QString, QVariant>> values = {{"barname", plan}, {"cod_manb", source}, {"proje", plan + "-p"}};
        insert(QStringLiteral("atbar_ablagi"), values + credit);
    }
};

} // namespace

TEST_F(PlanSourcesByChapter, EverySourceGetsThePlansCreditByChapterAndZerosWithout) {
    addSource(7, QStringLiteral("ملي"));
    addSource(8, QStringLiteral("بي رديف"));
    addProjectRow(QStringLiteral("a'b"), QStringLiteral("7"),
                  {{"atbar1", 10}, {"atbar4", 40}, {"atbar6", 600}, {"atbar7", 700}, {"atbar10", 1000}});
    // A second row for the same plan and source proves that rows are added up: 10 + 5 gives the 15
    // expected in f_10100. Its atbar8 holds text, so the run must also get past a credit that is
    // no number.
    addProjectRow(QStringLiteral("a'b"), QStringLiteral("7"), {{"atbar1", 5}, {"atbar8", QStringLiteral("x")}});
    addProjectRow(QStringLiteral("a'b "), QStringLiteral("7"), {{"atbar1", 99}}); // another plan by its blank
    addProjectRow(QStringLiteral("other"), QStringLiteral("8"), {{"atbar1", 99}});

    PlanSourcesByChapterWindow window(context);
    window.show();
    auto *plan = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *title = window.findChild<QLineEdit *>(QStringLiteral("Edit2"));
    ASSERT_TRUE(plan && title);
    EXPECT_FALSE(title->isReadOnly());
    // The apostrophe in the plan's name would end a quoted SQL literal early if the name were
    // pasted into the statement unescaped.
    ui::testing::typeText(plan, QStringLiteral("a'b"));
    ui::testing::typeText(title, QStringLiteral("عنوان دستي"));
    // Return in the plan box starts the run, so the title has to be typed before it.
    QTest::keyClick(plan, Qt::Key_Return);
    ASSERT_EQ(printed.size(), 1u);

    EXPECT_EQ(amount("SELECT f_10100 FROM Manb WHERE Cod = 7"), 15);
    EXPECT_EQ(amount("SELECT f_20100 FROM Manb WHERE Cod = 7"), 40);
    EXPECT_EQ(amount("SELECT f_70200 FROM Manb WHERE Cod = 7"), 1000);
    EXPECT_EQ(amount("SELECT f_60100 FROM Manb WHERE Cod = 7"), 0);
    // NULL here means the run leaves this chapter's column alone, unlike f_60100 above, which is
    // computed and comes to 0.
    EXPECT_TRUE(value("SELECT f_40100 FROM Manb WHERE Cod = 7").isNull());
    // Source 8 has credit only under another plan. Comparing text tells a written 0 from NULL,
    // which would read as an empty string.
    EXPECT_EQ(value("SELECT f_10100 FROM Manb WHERE Cod = 8").toString(), QStringLiteral("0"));

    const report::ReportData &data = printed[0].data;
    EXPECT_EQ(data.dataset(QStringLiteral("masolin"))->value(0, QStringLiteral("t")).toString(), QStringLiteral("a'b"));
    EXPECT_EQ(data.dataset(QStringLiteral("masolin"))->value(0, QStringLiteral("t2")).toString(),
              QStringLiteral("عنوان دستي"));
    const QString dump = report::layoutReport(printed[0].reportTemplate, data).dump();
    // Chapters 40100 and 50100 are printed nowhere: 600 and 700 never appear, and the line total leaves them out.
    EXPECT_FALSE(dump.contains(QStringLiteral("600"))) << dump.toStdString();
    // 15 + 40 + 1000 = 1,055; with 600 and 700 counted in, the total would be 2,355.
    EXPECT_TRUE(dump.contains(QStringLiteral("1,055")));
}

TEST_F(PlanSourcesByChapter, EmptyPlanStillComputesAndPrintsZeros) {
    addSource(7, QStringLiteral("ملي"));
    addProjectRow(QStringLiteral("1"), QStringLiteral("7"), {{"atbar1", 10}});
    // The old figure makes the check meaningful: only a run that overwrites the column turns 55
    // into 0.
    QSqlQuery(db).exec(QStringLiteral("UPDATE Manb SET f_10100 = 55"));
    PlanSourcesByChapterWindow window(context);
    window.show();
    window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(value("SELECT f_10100 FROM Manb").toString(), QStringLiteral("0"));
    EXPECT_EQ(printed[0].data.dataset(QStringLiteral("rows"))->rowCount(), 1);
}
