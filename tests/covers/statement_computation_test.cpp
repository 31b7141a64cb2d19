// The statement's money columns, the roundings and the order of the sequences.
#include "common/amount.h"
#include "covers/contractual/cover_rounding.h"
#include "covers/contractual/cover_sequences.h"
#include "covers/contractual/statement_computation.h"
#include "name_typings.h"

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

// Checks how a statement sheet is computed, from the roundings up to whole sequences of steps. The
// sheet itself carries the data: a step reads columns that earlier steps wrote and writes its own,
// so the tests call gross first and the sums after their parts. Single steps are called on
// StatementComputation directly, while SequenceRunner runs named chains and gets line figures,
// contract facts and window actions through hooks. Small amounts make the roundings visible, and
// large ones show that nothing is lost to overflow or to floating point.
CoverSheet sheetWith(qint64 cumulative, qint64 previous) {
    CoverSheet s;
    s.setAmount(sheetcol::cumulativeWork, cumulative);
    s.setAmount(sheetcol::previousWork, previous);
    return s;
}

// The project statuses as the contract register writes them.
QString statusText(int i) {
    // Index 0 is a project without a status. The index is not checked, so a test case must stay
    // within 0 to 3.
    static const QStringList statuses = {
        QString(),
        u"ماده48 پيمان"_s,
        u"تحويل موقت"_s,
        u"تحويل قطعي"_s,
    };
    return statuses[i];
}

} // namespace

TEST(CoverRounding, PercentagesRoundHalvesToEvenAndStayExactForLargeAmounts) {
    // The halves show the rule: 10 % of 15 is 1.5 and goes up to 2, 10 % of 25 is 2.5 and goes
    // down to 2, and 5 % of 10 is 0.5 and goes to 0. Negative amounts mirror the positive ones.
    // The last amount gives 6172839450617.75, which must round up in its final digit.
    struct Case {
        qint64 amount, percent, expected;
    } cases[] = {{15, 10, 2},
                 {25, 10, 2},
                 {10, 5, 0},
                 {30, 5, 2},
                 {-15, 10, -2},
                 {-25, 10, -2},
                 {-30, 5, -2},
                 {600000, 5, 30000},
                 {123456789012345, 9, 11111111011111},
                 {123456789012355, 5, 6172839450618}};
    for (const Case &c : cases) {
        EXPECT_EQ(percentOfAmount(c.amount, c.percent), c.expected) << c.amount << " " << c.percent;
        // A whole percentage given in hundredths has to produce the same figure, which keeps the
        // two functions in step.
        EXPECT_EQ(percentOfAmountInHundredths(c.amount, c.percent * 100), c.expected) << c.amount;
    }
    EXPECT_EQ(percentOfAmountInHundredths(1000000, 1250), 125000);
    // The amount times 900 is beyond the range of a qint64, so the product cannot be formed in 64
    // bits. The exact result ends in .2 and rounds down.
    EXPECT_EQ(percentOfAmountInHundredths(922337203685477580, 900), 83010348331692982);
    // -2.5 separates the two roundings: away from zero gives -3, to even gives -2.
    EXPECT_EQ(divideHalfAway(-25, 10), -3);
    EXPECT_EQ(divideHalfEven(-25, 10), -2);
    // Trailing zeros and an unneeded point are dropped, a value below one has no leading zero, and
    // zero itself becomes an empty text.
    EXPECT_EQ(hundredthsText(1000), u"10"_s);
    EXPECT_EQ(hundredthsText(333), u"3.33"_s);
    EXPECT_EQ(hundredthsText(50), u".5"_s);
    EXPECT_EQ(hundredthsText(-210), u"-2.1"_s);
    EXPECT_EQ(hundredthsText(0), QString());
}

TEST(StatementComputation, InsuranceRoundsTwice) {
    // The rate comes to 6.6 %, as 600000 giving 39600 shows. Since a negative amount mirrors the
    // positive one, a statement and its reversal cancel out.
    EXPECT_EQ(StatementComputation::insuranceOf(644), 42); // one rounding of 42.504 would give 43
    EXPECT_EQ(StatementComputation::insuranceOf(600000), 39600);
    EXPECT_EQ(StatementComputation::insuranceOf(-644), -42);
    EXPECT_EQ(StatementComputation::insuranceOf(0), 0);
}

TEST(StatementComputation, GrossSharesAndRetentionsByProjectStatus) {
    // The gross is 1000000 - 400000 = 600000. An empty status and article 48 keep back 10 %,
    // temporary delivery 5 %, and final delivery nothing. The insurance shares do not depend on
    // the status.
    struct Case {
        int status;
        qint64 tenPercent, fivePercent;
    } cases[] = {{0, 60000, 0}, {1, 60000, 0}, {2, 0, 30000}, {3, 0, 0}};
    for (const Case &c : cases) {
        CoverSheet s = sheetWith(1000000, 400000);
        s.setText(sheetcol::projectStatus, statusText(c.status));
        ChainState state;
        StatementComputation calc(s, state);
        // gross() has to come first: sheetWith leaves that column unset, and the shares and
        // retentions are worked out from it.
        calc.gross();
        calc.employerInsurance();
        calc.retention10();
        calc.retention5();
        calc.insurance();
        EXPECT_EQ(s.amount(sheetcol::gross), 600000);
        EXPECT_EQ(s.amount(sheetcol::employerInsurance), 30000);
        EXPECT_EQ(s.amount(sheetcol::insurance), 39600);
        EXPECT_EQ(s.amount(sheetcol::retention10), c.tenPercent) << c.status;
        EXPECT_EQ(s.amount(sheetcol::retention5), c.fivePercent) << c.status;
    }
}

// A status selects the same retentions however it is typed or copied: every typing of the shared table, of every
// status the contract register's list holds; another status stays another.
TEST(StatementComputation, EveryTypingOfAStatusSelectsTheRetentionsOfTheStatus) {
    // Articles 46 and 48 hold back the 10 % and both temporary delivery statuses the 5 %. Article
    // 47 differs from its neighbours by one digit and holds back neither, so matching that is too
    // loose would be caught.
    const struct {
        QString status;
        qint64 tenPercent, fivePercent;
    } statuses[] = {{u"ماده48 پيمان"_s, 60000, 0}, {u"ماده46 پيمان"_s, 60000, 0},
                    {u"تحويل موقت"_s, 0, 30000},   {u"تحويل موقت خاتمه پيمان"_s, 0, 30000},
                    {u"تحويل قطعي"_s, 0, 0},       {u"ماده47 پيمان"_s, 0, 0},
                    {u"در حال اجرا"_s, 0, 0}};
    for (const auto &row : statuses)
        for (const QString &typed : vartash::testing::typingsOf(row.status)) {
            CoverSheet s = sheetWith(1000000, 400000);
            s.setText(sheetcol::projectStatus, typed);
            ChainState state;
            StatementComputation calc(s, state);
            calc.gross();
            calc.retention10();
            calc.retention5();
            EXPECT_EQ(s.amount(sheetcol::retention10), row.tenPercent) << typed.toStdString();
            EXPECT_EQ(s.amount(sheetcol::retention5), row.fivePercent) << typed.toStdString();
        }
    // A status of blanks and marks alone is no status: the 10 % is kept back, as for an empty one.
    EXPECT_TRUE(StatementComputation::tenPercentRetentionApplies(u" \u200c"_s));
}

TEST(StatementComputation, ValueAddedTaxAndStatementTotal) {
    CoverSheet s = sheetWith(1000, 0);
    // With a gross of 1000 the six tax columns hold 50, 40, 30, 60, 80 and 90, together 350. The
    // employer's insurance adds 50 and the compensation 7, and the earlier prepayment takes off
    // 100, so the total is 1307.
    s.setText(sheetcol::valueAddedTaxApplies, u"دارد"_s);
    s.setAmount(sheetcol::lateCompensation, 7);
    s.setAmount(sheetcol::priorPrepaymentOff, 100);
    ChainState state;
    StatementComputation calc(s, state);
    calc.gross();
    calc.employerInsurance();
    calc.valueAddedTax();
    calc.statementTotal();
    EXPECT_EQ(s.amount(u"afzode2"_s), 50);
    EXPECT_EQ(s.amount(u"afzode_4"_s), 40);
    EXPECT_EQ(s.amount(u"afzode_3"_s), 30);
    EXPECT_EQ(s.amount(u"afzode_6"_s), 60);
    EXPECT_EQ(s.amount(u"afzode_8"_s), 80);
    EXPECT_EQ(s.amount(u"afzode_9"_s), 90);
    EXPECT_EQ(s.amount(sheetcol::statementTotal), 1000 + 50 + 350 + 7 - 100);

    // Clearing the mark and running the steps again must write zeros over the earlier tax. Columns
    // left as they were would keep 350 in the total, which has to fall to 1007.
    s.setText(sheetcol::valueAddedTaxApplies, QString());
    calc.valueAddedTax();
    calc.statementTotal();
    for (const TaxColumn &c : valueAddedTaxColumns()) EXPECT_EQ(s.amount(c.column), 0) << c.column.toStdString();
    EXPECT_EQ(s.amount(sheetcol::statementTotal), 1000 + 50 + 7 - 100);
}

// A cumulative figure below the previous one is carried through as a negative gross, 100 - 130 =
// -30, and is not cut off at zero.
TEST(StatementComputation, NegativeGrossGivesNegativeSharesHalvesToEven) {
    CoverSheet s = sheetWith(100, 130);
    ChainState state;
    StatementComputation calc(s, state);
    calc.gross();
    calc.employerInsurance();
    calc.retention10();
    EXPECT_EQ(s.amount(sheetcol::gross), -30);
    EXPECT_EQ(s.amount(sheetcol::employerInsurance), -2); // -1.5
    EXPECT_EQ(s.amount(sheetcol::retention10), -3);
}

TEST(StatementComputation, TotalDeductionsCountsTheSeventeenColumnsOnly) {
    CoverSheet s;
    for (const QString &c : deductionColumns()) s.setAmount(c, 10);
    // These four amounts and the statement total stand outside the deductions. If one of the 1000s
    // were counted, the sum would jump from 170 to 1170.
    s.setAmount(sheetcol::priorPrepaymentOff, 1000);
    s.setAmount(sheetcol::lateCompensation, 1000);
    s.setAmount(u"afzode2"_s, 1000);
    s.setAmount(u"3nehzat"_s, 1000);
    s.setAmount(sheetcol::statementTotal, 500);
    ChainState state;
    StatementComputation calc(s, state);
    calc.totalDeductions();
    // netPayable() follows totalDeductions() because it subtracts the column just written: 500 -
    // 170 = 330.
    calc.netPayable();
    EXPECT_EQ(deductionColumns().size(), 17);
    EXPECT_EQ(s.amount(sheetcol::totalDeductions), 170);
    EXPECT_EQ(s.amount(sheetcol::netPayable), 330);
}

// The chains run their steps in their order and end with every figure made of the sheet's own columns as those
// columns make it: the total deductions count the settlement the chain recomputed, and the remaining credit after this
// statement the total it recomputed.
TEST(CoverSequences, ChainsEndWithTheFiguresTheirColumnsMake) {
    // The prepayment is a tenth of the contract total, 1100000 of 11000000, so a gross of 2000000
    // settles 200000. Credit 9000000 less 5000000 paid leaves 4000000 before this statement.
    LineFigures lines;
    lines.prepayment = 1100000;
    lines.totalPaid = 5000000;
    lines.projectCredit = 9000000;
    lines.firstLineSource = u"1"_s;
    ContractFacts contract;
    contract.found = true;
    contract.total = 11000000;

    QList<Step> windowSteps;
    SequenceRunner::Hooks hooks;
    // Steps that belong to the window are handed to this hook. It records them, and returning true
    // lets the run go on.
    hooks.windowStep = [&](Step s) {
        windowSteps << s;
        return true;
    };
    hooks.lineFigures = [&](const CoverSheet &) { return LineFiguresResult{lines, {}}; };
    hooks.contract = [&](const CoverSheet &) { return contract; };

    CoverSheet s = sheetWith(2000000, 0);
    // Both columns start with stale figures. Summing the deductions before the settlement is
    // recomputed would carry the 7 along instead of 200000.
    s.setAmount(sheetcol::currentPrepaymentSettlement, 7); // from an earlier run
    s.setAmount(sheetcol::statementTotal, 123);
    ChainState state;
    SequenceRunner runner(s, state, hooks);
    ASSERT_TRUE(runner.run(sequences::recomputationChain()));
    EXPECT_EQ(s.amount(sheetcol::currentPrepaymentSettlement), 200000);
    EXPECT_EQ(s.amount(sheetcol::totalDeductions),
              s.amount(sheetcol::retention10) + s.amount(sheetcol::insurance) + 200000); // the settlement recomputed
    EXPECT_EQ(s.amount(sheetcol::remainingBefore), 4000000);
    EXPECT_EQ(s.amount(sheetcol::remainingAfter), 4000000 - s.amount(sheetcol::statementTotal));
    EXPECT_EQ(s.text(sheetcol::paymentSource), u"1"_s);
    // This is checked before the second run because the hook goes on adding to the same list.
    EXPECT_EQ(windowSteps, QList<Step>{Step::PostAndReturn});

    // A new sheet and a new state keep results of the first chain out of the second, which starts
    // at the cumulative work and must replace the 123 too.
    CoverSheet t = sheetWith(2000000, 0);
    t.setAmount(sheetcol::statementTotal, 123);
    ChainState state2;
    SequenceRunner runner2(t, state2, hooks);
    ASSERT_TRUE(runner2.run(sequences::cumulativeWork()));
    // The total is the gross plus the employer's 5 %, 2100000, so 1900000 of the credit remains.
    EXPECT_EQ(t.amount(sheetcol::statementTotal), 2000000 + 100000);
    EXPECT_EQ(t.amount(sheetcol::remainingAfter), 4000000 - t.amount(sheetcol::statementTotal));
    EXPECT_EQ(t.amount(sheetcol::netPayable), t.amount(sheetcol::statementTotal) - t.amount(sheetcol::totalDeductions));
    EXPECT_EQ(t.amount(sheetcol::totalDeductions),
              t.amount(sheetcol::retention10) + t.amount(sheetcol::insurance) + 200000);
}

TEST(CoverSequences, AWindowStepOrAReadErrorStopsTheRun) {
    SequenceRunner::Hooks hooks;
    // Refusing the save stops the run before the gross is computed, as the empty column below
    // shows.
    hooks.windowStep = [](Step s) { return s != Step::Save; };
    CoverSheet s = sheetWith(1000, 0);
    ChainState state;
    SequenceRunner runner(s, state, hooks);
    EXPECT_FALSE(runner.run(sequences::cumulativeWork()));
    EXPECT_TRUE(s.isEmpty(sheetcol::gross));

    hooks.windowStep = {};
    // A reading error ends the run like a refused step, but its text is kept for the caller in
    // error(). This run uses the sheet and state of the stopped one.
    hooks.lineFigures = [](const CoverSheet &) { return LineFiguresResult{{}, u"lost"_s}; };
    SequenceRunner failing(s, state, hooks);
    EXPECT_FALSE(failing.run(sequences::statementChain()));
    EXPECT_EQ(failing.error(), u"lost"_s);
    // The two sequences have similar names, but only the first counts as one that writes.
    EXPECT_TRUE(sequenceWrites(sequences::deductions()));
    EXPECT_FALSE(sequenceWrites(sequences::deductionsPanel()));
}
