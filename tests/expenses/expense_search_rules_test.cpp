// The expense search's figures and writes without its window: the two totals of the found lines and the repair of
// one project's plan from its credit rows.
#include "expenses/search/expense_search_rules.h"
#include "expenses_fixture.h"

using namespace expenses_test;
using namespace vartash::expenses;
using vartash::db::Condition;

namespace {

class ExpenseSearchRules : public ExpenseDatabases {};

TEST_F(ExpenseSearchRules, TotalsFollowTheRuleOrSumEveryFoundLine) {
    line(166, 1000);                        // in no category of this total
    line(170.5, 200);                       // definite expense: the whole range 170 to 171 counts
    line(11, 30);                           // definite expense
    line(18, 5);                            // petty cash
    line(999, 7);                           // in no set
    line(0, 3, {{"cod", QVariant()}});      // no code at all
    line(13, 40);                           // prepayment settled: subtracted
    line(11, 9, {{"proje", "Q"}});          // another project
    line(11, 0, {{"mablag", "not a sum"}}); // unreadable amount counts 0
    QString error;
    const std::optional<SearchTotals> all = searchTotals(perYear, {}, &error);
    ASSERT_TRUE(all) << error.toStdString();
    EXPECT_EQ(all->byHeadings, 200 + 30 + 5 - 40 + 9);
    EXPECT_EQ(all->byLines, 1000 + 200 + 30 + 5 + 7 + 3 + 40 + 9);

    const std::optional<SearchTotals> q = searchTotals(perYear, Condition::equals("proje", "Q"), &error);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->byHeadings, 9);
    EXPECT_EQ(q->byLines, 9);
}

// The plain sum of the found lines is exact whatever their order, and refused with the figure named past 64 bits.
TEST_F(ExpenseSearchRules, ThePlainSumIsExactAndRefusedPastTheRange) {
    const qint64 five = 5'000'000'000'000'000'000;
    line(999, five);
    line(999, five);
    line(999, -five);
    QString error;
    const std::optional<SearchTotals> fits = searchTotals(perYear, {}, &error);
    ASSERT_TRUE(fits) << error.toStdString();
    EXPECT_EQ(fits->byLines, five);
    line(999, five);
    EXPECT_FALSE(searchTotals(perYear, {}, &error));
    EXPECT_TRUE(error.contains("10,000,000,000,000,000,000")) << error.toStdString();
}

TEST_F(ExpenseSearchRules, RepairWritesEachSourcesPlanIntoEveryLineOfTheProjectInOneGo) {
    insert(perYear, "atbar_ablagi", {{"proje", "12"}, {"cod_manb", "1"}, {"barname", "T5"}, {"onvan_barname", "plan"}});
    const qint64 first = line(11, 1, {{"proje", "12"}, {"barname", "old"}});
    const qint64 noCredit = line(11, 1, {{"proje", "12"}, {"manb", "2"}, {"barname", "T9"}});
    const qint64 noPlan = line(11, 1, {{"proje", "12"}, {"barname", QVariant()}});
    const qint64 lookalike = line(11, 1, {{"proje", "12 "}, {"barname", "keep"}});

    const PlanRepair repair = repairProjectPlans(perYear, "12");
    EXPECT_EQ(repair.outcome, PlanRepair::Repaired);
    EXPECT_EQ(repair.linesChanged, 3);
    for (qint64 id : {first, noPlan}) {
        EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", id).toString(), "T5");
        EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "onvan_barname", id).toString(), "plan");
    }
    // A source without a credit row for the project leaves its lines without a plan.
    EXPECT_TRUE(read(perYear, "zir_form_sabt_hazina", "barname", noCredit).toString().isEmpty());
    EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", lookalike).toString(), "keep");
}

TEST_F(ExpenseSearchRules, RepairWritesNothingWithoutNumberOrAgreement) {
    insert(perYear, "atbar_ablagi", {{"proje", "13"}, {"cod_manb", "1"}, {"barname", "T5"}});
    const qint64 firstWithout = line(11, 1, {{"proje", "12"}, {"manb", "2"}, {"barname", "old"}});
    insert(perYear, "atbar_ablagi", {{"proje", "12"}, {"cod_manb", "1"}, {"barname", "T5"}});
    const qint64 secondWith = line(11, 1, {{"proje", "12"}, {"barname", "old"}});
    const struct {
        const char *number;
        PlanRepair::Outcome outcome;
    } cases[] = {{"", PlanRepair::NoNumber},
                 {"12", PlanRepair::NoAgreement},
                 {"13", PlanRepair::NoAgreement},
                 {"12' or '1'='1", PlanRepair::NoAgreement}};
    for (const auto &c : cases) EXPECT_EQ(repairProjectPlans(perYear, c.number).outcome, c.outcome) << c.number;
    for (qint64 id : {firstWithout, secondWith})
        EXPECT_EQ(read(perYear, "zir_form_sabt_hazina", "barname", id).toString(), "old");
}

} // namespace
