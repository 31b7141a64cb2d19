// Figures near the top of the range, over every cover computation: sums and differences of amounts that pass 64 bits
// (or, for a stored figure, its column's 18 digits) are refused with the figure and its source named, never wrapped.
#include "cover_fixture.h"
#include "covers/contractual/cover_rounding.h"
#include "covers/contractual/cover_sequences.h"
#include "covers/contractual_cover_print.h"
#include "covers/cover_credit_status.h"
#include "covers/sheet/sheet_cover_print.h"
#include "covers/sheet/sheet_credit_status.h"

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

// Signed 64 bits end near 9.22 × 10^18, so one kHalf is a valid amount, while kHalf + kHalf, or
// -kHalf - kHalf, reaches 10^19 in size and cannot be held.
constexpr qint64 kHalf = 5'000'000'000'000'000'000;     // two of them pass 64 bits
// It has exactly 18 digits. Two make 1.8 × 10^18, 19 digits that still fit qint64, so a refusal of
// that sum can only come from the column limit and not from 64-bit overflow.
constexpr qint64 kColumnHalf = 900'000'000'000'000'000; // two of them pass 18 digits

} // namespace

class CoverFiguresRange : public CoverYear {
protected:
    // The title doubles as the source code, so rows given the same title belong to one source. The
    // other two amounts are zero, which leaves the credit as the one figure that can pass a limit.
    void creditRow(const QString &project, const QString &title, qint64 credit) {
        ASSERT_GT(db::insertRow(db, u"atbar_ablagi"_s,
                                {{u"proje"_s, project},
                                 {u"cod_manb"_s, title},
                                 {u"onvan_manb"_s, title},
                                 {u"jam_atabr"_s, credit},
                                 {u"jam_tajhsis"_s, qint64(0)},
                                 {u"jam_daryafti"_s, qint64(0)}}),
                  0);
    }
    void paidLine(const QString &title, qint64 amount) {
        ASSERT_GT(db::insertRow(db, u"zir_form_sabt_hazina"_s,
                                {{u"proje"_s, u"P1"_s},
                                 {u"barname"_s, u"T1"_s},
                                 {u"onvan_manb"_s, title},
                                 {u"cod"_s, 1},
                                 {u"mablag"_s, amount}}),
                  0);
    }
    // The cases of one test share one year file, so rows left from the case before would be added
    // to the next case's sums.
    void clear() {
        QSqlQuery(db).exec(u"DELETE FROM atbar_ablagi"_s);
        QSqlQuery(db).exec(u"DELETE FROM zir_form_sabt_hazina"_s);
    }
};

// Both credit rows go to source A, so the source's own sum passes first. The two paid lines go to
// B and A, so each source's sum fits and only the project's sum of 10^19 passes.
TEST_F(CoverFiguresRange, CreditStatusSumsPastTheRangeAreRefusedByName) {
    // The figure each computation names; "*": refused by the engine already (one key past 64 bits); empty: fits.
    const struct {
        qint64 credit, paid; // two credit rows of one source, two lines of two sources
        QString cover, slotsOnly, sheet;
    } cases[] = {{kHalf, 0, u"اعتبار منبع 1"_s, u"اعتبار منبع 1"_s, u"اعتبار پروژه"_s},
                 {0, kHalf, u"*"_s, u"پرداختي پروژه"_s, u"*"_s},
                 {kColumnHalf, 0, QString(), QString(), u"اعتبار پروژه"_s}}; // fits 64 bits, not the sheet's column
    for (const auto &c : cases) {
        clear();
        for (int i = 0; i < 2; ++i) {
            creditRow(u"P1"_s, u"A"_s, c.credit);
            paidLine(i ? u"A"_s : u"B"_s, c.paid);
        }
        // A named figure must come with the project P1 in the same message. For "*" any message
        // will do, because its wording belongs to the engine.
        const auto expect = [&c](const QString &figure, const QString &error) {
            if (figure.isEmpty())
                EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            else if (figure == u"*"_s)
                EXPECT_FALSE(error.isEmpty());
            else
                EXPECT_TRUE(error.contains(figure) && error.contains(u"P1"_s))
                    << c.credit << " " << error.toStdString();
        };
        const CoverCreditStatusResult cover = CoverCreditStatus::compute(db, {u"P1"_s, u"T1"_s, u"G-1"_s});
        expect(c.cover, cover.error);
        const CoverCreditStatusResult slotsOnly =
            CoverCreditStatus::computeSlots(db, u"P1"_s, CoverCreditStatus::paidRule());
        expect(c.slotsOnly, slotsOnly.error);
        // A refused run hands back 0 and no partial sum. Only the third case fits, with 2 × 9 ×
        // 10^17 = 1.8 × 10^18, which is also within qint64 when the expected value is computed
        // here.
        for (const CoverCreditStatusResult *r : {&cover, &slotsOnly})
            EXPECT_EQ(r->figures.projectCredit, c.cover.isEmpty() ? 2 * kColumnHalf : 0);
        const SheetCreditStatusResult trust = SheetCreditStatusRun::trust(db, u"P1"_s, u"T1"_s);
        expect(c.sheet, trust.error);
        // The sheet's credit is 0 in each case: refused in the first and third, and truly zero in
        // the second, where just the paid lines carry amounts.
        EXPECT_EQ(trust.status.projectCredit, 0);
        expect(c.sheet, SheetCreditStatusRun::temporary(db, u"P1"_s, u"T1"_s).error);
    }
}

TEST(CoverFiguresRangeTotals, TheSheetsTotalsAreHeldToTheirColumns) {
    // 9 × 10^17 + 9 × 10^17 has 19 digits, one more than the column takes, so the total is refused
    // and left at 0.
    const TemporaryTotals temporary = CoverTotals::temporary(kColumnHalf, kColumnHalf, qint64(0), qint64(1));
    EXPECT_TRUE(temporary.error.contains(u"جمع"_s)) << temporary.error.toStdString();
    EXPECT_EQ(temporary.total, 0);
    // Here the sum fits, but 9 × 10^17 over a last argument of 1 is 9 × 10^19 percent, so the
    // error must name the percentage and not the total.
    const TemporaryTotals percent = CoverTotals::temporary(kColumnHalf, qint64(0), qint64(0), qint64(1));
    EXPECT_TRUE(percent.error.contains(u"درصد پيش پرداخت"_s)) << percent.error.toStdString();
    // The cast comes before the multiplication: 5 × 10^20 would overflow if the expected value
    // were computed in qint64.
    EXPECT_EQ(CoverTotals::percentOf(kHalf, 1), WideAmount(kHalf) * 100);
    const TrustTotals trust = CoverTotals::trust(qint64(0), kHalf, kHalf, qint64(0), qint64(0));
    EXPECT_TRUE(trust.error.contains(u"جمع كسورات"_s)) << trust.error.toStdString();
    // The deductions alone fit their column. Taking 9 × 10^17 from -9 × 10^17 gives -1.8 × 10^18,
    // so the limit holds on the negative side too.
    EXPECT_TRUE(CoverTotals::trust(-kColumnHalf, qint64(0), kColumnHalf, qint64(0), QVariant())
                    .error.contains(u"مبلغ قابل پرداخت"_s));
}

TEST(CoverFiguresRangePrints, ARemainderPastSixtyFourBitsStopsThePrint) {
    ContractualCoverPrintData contractual;
    contractual.cover = {{u"havale"_s, u"H-9"_s}, {u"tarikh"_s, u"05/01/01"_s}};
    // Credit less paid is -5 × 10^18 - 5 × 10^18 = -10^19. Each operand fits; just the remainder
    // made for the print does not.
    contractual.status.projectCredit = -kHalf;
    contractual.status.projectPaidCash = kHalf;
    QString error;
    EXPECT_TRUE(ContractualCoverPrint::figures(contractual, &error).isEmpty());
    EXPECT_TRUE(error.contains(u"مانده اعتبار"_s) && error.contains(u"H-9"_s)) << error.toStdString();

    // The project figures are reset first, since their remainder would otherwise be refused again
    // and hide the one of the slot. Slot index 1 is named as source 2 in the message.
    contractual.status = {};
    contractual.status.sourceSlots[1].credit = kHalf;
    contractual.status.sourceSlots[1].paid = -kHalf;
    // Without this, the message of the call before could satisfy the next check.
    error.clear();
    EXPECT_TRUE(ContractualCoverPrint::figures(contractual, &error).isEmpty());
    EXPECT_TRUE(error.contains(u"مانده منبع 2"_s)) << error.toStdString();

    SheetCoverPrintData sheet;
    // This remittance is added to what the project has already paid, 5 × 10^18 + 5 × 10^18. The
    // number's key here is havala, where the contractual row above uses havale.
    sheet.cover = {{u"havala"_s, u"H-8"_s}, {u"mablagh_havala_pardakhti"_s, kHalf}};
    sheet.status.projectPaid = kHalf;
    error.clear();
    EXPECT_TRUE(SheetCoverPrint::figures(SheetKind::Trust, sheet, &error).isEmpty());
    EXPECT_TRUE(error.contains(u"پرداختي جمع منابع با اين حواله"_s) && error.contains(u"H-8"_s)) << error.toStdString();
}

// Each step's figure past its column stops the run with the figure named; the column keeps what it held and no
// later step runs.
TEST(CoverFiguresRangeSteps, AStepsFigurePastItsColumnStopsTheRunAndIsNotWritten) {
    // The first step of each list is the one that must fail. Gross is cumulative less previous
    // work, 5 × 10^18 + 5 × 10^18 = 10^19, and the statement total is 9 × 10^17 + 9 × 10^17, too
    // wide for its column only. A minus sign in the row turns a subtraction into a growing sum.
    const struct {
        QList<std::pair<QString, qint64>> row;
        QList<Step> steps;
        QString column, caption;
    } cases[] = {
        {{{sheetcol::cumulativeWork, kHalf}, {sheetcol::previousWork, -kHalf}},
         {Step::Gross, Step::EmployerInsurance},
         sheetcol::gross,
         u"مبلغ ناويژه صورت وضعيت"_s},
        {{{sheetcol::gross, kColumnHalf}, {sheetcol::employerInsurance, kColumnHalf}},
         {Step::StatementTotal, Step::NetPayable},
         sheetcol::statementTotal,
         u"جمع کل اين صورت وضعيت"_s},
        {{{u"10vaj_zaman"_s, kHalf}, {u"5malyat"_s, kHalf}},
         {Step::TotalDeductions, Step::NetPayable},
         sheetcol::totalDeductions,
         u"جمع كسورات"_s},
        {{{sheetcol::statementTotal, kColumnHalf}, {sheetcol::totalDeductions, -kColumnHalf}},
         {Step::NetPayable},
         sheetcol::netPayable,
         u"مبلغ قابل پرداخت"_s},
        {{{sheetcol::remainingBefore, -kHalf}, {sheetcol::statementTotal, kHalf}},
         {Step::RemainingAfter, Step::NetPayable},
         sheetcol::remainingAfter,
         u"مانده با احتساب پيمانكار فعلي"_s},
    };
    for (const auto &c : cases) {
        CoverSheet sheet;
        sheet.setText(sheetcol::remittance, u"H-7"_s);
        for (const auto &[column, value] : c.row) sheet.setAmount(column, value);
        // A value of 7 in the result column tells an untouched column from one reset to 0 or
        // cleared.
        sheet.setAmount(c.column, 7);
        // The writes that set up the sheet count as changes as well, so they are forgotten here;
        // otherwise the list checked after the run could not be empty.
        sheet.clearChanges();
        ChainState state;
        // No hooks are given, as these steps work from the sheet's own columns.
        SequenceRunner runner(sheet, state, {});
        EXPECT_FALSE(runner.run(c.steps));
        EXPECT_TRUE(runner.error().contains(c.caption) && runner.error().contains(u"H-7"_s))
            << runner.error().toStdString();
        EXPECT_EQ(sheet.amount(c.column), 7) << c.column.toStdString();
        EXPECT_TRUE(sheet.changedColumns().isEmpty()) << sheet.changedColumns().join(u' ').toStdString();
    }
}

TEST_F(CoverFiguresRange, PrepaymentFiguresAndSettlementsPastTheRangeAreRefused) {
    // A prepayment of 5 × 10^18 over a contract total of 1 is 5 × 10^22 hundredths of a percent.
    EXPECT_EQ(ContractPayments::currentPercentHundredths(kHalf, 1), WideInt(kHalf) * 10000);
    // The smallest qint64 has no positive counterpart in 64 bits, so negating such a total would
    // overflow. The percentage is expected to be plain 0.
    EXPECT_EQ(ContractPayments::currentPercentHundredths(1, std::numeric_limits<qint64>::min()), 0);
    // The rate is in hundredths of a percent: 1,000,000 of them are 10,000 percent, a factor of
    // 100. The next line's 90,000 are 900 percent, a factor of 9.
    EXPECT_EQ(ContractPayments::currentSettlement(kHalf, 1'000'000), WideInt(kHalf) * 100);
    EXPECT_EQ(percentOfAmountInHundredths(kHalf, 90000), WideInt(kHalf) * 9);
    // A rate this large gives no value at all, neither a clamped nor a wrapped one.
    EXPECT_EQ(ContractPayments::priorSettlement(1000, 1e30), std::nullopt);

    // One line of 5 × 10^18 fits 64 bits, so loading succeeds; the refusal is due later, when a
    // step brings the amount to the sheet.
    line(u"P1"_s, 12, kHalf);
    LineFiguresResult lines = loadLineFigures(db, CoverSheet(), db::Condition::equals(u"proje"_s, u"P1"_s));
    ASSERT_TRUE(lines.ok()) << lines.error.toStdString();
    ContractFacts contract;
    contract.found = true;
    contract.total = 1;
    const struct {
        Step step;
        QString caption;
    } cases[] = {{Step::PrepaymentAnalysis, u"پيش پرداخت"_s}, {Step::PaidSoFar, u"پيش پرداخت"_s}};
    for (const auto &c : cases) {
        CoverSheet sheet;
        ChainState state;
        // The hooks feed the runner its line figures and contract. The first captures lines by
        // reference, so that object has to outlive the runs.
        SequenceRunner::Hooks hooks;
        hooks.lineFigures = [&lines](const CoverSheet &) { return lines; };
        hooks.contract = [&contract](const CoverSheet &) { return contract; };
        SequenceRunner runner(sheet, state, hooks);
        EXPECT_FALSE(runner.run({c.step}));
        EXPECT_TRUE(runner.error().contains(c.caption)) << runner.error().toStdString();
        // The column was never filled, so it has to stay null; a 0 here would mean that the
        // refused step had written something.
        EXPECT_TRUE(sheet.value(sheetcol::prepaymentPaid).isNull());
    }
    // Within the column, the percentage's hundredths still pass 64 bits.
    lines.figures.prepayment = kColumnHalf / 10;
    // The prepayment is now 9 × 10^16, which its column holds. Over a total of 1 it makes 9 ×
    // 10^20 hundredths of a percent, far beyond 9.22 × 10^18.
    CoverSheet sheet;
    ChainState state;
    // With no runner in between, the refusal is read from the sheet itself, where the payments
    // object leaves it.
    ContractPayments payments(sheet, state, lines.figures, contract);
    payments.paidSoFar();
    EXPECT_TRUE(sheet.refusal().contains(u"درصد پيش پرداخت جاري"_s)) << sheet.refusal().toStdString();
    EXPECT_TRUE(sheet.value(sheetcol::currentPercent).isNull());
}
