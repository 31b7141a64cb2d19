// All projects: the two modes of the date window, the row without plan, the print order and the line link.
#include "common/persian_date.h"
#include "projects_fixture.h"
#include "reports/projects/all_projects_rules.h"
#include "reports/projects/all_projects_window.h"
#include "ui/report_window_texts.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// Adds nothing to ProjectReports; it gives these tests a suite name of their own.
class AllProjects : public ProjectReports {};

} // namespace

// Which codes count depends on whether a date window is in force, so the same lines are summed
// under three settings and the stored row is read back after each.
TEST_F(AllProjects, Code166CountsOnlyWithTheWindowAndBothBoundsCount) {
    const qint64 row = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"));
    // The lines of 100 and 3 lie exactly on the two bounds used below, and the line of 50 falls on
    // the day after the second, since 05/06 has 31 days.
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 166, 100,
                   QStringLiteral("05/02/01"));
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 18, 3, QStringLiteral("05/06/31"));
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 18, 50, QStringLiteral("05/07/01"));
    struct Case {
        bool tick;
        QString from, to;
        // Expected h_g and t_p of the row.
        qint64 definite, petty;
        QString printedFrom;
    };
    // Without a window the code 166 line is ignored and the others give 3 + 50 = 53. With it, 100
    // counts and the 50 of 05/07/01 falls out. Ticking the box with both dates empty computes like
    // the unticked case and differs only in the dates printed.
    const QList<Case> cases = {
        {false, "05/01/01", "05/12/30", 0, 53, "1405/01/01"}, // unticked: whole year, dates still printed
        {true, "05/02/01", "05/06/31", 100, 3, "1405/02/01"}, // both bounds included
        {true, "", "", 0, 53, ""},                            // ticked and empty: the whole year, dates empty
    };
    // One window serves all cases and they overwrite the same row, so the last case also checks
    // that the 100 stored by the second goes back to 0.
    AllProjectsWindow window(context);
    window.show();
    for (const Case &c : cases) {
        runDates(window, c.tick, c.from, c.to);
        EXPECT_EQ(storedAmount(row, QStringLiteral("h_g")), c.definite) << c.from.toStdString();
        EXPECT_EQ(storedAmount(row, QStringLiteral("t_p")), c.petty) << c.from.toStdString();
        // The date is read from the print data, where the two-digit year 05 has become 1405.
        EXPECT_EQ(printed.back().data.dataset(QStringLiteral("masolin"))->value(0, QStringLiteral("t")).toString(),
                  c.printedFrom);
    }
    EXPECT_EQ(printed.size(), cases.size());
    EXPECT_EQ(value("SELECT t FROM masolin").toString(), QStringLiteral("stale")) << "print values are not stored";
}

TEST_F(AllProjects, ExactlyOneDateIsRefusedAndWritesNothing) {
    const qint64 row = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"));
    addProjectLine(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"), 18, 3);
    AllProjectsWindow window(context);
    window.show();
    // Tried once with the end missing and once with the start missing, because two empty dates are
    // accepted and mean the whole year.
    for (const auto &[from, to] : QList<QPair<QString, QString>>{{"05/01/01", ""}, {"", "05/01/01"}}) {
        answerMessage();
        runDates(window, true, from, to);
    }
    EXPECT_EQ(messages, QStringList(2, ui::texts::kReportDatePrompt));
    EXPECT_TRUE(printed.empty());
    // Payments and sort key are both still NULL, so the refusal comes before the first write.
    EXPECT_TRUE(stored(row, QStringLiteral("jam_pardakht")).isNull());
    EXPECT_TRUE(stored(row, QStringLiteral("sort")).isNull());
}

TEST_F(AllProjects, DatesInPersianDigitsOrAFourDigitYearPrintWhatLatinDatesPrint) {
    const qint64 row = addRow(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"));
    addRow(QStringLiteral("1"), QStringLiteral("P2"), QStringLiteral("1"));
    const QString plan = QStringLiteral("1"), source = QStringLiteral("2");
    // The dates hug the window 05/03/01 to 05/05/18: one line on the day before, one on each bound
    // and one on the day after. A comparison that is off by a day at either end changes the sums.
    addProjectLine(plan, QStringLiteral("P1"), source, 18, 3, QStringLiteral("05/02/31"));
    addProjectLine(plan, QStringLiteral("P1"), source, 18, 5, QStringLiteral("05/03/01"));
    addProjectLine(plan, QStringLiteral("P1"), source, 166, 100, QStringLiteral("05/05/18"));
    addProjectLine(plan, QStringLiteral("P1"), source, 15, 70, QStringLiteral("05/04/10"));
    addProjectLine(plan, QStringLiteral("P1"), source, 18, 50, QStringLiteral("05/05/19"));
    addProjectLine(plan, QStringLiteral("P2"), QStringLiteral("1"), 18, 9, QStringLiteral("05/04/01"));
    AllProjectsWindow window(context);
    window.show();
    runDates(window, true, QStringLiteral("05/03/01"), QStringLiteral("05/05/18"));
    // The result of the Latin dates is kept as stored rows and printed lines. The asserts below
    // stop the test if that yardstick is itself wrong, before other spellings are compared with
    // it.
    const QList<QVariantList> latin = tableRows(QStringLiteral("atbar_ablagi"));
    const QStringList latinLines = printedLines(report::BandKind::Master);
    ASSERT_EQ(storedAmount(row, QStringLiteral("t_p")), 5); // the bounds are inside, the lines around them not
    ASSERT_EQ(storedAmount(row, QStringLiteral("h_g")), 100);

    // The same window in Persian digits, in Arabic-Indic digits and with a four-digit year.
    for (const auto &[from, to] :
         QList<QPair<QString, QString>>{{QStringLiteral("۰۵/۰۳/۰۱"), QStringLiteral("۰۵/۰۵/۱۸")},
                                        {QStringLiteral("٠٥/٠٣/٠١"), QStringLiteral("٠٥/٠٥/١٨")},
                                        {QStringLiteral("1405/03/01"), QStringLiteral("1405/05/18")}}) {
        SCOPED_TRACE(from.toStdString());
        runDates(window, false); // the whole year in between, so each run below writes its own figures
        // Over the whole year the code 18 lines of P1 make 3 + 5 + 50 = 58, against 5 inside the
        // window. If the tables were equal here, the comparison after the next run would prove
        // nothing.
        ASSERT_NE(tableRows(QStringLiteral("atbar_ablagi")), latin);
        runDates(window, true, from, to);
        EXPECT_EQ(tableRows(QStringLiteral("atbar_ablagi")), latin);
        EXPECT_EQ(printedLines(report::BandKind::Master), latinLines);
        // Whatever was typed, the print shows Latin digits and a four-digit year.
        EXPECT_EQ(parameter(QStringLiteral("t")), QStringLiteral("1405/03/01"));
        EXPECT_EQ(parameter(QStringLiteral("t2")), QStringLiteral("1405/05/18"));
    }

    // An impossible date is refused with the date check's message; nothing is computed, written or printed.
    runDates(window, false);
    // Both tables are copied after a successful run, so even a partial write by the refused run
    // would show as a difference.
    const QList<QVariantList> before = tableRows(QStringLiteral("atbar_ablagi"));
    const QList<QVariantList> organisation = tableRows(QStringLiteral("masolin"));
    const size_t prints = printed.size();
    answerMessage();
    runDates(window, true, QStringLiteral("05/13/40"), QStringLiteral("05/05/18"));
    // The expected text is taken from the date check itself, so rewording that message does not
    // break this test.
    EXPECT_EQ(messages, QStringList{checkPersianDate(u"05/13/40").message});
    EXPECT_EQ(printed.size(), prints);
    EXPECT_EQ(tableRows(QStringLiteral("atbar_ablagi")), before);
    EXPECT_EQ(tableRows(QStringLiteral("masolin")), organisation);
    // The rejected date stays in the box, where the user can correct it.
    EXPECT_EQ(child<QLineEdit>(window, "Edit7")->text(), QStringLiteral("05/13/40"));
}

TEST_F(AllProjects, PrintOrderTotalsWithoutPlanAndTheLinkOnThePlan) {
    addProject(QStringLiteral("P1"), QStringLiteral("بابل"));
    const qint64 inTwo = addRow(QStringLiteral("12ض34"), QStringLiteral("P1"), QStringLiteral("2"));
    const qint64 inTen = addRow(QStringLiteral("5"), QStringLiteral("P1"), QStringLiteral("10"));
    // A row without a plan is still computed, from lines that have no plan either, but its total
    // is handled differently below.
    const qint64 noPlan = addRow(QString(), QStringLiteral("P1"), QStringLiteral("10"));
    addProjectLine(QStringLiteral("12ض34"), QStringLiteral("P1"), QStringLiteral("2"), 14, 7);
    // Same project and source but plan 9; its 1000 must not reach the row of plan 12ض34.
    addProjectLine(QStringLiteral("9"), QStringLiteral("P1"), QStringLiteral("2"), 14, 1000); // another plan
    addProjectLine(QString(), QStringLiteral("P1"), QStringLiteral("10"), 18, 4);
    AllProjectsWindow window(context);
    window.show();
    runDates(window, false);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(storedAmount(inTwo, QStringLiteral("a_h")), 7);
    EXPECT_EQ(storedAmount(inTwo, QStringLiteral("jam_pardakht")), 7);
    EXPECT_EQ(storedAmount(inTen, QStringLiteral("jam_pardakht")), 0);
    EXPECT_EQ(storedAmount(noPlan, QStringLiteral("t_p")), 4);
    // The row without a plan has 4 in t_p, yet its stored total is 0. The text is compared so that
    // a written 0 is told apart from NULL.
    EXPECT_EQ(stored(noPlan, QStringLiteral("jam_pardakht")).toString(), QStringLiteral("0"));
    EXPECT_EQ(stored(inTwo, QStringLiteral("sort")).toString(), QStringLiteral("3412"));
    // Sources as texts: "10" before "2".
    EXPECT_EQ(printedColumn(QStringLiteral("cod_manb")), (QStringList{"10", "10", "2"}));
    const QStringList sources = printedLines(report::BandKind::GroupFooter).filter(QStringLiteral("كد منبع"));
    // Source 10 adds up its two rows of 100, 80 and 60, shows the payment of 4, and has no text
    // for the total because that is 0; the remainder is therefore the full 120. Source 2 shows 7
    // both as category and as total and leaves 60 - 7 = 53.
    EXPECT_EQ(sources, (QStringList{QStringLiteral("كد منبع 10|منبع 10|200|160|120|4|120"),
                                    QStringLiteral("كد منبع 2|منبع 2|100|80|60|7|7|53")}));
}

TEST_F(AllProjects, TheDateBoxKeepsItsStateAcrossOpenings) {
    AllProjectsWindow window(context);
    window.show();
    auto *box = child<QCheckBox>(window, "CheckBox1");
    box->click();
    child<QLineEdit>(window, "Edit7")->setText(QStringLiteral("05/01/01"));
    window.hide();
    window.show();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(child<QLineEdit>(window, "Edit7")->text(), QStringLiteral("05/01/01"));
    // Hiding keeps both the tick and the date, while this button followed by a new showing empties
    // the date and leaves the tick.
    click(window, "BitBtn4");
    window.show();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(child<QLineEdit>(window, "Edit7")->text().isEmpty());
}

TEST_F(AllProjects, SeededLinesMatchTheReferenceInBothModes) {
    const QStringList plans = {"1", "2", "3"};
    // "9" and "9 " differ by a trailing blank and count as two sources, so three plans by five
    // sources give the 15 rows expected below.
    const QStringList sources = {"1", "2", "47", "9", "9 "};
    for (const QString &plan : plans)
        for (const QString &source : sources) addRow(plan, plan + QStringLiteral("-1"), source);
    seedLines(*this, plans, sources, 1500, 11);
    // First without a date window, then with one. The second pass overwrites what the first
    // stored, so the stored totals are compared inside the loop.
    for (const ui::ReportDates &dates : {ui::ReportDates{}, ui::ReportDates{true, "05/02/10", "05/07/01"}}) {
        QString error;
        const auto rows = AllProjectsRules::run(db, dates, {}, &error);
        ASSERT_TRUE(rows) << error.toStdString();
        ASSERT_EQ(rows->size(), 15);
        for (const ProjectRowFigures &row : *rows) {
            // The reference is given the categories from AllProjectsRules::variants, so this
            // compares the matching and summing of lines. Which codes each mode counts is pinned
            // by the code 166 test.
            const PaidAmounts expected = referencePaid(
                db,
                [&row](const QSqlQuery &q) {
                    return q.value(0).toString() == row.barname && q.value(1).toString() == row.codManb;
                },
                AllProjectsRules::variants(dates), dates);
            EXPECT_EQ(row.paid, expected) << row.barname.toStdString() << "/" << row.codManb.toStdString();
            EXPECT_EQ(storedAmount(row.id, QStringLiteral("jam_pardakht")), expected.jam_pardakht());
        }
    }
}

// Project rows whose payments cannot be kept are all named, by project number and source as the print shows them, in
// the print's order (source code as text, plan, project), and nothing is written.
TEST_F(AllProjects, EveryRefusedRowIsNamedInPrintOrder) {
    const struct {
        const char *name;
        qint64 amount; // paid twice on every row
        // Text the refusal must hold for each row. A sum that still fits in 64 bits is shown as a
        // number, wrapped in direction isolates (U+2066 and U+2069) so that it reads left to right
        // inside the Persian sentence. For a sum past 64 bits the word alone is expected.
        QString figure;
    } cases[] = {
        {"past the column", kHalfPastColumn, QStringLiteral("تنخواه گردان (\u20661,800,000,000,000,000,000\u2069)")},
        {"past 64 bits", kHalfPast64Bits, QStringLiteral("پرداختي")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so rows and lines of the previous case go first; otherwise
        // its projects would be named again.
        emptyTables({"atbar_ablagi", "zir_form_sabt_hazina"});
        const struct {
            const char *plan, *project, *source;
        } rows[] = {{"2", "p9", "5"}, {"1", "p3", "12"}, {"1", "p1", "5"}};
        for (const auto &r : rows) {
            addRow(QString::fromLatin1(r.plan), QString::fromLatin1(r.project), QString::fromLatin1(r.source));
            for (int i = 0; i < 2; ++i)
                addProjectLine(QString::fromLatin1(r.plan), QString::fromLatin1(r.project),
                               QString::fromLatin1(r.source), 18, c.amount);
        }
        const auto before = tableRows(QStringLiteral("atbar_ablagi"));
        QString error;
        EXPECT_FALSE(AllProjectsRules::run(db, {}, {}, &error));
        expectNamedInOrder(error, {QStringLiteral("شماره پروژه «p3» منبع «منبع 12»"),
                                   QStringLiteral("شماره پروژه «p1» منبع «منبع 5»"),
                                   QStringLiteral("شماره پروژه «p9» منبع «منبع 5»")});
        // Once for each of the three rows, so the run does not stop at the first one it has to
        // refuse.
        EXPECT_EQ(error.count(c.figure), 3) << error.toStdString();
        EXPECT_EQ(tableRows(QStringLiteral("atbar_ablagi")), before);
    }
}
