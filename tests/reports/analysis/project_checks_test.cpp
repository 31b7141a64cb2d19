// The project checks: projects paid for without a credit row, the recomputation of every credit row in the legacy
// numbering, and the multi-source and negative-remainder lists.
#include "analysis_fixture.h"
#include "reports/analysis/negative_chapters_window.h"
#include "reports/analysis/project_checks_window.h"
#include "ui/report_window_texts.h"

#include <QListWidget>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::analysis;
using namespace vartash::reports::testing;

namespace {

// Runs the project checks against a fixture database and compares what they write to the credit
// rows in `atbar_ablagi` and the projects in `list_proje` with what they print. Each test first
// inserts expense lines and credit rows, then shows a window, drives it through its radio buttons,
// dates and buttons, and reads back the tables, the messages or the captured print. The totals
// test calls the rules directly instead, because it needs their error text and an exact
// before-and-after picture of both tables.
class ProjectChecks : public AnalysisDatabase {
public:
    QStringList listed(WithoutAgreementWindow &window) {
        click(window, "BitBtn1");
        QStringList out;
        auto *list = child<QListWidget>(window, "ListBox1");
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // Chooses the mode, sets the dates and accepts; waits for the run.
    void run(ProjectChecksWindow &window, int mode, bool dated = false, const QString &from = {},
             const QString &to = {}) {
        // The button's object name is built from the mode, so mode 1 looks up "RadioButton1". The
        // temporary byte array lives to the end of the full expression, which keeps the
        // constData() pointer valid during the lookup.
        child<QRadioButton>(window, QStringLiteral("RadioButton%1").arg(mode).toLatin1().constData())->setChecked(true);
        runDates(window, dated, from, to);
    }
    // Goes through amountFromVariant so that figures compare as integers whatever type the column
    // hands back. Tests that care about NULL or the stored type call storedIn directly.
    qint64 paid(qint64 row, const char *column) { return amountFromVariant(storedIn("atbar_ablagi", row, column)); }
};

} // namespace

TEST_F(ProjectChecks, ProjectsWithoutAgreementAreListedOncePerPaidLine) {
    line({{"proje", "P1"}, {"cod", 53}, {"mablag", 1}});
    line({{"proje", "P1"}, {"cod", 53}, {"mablag", 1}});
    // Three lines of P1 go in, yet only two P1 entries are expected.
    line({{"proje", "P1"}, {"cod", 53.5}, {"mablag", 1}});
    line({{"proje", "P2"}, {"cod", 101.1}, {"mablag", 1}});
    line({{"proje", "P3"}, {"cod", 53}, {"mablag", 1}}); // has a credit row under another source
    line({{"proje", "P4"}, {"cod", 7}, {"mablag", 1}});  // not a paid-for code
    // A line with a paid-for code but an empty project must not add a blank entry.
    line({{"proje", ""}, {"cod", 53}, {"mablag", 1}});
    creditRow("P3", "9");
    WithoutAgreementWindow window(context);
    window.show();
    const QStringList expected = {"P1", "P1", "P2"};
    EXPECT_EQ(listed(window), expected);
    // If the button appended instead of refilling the list, six entries would stand here.
    EXPECT_EQ(listed(window), expected) << "a second run starts from the first line again";
}

TEST_F(ProjectChecks, RecomputationInTheLegacyNumbering) {
    // This project has no expense lines. The non-zero start figures show that a run resets such a
    // row to 0 instead of skipping it.
    const qint64 bare = creditRow("P0", "1", {{"t_p", 5}, {"jam_pardakht", 5}});
    const qint64 row = creditRow("P1", "1");
    const qint64 planless = creditRow("P2", "1", {{"barname", QString()}});
    const qint64 lastWithoutPlan = creditRow("P3", "1");
    // The range used below is 05/02/01 to 05/06/31, so 05/01/10 and 05/12/01 fall outside it and
    // 05/03/01 inside. The amounts differ enough to tell which line reached which column; a
    // wrongly counted 176, 48 or 110 would add a visible 1000.
    for (const auto &[code, amount, date] : QList<std::tuple<double, qint64, QString>>{{13, 1000, "05/01/10"},
                                                                                       {14, 300, "05/12/01"},
                                                                                       {14, 50, "05/03/01"},
                                                                                       {170, 7, "05/03/01"},
                                                                                       {176, 1000, "05/03/01"},
                                                                                       {48, 1000, "05/03/01"},
                                                                                       {110, 1000, "05/03/01"},
                                                                                       {5, 20, "05/12/01"}})
        line({{"proje", "P1"}, {"manb", "1"}, {"cod", code}, {"mablag", amount}, {"tarikh", date}});
    // A recomputation that matched on the project alone would add this 999 to the row of source 1.
    line({{"proje", "P1"}, {"manb", "2"}, {"cod", 1}, {"mablag", 999}}); // another source
    line({{"proje", "P2"}, {"manb", "1"}, {"cod", 1}, {"mablag", 40}});
    line({{"proje", "P3"}, {"manb", "1"}, {"cod", 1}, {"mablag", 40}});
    // Must be inserted after its twin: the line with the highest ID decides about the plan. Both
    // lines carry 40, but the row ends with 0 rather than 40 or 80.
    line({{"proje", "P3"}, {"manb", "1"}, {"cod", 1}, {"mablag", 40}, {"barname", QString()}});
    ProjectChecksWindow window(context);
    window.show();
    run(window, 1, true, "05/02/01", "05/06/31");
    // Compared as text because a NULL would read as an empty string, so this demands a written
    // zero.
    EXPECT_EQ(storedIn("atbar_ablagi", bare, "t_p").toString(), QStringLiteral("0"));
    for (const char *c : {"p_p", "a_h", "h_g", "jam_pardakht"})
        EXPECT_EQ(storedIn("atbar_ablagi", bare, c).toString(), QStringLiteral("0")) << c;
    // Petty cash over every date, code 14 in definite expense only inside the range; 170 counts, 176, 48, 110 not.
    EXPECT_EQ(paid(row, "t_p"), 1000 - 300 - 50);
    // The only line for this column is code 5 with 20, dated outside the range; the undated run at
    // the end finds it.
    EXPECT_EQ(paid(row, "p_p"), 0);
    EXPECT_EQ(paid(row, "h_g"), 50 + 7);
    // The total is the sum of the parts: 650 petty cash, 0 and 57 definite expense give 707.
    EXPECT_EQ(paid(row, "jam_pardakht"), 650 + 57);
    EXPECT_EQ(paid(planless, "h_g"), 40);
    // A credit row without a plan still gets its expense of 40, but its total stays 0, so the
    // total is not the sum of the parts here.
    EXPECT_EQ(storedIn("atbar_ablagi", planless, "jam_pardakht").toString(), QStringLiteral("0"));
    EXPECT_EQ(paid(lastWithoutPlan, "h_g"), 0) << "the last line by ID has no plan";
    EXPECT_EQ(paid(lastWithoutPlan, "jam_pardakht"), 0);

    // A repeated run rewrites what no longer holds its figure, also a figure stored as a fraction.
    value(QStringLiteral("UPDATE atbar_ablagi SET h_g = 1, chand_manb = 'x' WHERE ID = %1").arg(row));
    // The whole part of 650.5 is already the right figure, so a check that compared whole numbers
    // only would leave the fraction in place.
    value(QStringLiteral("UPDATE atbar_ablagi SET t_p = 650.5 WHERE ID = %1").arg(row));
    run(window, 1, true, "05/02/01", "05/06/31");
    EXPECT_EQ(paid(row, "h_g"), 50 + 7);
    // Compared as the stored variant and not through paid(), so that a leftover 650.5 cannot pass
    // for 650.
    EXPECT_EQ(storedIn("atbar_ablagi", row, "t_p"), QVariant(qlonglong(650)));
    // P1 has a credit row under one source only, so the foreign mark 'x' is cleared to NULL.
    EXPECT_TRUE(storedIn("atbar_ablagi", row, "chand_manb").isNull());

    // Without the range everything counts.
    run(window, 1);
    // Both code 14 lines now count, 300 + 50, plus the 7 of code 170.
    EXPECT_EQ(paid(row, "h_g"), 350 + 7);
    EXPECT_EQ(paid(row, "p_p"), 20);
}

TEST_F(ProjectChecks, OneDateIsRefusedAndNothingIsWritten) {
    const qint64 row = creditRow("P1", "1");
    line({{"proje", "P1"}, {"manb", "1"}, {"cod", 1}, {"mablag", 10}});
    ProjectChecksWindow window(context);
    window.show();
    // Has to be set up before the run, because the message appears while the run is in progress.
    answerMessage();
    run(window, 1, true, "05/01/01", "");
    EXPECT_EQ(messages, QStringList{ui::texts::kReportDatePrompt});
    // A completed run would have left a number here, so the NULL shows that the row was not
    // touched.
    EXPECT_TRUE(storedIn("atbar_ablagi", row, "jam_pardakht").isNull());
    EXPECT_TRUE(printed.empty());
}

TEST_F(ProjectChecks, MultiSourceProjectsAreMarkedAndPrintedOncePerSource) {
    listProject("P1");
    listProject("P2");
    const qint64 a = creditRow("P1", "1", {{"jam_atabr", 100}});
    const qint64 b = creditRow("P1", "2", {{"jam_atabr", 200}});
    // Starts with the mark although P2 has a single source, so the run has to take it away.
    const qint64 single = creditRow("P2", "1", {{"chand_manb", "1"}});
    line({{"proje", "P1"}, {"manb", "1"}, {"barname", "1"}, {"cod", 1}, {"mablag", 40}, {"tarikh", "05/02/01"}});
    ProjectChecksWindow window(context);
    window.show();
    run(window, 1, true, "05/01/01", "05/06/31");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn("proje"), QStringList({"P1", "P1"}));
    // The printed rows carry this run's figures and mark, not what the rows held before.
    EXPECT_EQ(printedColumn("jam_pardakht"), QStringList({"40", "0"}));
    // The second row belongs to source 2, which has no expense lines, so it prints 0 instead of
    // repeating the 40 of source 1.
    EXPECT_EQ(printedColumn("h_g"), QStringList({"40", "0"}));
    EXPECT_EQ(printedColumn("chand_manb"), QStringList({"1", "1"}));
    EXPECT_EQ(printedColumn("onvan_manb"), QStringList({"منبع 1", "منبع 2"}));
    EXPECT_EQ(storedIn("atbar_ablagi", a, "chand_manb").toString(), QStringLiteral("1"));
    EXPECT_EQ(storedIn("atbar_ablagi", b, "chand_manb").toString(), QStringLiteral("1"));
    // An empty QString equals a null one, so this accepts a mark cleared to NULL as well as one
    // cleared to empty text.
    EXPECT_EQ(storedIn("atbar_ablagi", single, "chand_manb").toString(), QString());
    EXPECT_EQ(parameter("t3"), QStringLiteral("ليست پروژه هاي چند منبعي"));
    // The date was entered with a two-digit year, 05/01/01, and prints with four digits.
    EXPECT_EQ(parameter("t"), QStringLiteral("1405/01/01"));
    EXPECT_EQ(value("SELECT t FROM masolin").toString(), QStringLiteral("stale")) << "parameters are not stored";
    const QStringList texts = printedTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("300"))) << "the credit total";
}

TEST_F(ProjectChecks, NegativeRemaindersAreStrictAndPrintTheAllocationRemainder) {
    listProject("EXACT");
    listProject("NEG");
    // Credit, allocation and payment are all 100, so both remainders are exactly 0 and neither
    // list may show the project.
    creditRow("EXACT", "1", {{"jam_atabr", 100}, {"jam_tajhsis", 100}});
    creditRow("NEG", "1", {{"jam_atabr", 100}, {"jam_tajhsis", 80}});
    creditRow("NEG", "2", {{"jam_atabr", 50}, {"jam_tajhsis", 10}});
    line({{"proje", "EXACT"}, {"manb", "1"}, {"cod", 1}, {"mablag", 100}});
    // Over both sources NEG has credit 100 + 50 = 150 and allocation 80 + 10 = 90. With 160 paid,
    // the credit remainder is -10 and the allocation remainder -70, so it belongs in both lists.
    line({{"proje", "NEG"}, {"manb", "1"}, {"cod", 1}, {"mablag", 160}});
    ProjectChecksWindow window(context);
    window.show();
    run(window, 2);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn("cod_proje"), QStringList{"NEG"});
    EXPECT_EQ(parameter("t3"), QStringLiteral("ليست پروژه هاي مانده اعتبار منفي"));
    // Mode 2 selects by the credit remainder of -10 but prints the allocation remainder.
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("-70"))) << "allocation 90 less paid 160";
    // In `list_proje` the column `t_p` holds the mark of the run: 1 for a listed project, 0 for
    // the others.
    EXPECT_EQ(value("SELECT t_p FROM list_proje WHERE cod_proje = 'NEG'").toString(), QStringLiteral("1"));
    EXPECT_EQ(value("SELECT t_p FROM list_proje WHERE cod_proje = 'EXACT'").toString(), QStringLiteral("0"));
    EXPECT_EQ(amount("SELECT atbar FROM list_proje WHERE cod_proje = 'NEG'"), 150);

    run(window, 3);
    EXPECT_EQ(printedColumn("cod_proje"), QStringList{"NEG"});
    EXPECT_EQ(parameter("t3"), QStringLiteral("ليست پروژ هاي مانده تخصيص منفي"));
}

// Rows whose figures each fit but whose totals line passes 64 bits refuse each printing check before it writes a
// credit row or a project, naming the sums as its print heads them.
TEST_F(ProjectChecks, ATotalsLinePast64BitsIsRefusedBeforeAnythingIsWritten) {
    // Eleven of these make 9.9e18, above the 64-bit limit of about 9.22e18, while ten would still
    // fit. Each single figure is therefore valid and only the totals line overflows.
    const qint64 ninth = 900'000'000'000'000'000;
    // Eleven projects of two sources each, or of one source paid past its allocation.
    const auto projects = [&](bool twoSources) {
        for (int p = 1; p <= 11; ++p) {
            const QString code = QStringLiteral("P%1").arg(p);
            listProject(code);
            if (twoSources) {
                creditRow(code, "1", {{"jam_atabr", ninth}});
                creditRow(code, "2");
            } else {
                creditRow(code, "1");
                line({{"proje", code}, {"manb", "1"}, {"barname", "1"}, {"cod", 1}, {"mablag", ninth}});
            }
        }
    };
    // The expected text includes the invisible Unicode isolates that keep the figure in
    // left-to-right order inside the right-to-left message.
    const QString nine = QStringLiteral("(\u20669,900,000,000,000,000,000\u2069)");
    const struct {
        CheckMode mode;
        bool twoSources;
        QStringList figures;
    } cases[] = {
        {CheckMode::MultiSource, true, {QStringLiteral("اعتبار ") + nine, QStringLiteral("مانده از اعتبار ") + nine}},
        {CheckMode::NegativeCredit,
         false,
         {QStringLiteral("جمع پرداختي ") + nine, QStringLiteral("مانده از تخصيص (\u2066-9,900")}},
        {CheckMode::NegativeAllocation, false, {QStringLiteral("جمع پرداختي ") + nine}},
    };
    // Takes whole tables, so a change to any column of any row shows up in the comparison.
    const auto written = [&] { return QList{tableRows("atbar_ablagi"), tableRows("list_proje")}; };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Each case reuses the codes P1 to P11, so rows left from the case before would distort
        // the sums.
        emptyTables({"atbar_ablagi", "list_proje", "zir_form_sabt_hazina"});
        projects(c.twoSources);
        const auto before = written();
        QString error;
        // Both dates are empty, so no range limits the lines.
        EXPECT_FALSE(ProjectChecksRules::run(db, c.mode, {}, {}, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("در «جمع»"))) << error.toStdString();
        for (const QString &figure : c.figures) EXPECT_TRUE(error.contains(figure)) << error.toStdString();
        EXPECT_EQ(written(), before);
    }
}

TEST_F(ProjectChecks, ChapterModeRunsTheNegativeChaptersBeforeRecomputing) {
    const qint64 row = creditRow("P1", "1");
    line({{"proje", "P1"}, {"manb", "1"}, {"cod", 1}, {"mablag", 10}});
    // Takes the place of the negative chapters window: a QWidget for the registry to open and a
    // CommandReceiver for the command, which it records instead of running a list.
    struct StandIn : QWidget, ui::CommandReceiver {
        QStringList *commands;
        explicit StandIn(QStringList *c) : commands(c) {}
        bool runCommand(const QString &command) override {
            *commands << command;
            return true;
        }
    };
    QStringList commands;
    ui::WindowRegistry registry;
    registry.registerWindow(kNegativeChaptersWindow,
                            [&commands](ui::WindowRegistry &) { return new StandIn(&commands); });
    context.registry = &registry;
    ProjectChecksWindow window(context);
    window.show();
    run(window, 4);
    EXPECT_EQ(commands, QStringList{kNegativeChaptersRun});
    // The recomputation still has to take place in this mode; the one line of 10 makes up the
    // whole total.
    EXPECT_EQ(paid(row, "jam_pardakht"), 10);
    EXPECT_TRUE(printed.empty()) << "the chapter list prints on its own";
}
