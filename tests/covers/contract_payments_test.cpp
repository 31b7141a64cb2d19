// Paid so far, remaining credit, prepayment and on-account analysis and the prepayment settlement.
#include "common/amount.h"
#include "cover_fixture.h"
#include "covers/contractual/contract_payments.h"
#include "covers/contractual/cover_rounding.h"

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

// Checks the amounts a contract cover draws from its expense and credit rows: paid so far, on
// account, remaining credit, and the settlements that take prepayment back out of the gross. Rows
// go into the fixture's database, loadLineFigures sums them for the sheet's project or its
// contract, and ContractPayments writes the results on a CoverSheet. projectSheet gives the key
// for that load, project P1 and contract G-1. The settlement and remainingAfter receive nothing
// but the sheet, so the steps that fill their inputs must run first.
CoverSheet projectSheet() {
    CoverSheet s;
    s.setText(sheetcol::project, u"P1"_s);
    s.setText(sheetcol::contract, u"G-1"_s);
    return s;
}

} // namespace

class ContractPaymentLines : public CoverYear {
protected:
    // Reads the rows afresh on each call, so figures taken before and after an insert can differ.
    // It uses EXPECT because a GoogleTest ASSERT cannot stand in a function that returns a value.
    LineFigures figures(LineScope scope = LineScope::Project) {
        const LineFiguresResult r = loadLineFigures(db, projectSheet(), scope);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.figures;
    }
};

TEST_F(ContractPaymentLines, PrepaymentPercentageAndCurrentYearSettlement) {
    line(u"P1"_s, 12, 1000000);
    line(u"P1"_s, 13, 200000);
    line(u"P1"_s, 79, 300000);
    const LineFigures f = figures();
    // Codes 12 and 79 add and code 13 takes away: 1,000,000 - 200,000 + 300,000 = 1,100,000.
    EXPECT_EQ(f.prepayment, 1100000);

    struct Case {
        qint64 contractTotal;
        qint64 gross;
        QString percentText;
        qint64 settlement;
    } cases[] = {{11000000, 2000000, u"10"_s, 200000}, {0, 2000000, QString(), 0}};
    // 1,100,000 of a contract total of 11,000,000 is 10 %, and 10 % of the gross 2,000,000 is
    // 200,000. A total of 0 has no percentage, so the box stays null and the settlement is 0.
    for (const Case &c : cases) {
        CoverSheet s = projectSheet();
        s.setAmount(sheetcol::gross, c.gross);
        ChainState state;
        ContractFacts contract;
        contract.found = true;
        contract.total = c.contractTotal;
        ContractPayments p(s, state, f, contract);
        p.paidSoFar();
        ContractPayments::prepaymentSettlement(s);
        EXPECT_EQ(s.amount(sheetcol::prepaymentPaid), 1100000);
        EXPECT_EQ(s.value(sheetcol::currentPercent).isNull(), c.percentText.isEmpty());
        if (!c.percentText.isEmpty()) {
            EXPECT_EQ(percentText(s.value(sheetcol::currentPercent).toDouble()), c.percentText);
        }
        EXPECT_EQ(s.amount(sheetcol::currentPrepaymentSettlement), c.settlement);
        EXPECT_EQ(s.amount(sheetcol::statementTotal), 0);
        EXPECT_TRUE(s.isEmpty(u"jareme_dirkard"_s)); // the in-kind rebar deduction stays as typed
    }
    // 1,000,000 of 30,000,000 is 3.33 %; 1,234,567 × 3.33 = 4,111,108.11 gives 41,111.
    const qint64 h = ContractPayments::currentPercentHundredths(1000000, 30000000);
    EXPECT_EQ(hundredthsText(h), u"3.33"_s);
    EXPECT_EQ(ContractPayments::currentSettlement(1234567, h), 41111);
    EXPECT_EQ(hundredthsText(ContractPayments::currentPercentHundredths(-1, 3)), u"-33.33"_s);
}

// The settlements are those of the gross and the percentages the sheet holds, whatever set them: a sheet read as
// stored, a percentage typed after the chain worked one out.
TEST(PrepaymentSettlement, ReadsTheGrossAndThePercentagesTheSheetHolds) {
    const struct {
        const char *sheet;
        qint64 gross;
        QVariant current, prior;
        qint64 currentSettlement, priorSettlement;
    } cases[] = {
        {"prior percentage typed on a stored sheet", 1'000'000'000, QVariant(), 10.0, 0, 100'000'000},
        {"current percentage typed over the one worked out", -2'250'000'000, 20.0, QVariant(), -450'000'000, 0},
        {"the percentage worked out from the lines", -2'250'000'000, 41.67, QVariant(), -937'575'000, 0},
        {"both, shown at two decimals", 1'000'000, u"12.345"_s, 3.0, 123'500, 30'000},
        {"none", 1'000'000, QVariant(), QVariant(), 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        CoverSheet s = projectSheet();
        s.setAmount(sheetcol::gross, c.gross);
        s.setValue(sheetcol::currentPercent, c.current);
        s.setValue(sheetcol::priorPercent, c.prior);
        // Both settlements start at 7, so a case expecting 0 proves that a null percentage clears
        // the old figure instead of leaving it on the sheet.
        s.setAmount(sheetcol::currentPrepaymentSettlement, 7); // from an earlier gross or percentage
        s.setAmount(sheetcol::priorPrepaymentSettlement, 7);
        // 12.345 counts as the 12.35 its box shows, so 1,000,000 gives 123,500 and not 123,450. A
        // negative gross keeps its sign: 41.67 % of -2,250,000,000 is -937,575,000.
        ContractPayments::prepaymentSettlement(s);
        EXPECT_EQ(s.amount(sheetcol::currentPrepaymentSettlement), c.currentSettlement);
        EXPECT_EQ(s.amount(sheetcol::priorPrepaymentSettlement), c.priorSettlement);
        EXPECT_TRUE(s.refusal().isEmpty()) << s.refusal().toStdString();
    }
    // A percentage too large to be shown gives no settlement: the sheet is refused, naming the box.
    CoverSheet s = projectSheet();
    s.setAmount(sheetcol::gross, 1000);
    s.setValue(sheetcol::currentPercent, 1e30);
    ContractPayments::prepaymentSettlement(s);
    EXPECT_TRUE(s.refusal().contains(u"درصد پيش پرداخت جاري"_s)) << s.refusal().toStdString();
}

TEST_F(ContractPaymentLines, PriorYearsSettlementKeepsThePercentagesDecimals) {
    EXPECT_EQ(ContractPayments::priorSettlement(1000000, 12.0), 120000);
    EXPECT_EQ(ContractPayments::priorSettlement(1000000, 12.5), 125000);
    EXPECT_EQ(ContractPayments::priorSettlement(1000000, u"3.33"_s), 33300);
    // A missing percentage and a text that is not a number both settle 0, which is a result and
    // not a refusal.
    EXPECT_EQ(ContractPayments::priorSettlement(1000000, QVariant()), 0);
    EXPECT_EQ(ContractPayments::priorSettlement(1000000, u"x"_s), 0);
    // The hundredths its box shows, a half going away from zero: 1.005 shows 1.01, though 100 times its binary
    // neighbour (1.00499999...) is 100.4999...
    EXPECT_EQ(ContractPayments::priorSettlement(1000000, 1.005), 10100);
    EXPECT_EQ(ContractPayments::priorSettlement(1000000, 12.345), 123500);
    EXPECT_EQ(ContractPayments::priorSettlement(1000000, -0.125), -1300);
    // A gross of 100 gives back the percentage itself, which shows that 1e15 is still computed
    // exactly. At 1e16 the result is nullopt, and callers must tell that apart from a settlement
    // of 0.
    EXPECT_EQ(ContractPayments::priorSettlement(100, 1e15), WideInt(1e15));
    EXPECT_EQ(ContractPayments::priorSettlement(100, 1e16), std::nullopt); // shown as it stands, not as a percentage
}

TEST_F(ContractPaymentLines, TheFourSetsEachCountTheirOwnCodes) {
    // The four numbers are the signs with which a code enters prepayment, current on-account,
    // prior on-account and total paid: 1 adds, -1 takes away, 0 leaves it out. Decimals make a
    // separate code: 88.1 lowers the total while 88 does nothing, and 50 lowers both prior
    // on-account and the total while 50.1 lowers only the first.
    struct Case {
        double code;
        qint64 p, ah, r, t;
    } cases[] = {{63, 0, 0, 0, 1},    {65, 0, 0, 0, 1},      {66, 0, 0, 0, 1},    {69, 0, 0, 0, 1},
                 {110.5, 1, 0, 0, 1}, {111.5, -1, 0, 0, -1}, {88.1, 0, 0, 0, -1}, {88, 0, 0, 0, 0},
                 {14, 0, 1, 0, 1},    {15, 0, -1, 0, -1},    {49, 0, 0, 1, 0},    {50.1, 0, 0, -1, 0},
                 {50, 0, 0, -1, -1},  {79, 1, 0, 0, 0},      {16, 0, 0, 0, 1},    {105, 0, 0, 0, -1},
                 {164, 0, 0, 0, 1},   {166, 0, 0, 0, 1},     {50.2, 0, 0, 0, 0},  {141, 0, 0, 0, -1}};
    for (const Case &c : cases) {
        // With the table emptied, the single line of 1000 shows each sign directly; a line left
        // from the case before would be summed into this one.
        QSqlQuery(db).exec(u"DELETE FROM zir_form_sabt_hazina"_s);
        line(u"P1"_s, c.code, 1000);
        const LineFigures f = figures();
        EXPECT_EQ(f.prepayment, c.p * 1000) << c.code;
        EXPECT_EQ(f.currentOnAccount, c.ah * 1000) << c.code;
        EXPECT_EQ(f.priorOnAccount, c.r * 1000) << c.code;
        EXPECT_EQ(f.totalPaid, c.t * 1000) << c.code;
    }
}

TEST_F(ContractPaymentLines, RemainingCreditBeforeAndAfterThisStatement) {
    line(u"P1"_s, 1, 3000000);
    line(u"P1"_s, 88.1, 500000);
    // Left out of the project's total, which is 3,000,000 - 500,000 = 2,500,000, but counted once
    // the scope is the contract.
    line(u"P2"_s, 1, 9000000, u"1"_s, u"G-1"_s); // same contract, another project
    {
        const LineFigures f = figures();
        CoverSheet s = projectSheet();
        s.setAmount(sheetcol::statementTotal, 400000);
        ChainState state;
        ContractPayments p(s, state, f, ContractFacts{});
        p.remainingBefore();
        EXPECT_EQ(s.amount(sheetcol::remainingBefore), -2500000); // no credit rows: −T
    }
    credit(u"P1"_s, 7000000);
    credit(u"P1"_s, 1000000);
    credit(u"P2"_s, 50000000);
    const LineFigures f = figures();
    EXPECT_EQ(f.projectCredit, 8000000);
    CoverSheet s = projectSheet();
    s.setAmount(sheetcol::statementTotal, 400000);
    ChainState state;
    ContractPayments p(s, state, f, ContractFacts{});
    // The two credits of P1 make 8,000,000; less the 2,500,000 paid, 5,500,000 remains before this
    // statement. remainingAfter takes the statement's 400,000 from that figure on the sheet, which
    // leaves 5,100,000.
    p.remainingBefore();
    ContractPayments::remainingAfter(s);
    EXPECT_EQ(s.amount(sheetcol::remainingBefore), 5500000);
    EXPECT_EQ(s.amount(sheetcol::remainingAfter), 5100000);
    // By contract the line of P2 joins in, 2,500,000 + 9,000,000, while the 50,000,000 credit of
    // P2 still stays out.
    EXPECT_EQ(figures(LineScope::Contract).totalPaid, 11500000);
    EXPECT_EQ(figures(LineScope::Contract).projectCredit, 8000000); // the credit is the sheet's project's
}
