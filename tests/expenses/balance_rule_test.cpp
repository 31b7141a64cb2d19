// The balance panel's cells from the lines, the credit rows and the contract rows, without windows.
#include "expenses/balance_rule.h"
#include "expenses/expense_texts.h"
#include "expenses_fixture.h"

using namespace expenses_test;
using namespace vartash::expenses;

namespace {

// Fixture for the panel tests: each test inserts rows, calls run, then reads the cells by name.
// The cells belong to the fixture and are written in place, so a test can fill one beforehand and
// see whether a run keeps, empties or rewrites it.
class BalanceRuleTest : public ExpenseDatabases {
protected:
    // The defaults match the keys the tests give their rows: project P, source 1, plan T1,
    // contract G1. Tests change only the contract or the chapter, to reach a contract without a
    // row, an empty contract number or a chapter outside the ten.
    ExpenseLine currentLine(const QString &contract = QStringLiteral("G1"),
                            const QString &chapter = QStringLiteral("10100")) {
        ExpenseLine l;
        l.project = QStringLiteral("P");
        l.source = QStringLiteral("1");
        l.plan = QStringLiteral("T1");
        l.chapter = chapter;
        l.contract = contract;
        return l;
    }

    // Builds a new rule for each call, so only the databases and the cells carry over from one run
    // to the next. The typed project and source go in beside the line because they may differ from
    // it, as in the short chain test where Q is typed over a line of P.
    BalanceOutcome run(BalanceChain chain, const std::optional<ExpenseLine> &l, const QString &typedProject = "P",
                       const QString &typedSource = "1") {
        return BalanceRule(perYear, contracts).run(chain, {l, typedProject, typedSource}, cells);
    }

    // The source is fixed at 1 to agree with currentLine. The plan is left out unless the caller
    // gives barname, which the test of a credit row without a plan number relies on.
    void projectCredit(const QString &project, const Values &more) {
        Values values{{"proje", project}, {"cod_manb", "1"}};
        values << more;
        insert(perYear, "atbar_ablagi", values);
    }

    BalanceCells cells;
};

// Each code lands in the sums the panel shows: the project's paid, the previous years' paid, the contract's paid
// and the remaining petty cash.
TEST_F(BalanceRuleTest, CodesCountWhereTheirRulesPutThem) {
    struct Case {
        double code;
        qint64 paid, previousPaid, contractPaid, pettyCash;
    };
    // Each line is worth 100 and the columns give its signed share. Code 50 takes 100 off paid,
    // previous paid and contract paid, while 50.2 only adds 100 to paid. Neighbours such as 12 and
    // 11.5, or 110 and 110.5, differ as well, so a code must not be cut to a whole number.
    const Case cases[] = {
        {50.2, 100, 0, 0, 0},   {50, -100, -100, -100, 0}, {110.5, 100, 0, 0, 0}, {110, 0, 0, 0, 0},
        {12, 100, 0, 100, 0},   {11.5, 100, 0, 0, 0},      {63, 100, 0, 100, 0},  {62.5, 100, 0, 0, 0},
        {79, 100, 0, 100, 0},   {78, 100, 0, 100, 0},      {46, 0, 100, 0, 0},    {159, -100, 100, -100, 0},
        {18, 100, 0, 100, 100}, {19, -100, 0, -100, -100}, {88.1, 0, 0, 100, 0},  {113.5, 0, 0, -100, 0},
    };
    for (const Case &c : cases) {
        // One line at a time, otherwise the sums would mix the codes of earlier cases.
        QSqlQuery(perYear).exec("DELETE FROM zir_form_sabt_hazina");
        line(c.code, 100, {{"gharardad", "G1"}});
        // Emptied so that a value left by the previous case cannot satisfy the checks.
        cells = {};
        ASSERT_TRUE(run(BalanceChain::Full, currentLine()).ok());
        SCOPED_TRACE(c.code);
        EXPECT_EQ(cells.text("Edit14"), QString::number(c.paid));
        EXPECT_EQ(cells.text("Edit53"), QString::number(c.previousPaid));
        EXPECT_EQ(cells.text("Edit36"), QString::number(c.contractPaid));
        EXPECT_EQ(cells.text("Edit46"), QString::number(c.pettyCash));
    }
}

TEST_F(BalanceRuleTest, PreviousYearsShowPaidLessCreditInMaroonWhenNegative) {
    line(46, 100);
    line(46, 200);
    ASSERT_TRUE(run(BalanceChain::Full, currentLine()).ok());
    EXPECT_EQ(cells.text("Edit53"), "300");

    // Starts again from no lines: code 46 gives 400 paid and code 37 gives 1,000 credit, so Edit54
    // is 400 - 1,000 = -600.
    QSqlQuery(perYear).exec("DELETE FROM zir_form_sabt_hazina");
    line(37, 1000);
    line(46, 400);
    ASSERT_TRUE(run(BalanceChain::Full, currentLine()).ok());
    EXPECT_EQ(cells.text("Edit50"), "1,000");
    EXPECT_EQ(cells.text("Edit54"), "-600");
    EXPECT_EQ(cells.colour("Edit54"), CellColour::Maroon);
}

TEST_F(BalanceRuleTest, CreditCellsOfTheChapterAndTotalsWithRemaining) {
    projectCredit("P", {{"barname", "T1"},
                        {"atbar1", 700},
                        {"takhsis1", 500},
                        {"daryafti1", 300},
                        {"jam_atabr", 5000},
                        {"jam_tajhsis", 4000},
                        {"jam_daryafti", 3000}});
    // The plan's credit row is keyed by plan and source and names no project, unlike the project's
    // row above.
    insert(perYear, "sabt_takhsis",
           {{"barname", "T1"}, {"cod_manb", "1"}, {"atbar1", 9000}, {"jam_atabr", 90000}, {"jam_tajhsis", 80000}});
    // The second line differs only in chapter and the third only in project. The project therefore
    // has 1,000 + 250 = 1,250 paid, its chapter 1,000, the plan 1,000 + 250 + 40 = 1,290, and the
    // plan's chapter 1,000 + 40 = 1,040.
    line(11, 1000);
    line(11, 250, {{"riz_fasl", "20100"}});
    line(11, 40, {{"proje", "Q"}});
    ASSERT_TRUE(run(BalanceChain::Full, currentLine()).ok());
    EXPECT_EQ(cells.text("Edit16"), "5,000");
    EXPECT_EQ(cells.text("Edit13"), "5000");
    EXPECT_EQ(cells.text("Edit17"), "700");
    EXPECT_EQ(cells.text("Edit18"), "500");
    EXPECT_EQ(cells.text("Edit20"), "300");
    EXPECT_EQ(cells.text("Edit23"), "1,250");
    EXPECT_EQ(cells.text("Edit24"), "3,750");
    EXPECT_EQ(cells.text("Edit55"), "3750");
    EXPECT_EQ(cells.text("Edit22"), "1,000");
    // The chapter's credit of 700 less its 1,000 paid.
    EXPECT_EQ(cells.text("Edit25"), "-300");
    EXPECT_EQ(cells.colour("Edit25"), CellColour::Maroon);
    EXPECT_EQ(cells.colour("Edit24"), CellColour::Green);
    // The plan counts every project of the plan and source.
    EXPECT_EQ(cells.text("Edit1"), "90,000");
    EXPECT_EQ(cells.text("Edit10"), "1,290");
    EXPECT_EQ(cells.text("Edit11"), "88,710");
    EXPECT_EQ(cells.text("Edit38"), "9,000");
    EXPECT_EQ(cells.text("Edit41"), "1,040");
    EXPECT_EQ(cells.text("Edit42"), "7,960");
}

TEST_F(BalanceRuleTest, AChapterOutsideTheTenKeepsTheChapterCellsWhileTotalsAreRewritten) {
    projectCredit("P", {{"barname", "T1"}, {"atbar1", 700}, {"jam_atabr", 5000}});
    cells.set("Edit17", "earlier");
    // This test adds no lines, so nothing is taken from this value and 123 reaches Edit25
    // unchanged.
    cells.set("Edit12", "123");
    cells.set("Edit38", "kept");
    ASSERT_TRUE(run(BalanceChain::Full, currentLine("G1", "99999")).ok());
    EXPECT_EQ(cells.text("Edit17"), "earlier");
    EXPECT_EQ(cells.text("Edit38"), "kept");
    EXPECT_EQ(cells.text("Edit16"), "5,000");
    // The chapter's remaining is reckoned from the kept working cell.
    EXPECT_EQ(cells.text("Edit25"), "123");
}

// A missing credit row reads as "0", whereas a missing contract row leaves its total cell empty.
TEST_F(BalanceRuleTest, WithoutACreditRowTheCreditCellsShowZero) {
    ASSERT_TRUE(run(BalanceChain::Full, currentLine()).ok());
    for (const char *cell : {"Edit16", "Edit19", "Edit21", "Edit17", "Edit18", "Edit20", "Edit1", "Edit38"})
        EXPECT_EQ(cells.text(cell), "0") << cell;
}

TEST_F(BalanceRuleTest, TwoRefreshesWriteIdenticalCells) {
    projectCredit("P", {{"barname", "T1"}, {"atbar1", 700}, {"jam_atabr", 5000}});
    insert(contracts, "gharardadha", {{"proje", "P"}, {"manb", "1"}, {"garardad", "G1"}, {"jam_kol", 900}});
    line(12, 1000, {{"gharardad", "G1"}});
    line(37, 50);
    ASSERT_TRUE(run(BalanceChain::Full, currentLine()).ok());
    // Copied before the second run, which writes over the same filled cells. A rule that added to
    // a cell instead of setting it would show up as a difference.
    const BalanceCells first = cells;
    ASSERT_TRUE(run(BalanceChain::Full, currentLine()).ok());
    EXPECT_EQ(cells, first);
}

TEST_F(BalanceRuleTest, ContractBlockFromTheContractRowAndItsLines) {
    insert(contracts, "gharardadha", {{"proje", "P"}, {"manb", "1"}, {"garardad", "G1"}, {"jam_kol", 900}});
    line(79, 1000, {{"gharardad", "G1"}});
    line(79, 50, {{"gharardad", "G1"}, {"proje", "other"}}); // the contract's lines of any project count
    ASSERT_TRUE(run(BalanceChain::Full, currentLine()).ok());
    EXPECT_EQ(cells.text("Edit35"), "900");
    EXPECT_EQ(cells.text("Edit36"), "1050");
    // 900 from the contract row less 1,000 + 50 paid.
    EXPECT_EQ(cells.text("Edit37"), "-150");
    EXPECT_EQ(cells.colour("Edit37"), CellColour::Maroon);

    // No contract row: the total is empty and read as 0.
    ASSERT_TRUE(run(BalanceChain::Full, currentLine("G2")).ok());
    EXPECT_EQ(cells.text("Edit35"), "");
    EXPECT_EQ(cells.text("Edit36"), "0");
}

// The contract row with an empty number and the lines of two projects are there to be matched by
// mistake: comparing empty with empty would show a total of 900. The 5 set beforehand proves that
// the block is emptied and not just left alone.
TEST_F(BalanceRuleTest, ALineWithoutContractNumberShowsAnEmptyContractBlock) {
    insert(contracts, "gharardadha", {{"proje", "P"}, {"manb", "1"}, {"garardad", ""}, {"jam_kol", 900}});
    line(12, 1000);
    line(12, 70, {{"proje", "elsewhere"}});
    cells.set("Edit36", "5");
    ASSERT_TRUE(run(BalanceChain::Full, currentLine("")).ok());
    for (const char *cell : {"Edit35", "Edit36", "Edit37", "Edit65", "Edit66", "Edit67"})
        EXPECT_EQ(cells.text(cell), "") << cell;
}

// The plan comes from the credit row found for the typed project and source, and it then limits
// the paid sum. Only Q's line under T9 counts, so 800 - 300 leaves 500 and the 99 under the other
// plan stays out.
TEST_F(BalanceRuleTest, ShortChainSeeksTheTypedProjectsCreditRowAmongAllRows) {
    projectCredit("P", {{"barname", "T1"}, {"jam_atabr", 5000}});
    projectCredit("Q", {{"barname", "T9"}, {"onvan_barname", "plan nine"}, {"jam_atabr", 800}, {"jam_tajhsis", 600}});
    line(11, 300, {{"proje", "Q"}, {"barname", "T9"}});
    line(11, 99, {{"proje", "Q"}, {"barname", "other plan"}});
    cells.set("Edit10", "stale");
    // The grid still shows a line of P; the typed project is Q.
    const BalanceOutcome outcome = run(BalanceChain::Short, currentLine(), "Q", "1");
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome.messages.isEmpty());
    EXPECT_EQ(cells.text("Edit63"), "T9");
    EXPECT_EQ(cells.text("Edit64"), "plan nine");
    EXPECT_EQ(cells.text("Edit16"), "800");
    EXPECT_EQ(cells.text("Edit19"), "600");
    EXPECT_EQ(cells.text("Edit23"), "300");
    EXPECT_EQ(cells.text("Edit24"), "500");
    EXPECT_EQ(cells.text("Edit10"), ""); // the other shown cells are emptied
}

// The credit is still shown, but without a plan there is nothing to sum by. The line of 300 is
// present so that an empty Edit23 means no sum was made.
TEST_F(BalanceRuleTest, ShortChainWithoutPlanNumberWarnsAndSumsNothing) {
    projectCredit("P", {{"jam_atabr", 5000}});
    line(11, 300);
    const BalanceOutcome outcome = run(BalanceChain::Short, currentLine());
    EXPECT_EQ(outcome.messages, QStringList{texts::kNoCreditRowPlan});
    EXPECT_EQ(cells.text("Edit16"), "5,000");
    EXPECT_EQ(cells.text("Edit23"), "");
}

TEST_F(BalanceRuleTest, RecomputeAfterASaveRefreshesThePlanPaidCells) {
    insert(perYear, "sabt_takhsis", {{"barname", "T1"}, {"cod_manb", "1"}, {"jam_atabr", 10000}});
    line(11, 100);
    ASSERT_TRUE(run(BalanceChain::Full, currentLine()).ok());
    EXPECT_EQ(cells.text("Edit10"), "100");
    // The cells are not cleared here, so Recompute has to replace the 100 already shown with 100 +
    // 400 = 500, leaving 10,000 - 500 = 9,500.
    line(11, 400);
    ASSERT_TRUE(run(BalanceChain::Recompute, currentLine()).ok());
    EXPECT_EQ(cells.text("Edit10"), "500");
    EXPECT_EQ(cells.text("Edit11"), "9,500");
    EXPECT_EQ(cells.text("Edit41"), "500");
}

// The order is that of text, not of numbers: an empty text and a leading minus both come before
// "0", and "1,200" comes after it despite its grouping comma.
TEST(BalanceCellColour, SortsBeforeZeroIsMaroon) {
    EXPECT_EQ(remainingColour("-1"), CellColour::Maroon);
    EXPECT_EQ(remainingColour(""), CellColour::Maroon);
    EXPECT_EQ(remainingColour("0"), CellColour::Green);
    EXPECT_EQ(remainingColour("1,200"), CellColour::Green);
}

} // namespace

// A remainder past 64 bits is never shown: its cells are left empty, the outcome names it, and every other cell
// of the panel is written.
TEST_F(BalanceRuleTest, ARemainderPastTheRangeLeavesItsCellEmptyAndIsNamed) {
    // Fits in 64 bits, whose signed limit is about 9.22 × 10^18, but twice this amount does not.
    constexpr qint64 five = 5'000'000'000'000'000'000;
    // Each case pushes one remainder out of range. Code 19 counts as negative paid, so the credit
    // remainder is five - (-five), twice five. In the second case the contract remainder is -five
    // - five, while the credit remainder, 0 - five, still fits.
    const struct {
        qint64 credit, contractTotal;
        double code;
        QStringList empty;
        QString named, source;
    } cases[] = {
        {five, 0, 19, {"Edit24", "Edit55"}, "مانده از اعتبار (وضعيت كلي پروژه)", "پروژه P، منبع 1"},
        {0, -five, 79, {"Edit37"}, "مانده از قرارداد", "قرارداد G1"},
    };
    for (const auto &c : cases) {
        // Both databases are cleared because each case inserts its own credit row, contract row
        // and line.
        for (const char *table : {"zir_form_sabt_hazina", "atbar_ablagi"})
            QSqlQuery(perYear).exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        QSqlQuery(contracts).exec("DELETE FROM gharardadha");
        projectCredit("P", {{"barname", "T1"}, {"jam_atabr", c.credit}});
        insert(contracts, "gharardadha",
               {{"proje", "P"}, {"manb", "1"}, {"garardad", "G1"}, {"jam_kol", c.contractTotal}});
        line(c.code, five, {{"gharardad", "G1"}});
        cells = {};
        const BalanceOutcome outcome = run(BalanceChain::Full, currentLine());
        SCOPED_TRACE(c.named.toStdString());
        EXPECT_TRUE(outcome.error.contains(c.named) && outcome.error.contains(c.source) &&
                    outcome.error.contains("10,000,000,000,000,000,000"))
            << outcome.error.toStdString();
        for (const QString &cell : c.empty) EXPECT_EQ(cells.text(cell), "") << cell.toStdString();
        // The credit and the paid amount that went into the remainder are in range themselves, so
        // they must still be shown.
        EXPECT_EQ(cells.text("Edit16"), groupedAmount(c.credit));
        EXPECT_EQ(cells.text("Edit14"), QString::number(c.code == 19 ? -five : five));
    }
}
