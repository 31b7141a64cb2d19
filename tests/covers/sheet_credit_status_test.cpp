// The credit status stored with trust and temporary covers, their paid rules, and the two windows' totals.
#include "cover_fixture.h"
#include "covers/cover_credit_status.h"
#include "covers/sheet/sheet_credit_status.h"
#include "common/amount.h"
#include "covers/contractual/contract_payments.h"

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

// Checks the cover arithmetic against figures worked out by hand. The paid rules are tried first
// on their own, with a single line of 100 per code, so that the sign of the sum shows whether a
// code adds, subtracts or is left out. The credit status runs are then tested on rows written to
// the fixture database, summed both by project and by plan. The remaining tests need no database
// and cover totals, percentages and the column that a code fills.
qint64 paidBy(const CodeRule &rule, double code) {
    CodeAccumulator acc(rule);
    acc.addLine(code, qint64(100));
    return acc.sum(0);
}

} // namespace

TEST(CoverPaidRules, TheTrustRuleAddsTheWholeRangeFrom170To171AndThePrintRuleLeaves176Out) {
    // The table holds codes at which the rules part. 170 and 171 count in all three, but 170.5
    // between them counts in the trust rule alone. 176 is subtracted by the trust and contractual
    // rules and ignored by the temporary print. Fractions are not rounded to a neighbour: 88.1
    // counts and 88.2 does not, 111.5 subtracts and 112.5 stays out.
    const struct {
        double code;
        qint64 trust, temporaryPrint, contractual;
    } cases[] = {{11.5, 0, 0, 0},
                 {112.5, 0, 0, 0},
                 {51, 0, 0, 0},
                 {52, 0, 0, 0},
                 {28.5, 100, 100, 100},
                 {170.5, 100, 0, 0},
                 {109.5, 100, 100, 100},
                 {170, 100, 100, 100},
                 {171, 100, 100, 100},
                 {111.5, -100, -100, -100},
                 {113.5, -100, -100, -100},
                 {88.1, 100, 100, 100},
                 {88.2, 0, 0, 0},
                 {176, -100, 0, -100},
                 {160, 100, 100, 100},
                 {159, -100, -100, -100}};
    for (const auto &c : cases) {
        EXPECT_EQ(paidBy(CoverPaidRules::trust(), c.code), c.trust) << c.code;
        EXPECT_EQ(paidBy(CoverPaidRules::temporaryPrint(), c.code), c.temporaryPrint) << c.code;
        EXPECT_EQ(paidBy(CoverCreditStatus::paidRule(), c.code), c.contractual) << c.code;
    }
}

class SheetStatusTest : public CoverYear {
protected:
    // The kind is a QVariant so that a test can store a null, which the trust split treats
    // differently from an empty text. A failed ASSERT leaves just this helper, so the calling test
    // goes on with the row absent.
    void paid(const QString &project, const QString &plan, double code, qint64 amount, const QVariant &kind) {
        ASSERT_GT(db::insertRow(db, u"zir_form_sabt_hazina"_s,
                                {{u"proje"_s, project},
                                 {u"barname"_s, plan},
                                 {u"cod"_s, code},
                                 {u"mablag"_s, amount},
                                 {u"noe_pardakht"_s, kind}}),
                  0);
    }
    // The key column is a parameter because atbar_ablagi is keyed by project and sabt_takhsis by
    // plan. Credit is written as twice the amount, so rows of 200 and 300 give a credit of 1000
    // beside 500 received.
    void received(const QString &table, const QString &keyColumn, const QString &key, qint64 amount) {
        ASSERT_GT(db::insertRow(db, table,
                                {{keyColumn, key},
                                 {u"jam_atabr"_s, amount * 2},
                                 {u"jam_tajhsis"_s, amount},
                                 {u"jam_daryafti"_s, amount}}),
                  0);
    }
};

TEST_F(SheetStatusTest, TrustSplitsCashAndTreasuryAndTheRemainingShowsTheShortfall) {
    received(u"atbar_ablagi"_s, u"proje"_s, u"P1"_s, 200);
    received(u"atbar_ablagi"_s, u"proje"_s, u"P1"_s, 300);
    received(u"sabt_takhsis"_s, u"barname"_s, u"T1"_s, 1000);
    paid(u"P1"_s, u"T1"_s, 1, 300, QVariant());             // cash
    paid(u"P1"_s, u"T1"_s, 1, 250, u"اسناد خزانه"_s);       // treasury documents
    paid(u"P1"_s, u"T1"_s, 1, 999, u""_s);                  // an empty kind: in neither sum
    paid(u"P1"_s, u"T1"_s, 1, 777, u"اسناد\u00a0خزانه "_s); // the kind as typed elsewhere
    paid(u"P2"_s, u"T1"_s, 170.5, 40, QVariant());          // another project of the plan
    const SheetCreditStatusResult r = SheetCreditStatusRun::trust(db, u"P1"_s, u"T1"_s);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const SheetCreditStatus &s = r.status;
    EXPECT_EQ(s.projectCredit, 1000);
    EXPECT_EQ(s.projectReceived, 500);
    EXPECT_EQ(s.planAllocation, 1000);
    EXPECT_EQ(s.projectPaid, 300);
    EXPECT_EQ(s.projectPaidTreasury, 250 + 777);
    // The plan sum takes in the 40 of P2, which belongs to the same plan: 300 + 40. Its code 170.5
    // counts because this run uses the trust rule.
    EXPECT_EQ(s.planPaid, 340);
    EXPECT_EQ(s.planPaidTreasury, 250 + 777);
    // Cash and treasury documents both reduce the remainder: 500 - 300 - 1027 = -827. Receiving
    // another 827 brings it to exactly 0, the boundary that is no longer a shortfall.
    EXPECT_EQ(s.projectRemaining, -827);
    EXPECT_TRUE(SheetCreditStatusRun::isShortfall(s.projectRemaining));
    received(u"atbar_ablagi"_s, u"proje"_s, u"P1"_s, 827);
    const SheetCreditStatus again = SheetCreditStatusRun::trust(db, u"P1"_s, u"T1"_s).status;
    EXPECT_EQ(again.projectRemaining, 0);
    EXPECT_FALSE(SheetCreditStatusRun::isShortfall(again.projectRemaining));
    // A remainder of zero is still among the columns to be stored and is not left out as empty.
    EXPECT_TRUE(again.trustColumns().contains({u"p_mande"_s, u"0"_s}));
    // A project without credit rows or lines gets zeros.
    const SheetCreditStatus none = SheetCreditStatusRun::trust(db, u"P9"_s, u"T9"_s).status;
    EXPECT_EQ(none.projectCredit + none.projectPaid + none.planPaid + none.projectRemaining, 0);
}

// The payment kind plays no part here, unlike in the trust run: 300 + 250 + 10 = 560 for the
// project, and the 40 of P2 makes 600 for the plan. The remainders are 500 - 560 = -60 and 100 -
// 600 = -500.
TEST_F(SheetStatusTest, TemporaryCountsEveryLineOfThePlanAndOfTheProject) {
    received(u"atbar_ablagi"_s, u"proje"_s, u"P1"_s, 500);
    received(u"sabt_takhsis"_s, u"barname"_s, u"T1"_s, 100);
    paid(u"P1"_s, u"T1"_s, 1, 300, QVariant());
    paid(u"P1"_s, u"T1"_s, 1, 250, u"اسناد خزانه"_s);
    paid(u"P1"_s, u"T1"_s, 1, 10, u""_s);
    paid(u"P2"_s, u"T1"_s, 1, 40, u"نقدي"_s);
    const SheetCreditStatus s = SheetCreditStatusRun::temporary(db, u"P1"_s, u"T1"_s).status;
    EXPECT_EQ(s.projectPaid, 560);
    EXPECT_EQ(s.planPaid, 600);
    EXPECT_EQ(s.projectRemaining, -60);
    EXPECT_EQ(s.planRemaining, -500);
}

TEST(CoverTotals, TrustDeductionsAndNetTemporaryTotalAndPercentage) {
    // The deductions are 100000 + 50000 + 30000, and the null last argument adds nothing. Net and
    // deductions together give the total again.
    const TrustTotals t = CoverTotals::trust(qint64(1000000), qint64(100000), qint64(50000), qint64(30000), QVariant());
    EXPECT_EQ(t.deductions, 180000);
    EXPECT_EQ(t.net, 820000);
    EXPECT_EQ(t.total, 1000000);
    // The total is 100 + 50 - 400 and may be negative. The percentage is the first amount over the
    // last, 100 of 1000; with a whole of zero it has no value, so a caller must test for that.
    const TemporaryTotals petty = CoverTotals::temporary(qint64(100), qint64(50), qint64(400), qint64(1000));
    EXPECT_EQ(petty.total, -250);
    EXPECT_EQ(petty.percent, 10);
    EXPECT_FALSE(CoverTotals::temporary(qint64(100), 0, 0, 0).percent.has_value());
    EXPECT_EQ(CoverTotals::percentOf(1, 8), 13); // 12.5 away from zero
    EXPECT_EQ(CoverTotals::percentOf(-1, 8), -13);
    EXPECT_EQ(CoverTotals::percentOf(1, 3), 33);
    EXPECT_EQ(CoverTotals::percentOf(2, 3), 67);
}

TEST(CoverTotals, ACoversRatioShowsTheFigureThePrintedReportsShow) {
    // The temporary cover's whole percentage and the contractual cover's two-decimal one show what every printout
    // shows for the same ratio: a half goes away from zero (5 / 2 is 3, 1 of 800 is 0.13 %).
    const auto contractual = [](qint64 part, qint64 whole) {
        // The ratio is rounded once, to whole hundredths of a percent: 1 of 800 is 12.5
        // hundredths, kept as 13 and shown as 0.13.
        return percentText(double(ContractPayments::currentPercentHundredths(part, whole)) / 100.0);
    };
    const auto temporary = [](qint64 part, qint64 whole) {
        // The optional is dereferenced unchecked, so a case added to the table needs a whole other
        // than zero.
        return wideAmountText(*CoverTotals::percentOf(part, whole));
    };
    // 5 of 200 is 2.5 %, which rounding to even would show as 2. The sign follows the quotient,
    // whichever side is negative.
    const struct {
        QString shown;
        const char *expected;
    } cases[] = {
        {temporary(5, 200), "3"},        {temporary(-5, 200), "-3"},    {temporary(5, -200), "-3"},
        {temporary(7, 200), "4"},        {contractual(1, 800), "0.13"}, {contractual(-1, 800), "-0.13"},
        {contractual(1, -800), "-0.13"}, {contractual(3, 800), "0.38"},
    };
    for (const auto &c : cases) EXPECT_EQ(c.shown.toStdString(), c.expected);
}

// A code has to equal one of the four as a number: 14.0 passes as a double, while 12.5 is not cut
// down to 12. Codes 16 and 18 share a column, and a null code gives an empty name like the
// unlisted ones.
TEST(CoverTotals, OnlyCodes12141618FillATemporaryCover) {
    const struct {
        QVariant code;
        QString column;
    } cases[] = {{12, u"pish_pardakht"_s},
                 {14.0, u"ala_hesab"_s},
                 {16, u"tankha"_s},
                 {18, u"tankha"_s},
                 {12.5, u""_s},
                 {13, u""_s},
                 {17, u""_s},
                 {QVariant(), u""_s}};
    for (const auto &c : cases)
        EXPECT_EQ(CoverTotals::temporaryColumnFor(c.code), c.column) << c.code.toString().toStdString();
}
