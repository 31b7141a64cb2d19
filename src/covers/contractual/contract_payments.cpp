/*
 * Sums what the expense lines say was paid and writes the paid, remaining, percentage and
 * settlement figures of the sheet. loadLineFigures hands the code rules to the absorption engine
 * in one request; its figures and the contract row then go into a ContractPayments object, whose
 * steps write to the sheet it refers to. prepaymentSettlement reads the percentage back from the
 * sheet, so in a chain it comes after the step that writes it. A percentage too large for 64-bit
 * hundredths is refused on the sheet.
 */
#include "covers/contractual/contract_payments.h"
#include "covers/contractual/sheet_formulas.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "covers/contractual/cover_rounding.h"
#include "covers/contractual/cover_texts.h"
#include "covers/contractual/previous_work.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

// Gives the same rule back, so that ranges and text codes can be chained onto the single codes.
CodeRule &plus(CodeRule &rule, std::initializer_list<double> codes) {
    for (double c : codes) rule.add(CodeSet::single(c), 0, +1);
    return rule;
}

CodeRule &minus(CodeRule &rule, std::initializer_list<double> codes) {
    for (double c : codes) rule.add(CodeSet::single(c), 0, -1);
    return rule;
}

// A null QString can reach a query as SQL NULL, which no equality matches; an empty text can still
// be compared.
QString nonNullText(const QString &text) {
    return text.isNull() ? u""_s : text;
}

// Why no settlement is worked out from a percentage this large.
QString percentTooLargeText(const QString &column, const QString &source) {
    return u"%1 در «%2» بزرگتر از آن است که مبلغی از آن حساب شود؛ چیزی ثبت نشد. درصد را بررسی کنید."_s.arg(
        texts::kColumnLabels.value(column), source);
}

} // namespace

db::Condition scopeLines(LineScope scope, const CoverSheet &sheet) {
    if (scope == LineScope::Contract)
        return db::Condition::equals(u"gharardad"_s, nonNullText(sheet.text(sheetcol::contract)));
    return db::Condition::equals(u"proje"_s, nonNullText(sheet.text(sheetcol::project)));
}

// Built once, at the first call. Lines of 500 under code 12 and 120 under code 13 leave a
// prepayment of 380.
const CodeRule &ContractPayments::prepaymentRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        plus(r, {12, 79}).add(CodeSet::open(110, 111), 0, +1);
        minus(r, {13, 80, 91, 176}).add(CodeSet::open(111, 112), 0, -1);
        return r;
    }();
    return rule;
}

const CodeRule &ContractPayments::currentOnAccountRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        plus(r, {14});
        return minus(r, {15});
    }();
    return rule;
}

// The code 50.1 is given as text: unlike the whole numbers beside it, it has no exact double.
const CodeRule &ContractPayments::priorOnAccountRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        plus(r, {49});
        minus(r, {177, 50, 146}).add(CodeSet::textCode(u"50.1"_s), 0, -1);
        return r;
    }();
    return rule;
}

// The signs belong to this rule alone: 80 adds here though it subtracts from the prepayment. The
// half-open ranges leave out their upper ends, so 29, 62 and 79 count for nothing here.
const CodeRule &ContractPayments::totalPaidRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        plus(r, {1,  2,  3,  4,  5,  6,   7,   8,   9,   10,  11,  12,  14,  16,  18,  63,  64,  65,  66,  69,
                 80, 89, 90, 92, 93, 127, 129, 142, 143, 144, 147, 148, 149, 150, 151, 152, 170, 171, 173, 178});
        r.add(CodeSet::closedOpen(20, 29), 0, +1)
            .add(CodeSet::closedOpen(53, 62), 0, +1)
            .add(CodeSet::closedOpen(70, 79), 0, +1)
            .add(CodeSet::open(110, 111), 0, +1)
            .add(CodeSet::open(114, 115), 0, +1)
            .add(CodeSet::closed(164, 166), 0, +1);
        minus(r, {13, 15, 19, 48, 50, 67, 68, 91, 94, 176, 125, 126, 128, 141});
        r.add(CodeSet::textCode(u"88.1"_s), 0, -1)
            .add(CodeSet::open(101, 110), 0, -1)
            .add(CodeSet::open(111, 112), 0, -1)
            .add(CodeSet::open(113, 114), 0, -1);
        return r;
    }();
    return rule;
}

LineFiguresResult loadLineFigures(const QSqlDatabase &db, const CoverSheet &sheet, LineScope scope) {
    return loadLineFigures(db, sheet, scopeLines(scope, sheet));
}

LineFiguresResult loadLineFigures(const QSqlDatabase &db, const CoverSheet &sheet, const db::Condition &lines) {
    using namespace absorption;
    AbsorptionRequest r;
    r.lines = lines;
    // The order is a contract with the reading below: measures 0 to 3 are these four, and 4 is the
    // previous work, present only when the statement type has a set. A measure put in between
    // shifts every index after it.
    r.measures = {
        Measure::codes(ContractPayments::prepaymentRule()), Measure::codes(ContractPayments::currentOnAccountRule()),
        Measure::codes(ContractPayments::priorOnAccountRule()), Measure::codes(ContractPayments::totalPaidRule())};
    const std::optional<int> set = PreviousWork::resultingSet(sheet.text(sheetcol::statementType));
    if (set) r.measures << Measure::codes(previousWorkSets().at(*set).rule);
    r.edgeColumns = {u"manb"_s};
    // The credit is chosen by project even when the lines are chosen by contract number, so the
    // remaining credit then sets one contract's payments against the whole project's credit.
    r.credit = CreditRequest{u"atbar_ablagi"_s,
                             {},
                             db::Condition::equals(u"proje"_s, nonNullText(sheet.text(sheetcol::project))),
                             {u"jam_atabr"_s}};

    LineFiguresResult out;
    const AbsorptionResult res = computeAbsorption(db, r);
    // On an error the figures stay at their zero defaults, which look like a scope without
    // payments; check ok() before using them.
    if (!res.ok()) {
        out.error = res.error();
        return out;
    }
    const KeyFigures &k = res.at(Key());
    LineFigures &f = out.figures;
    f.prepayment = k.measures.value(0).category(0);
    f.currentOnAccount = k.measures.value(1).category(0);
    f.priorOnAccount = k.measures.value(2).category(0);
    f.totalPaid = k.measures.value(3).category(0);
    f.projectCredit = k.credit.empty() ? 0 : k.credit[0];
    f.lineCount = k.lineCount;
    // A first line whose `manb` is NULL also gives an empty text, so only lineCount tells whether
    // the scope has lines.
    f.firstLineSource = k.firstLine.isEmpty() || k.firstLine[0].isNull() ? QString() : k.firstLine[0].toString();
    // A scope without lines has done no work before: its previous work is 0, never the figure the sheet held.
    if (set && (k.lineCount == 0 || PreviousWork::sourceGuardHolds(f.firstLineSource)))
        f.previousWork = k.lineCount == 0 ? 0 : k.measures.value(4).category(0);
    return out;
}

// `found` means that the record has fields, not that they hold values: a caller that finds no row
// must pass a record without fields, as a row of nulls would count as found.
ContractFacts ContractFacts::fromRecord(const QSqlRecord &record) {
    ContractFacts c;
    c.found = !record.isEmpty();
    c.plan = record.value(u"barname"_s).toString();
    c.planTitle = record.value(u"onvan_barname"_s).toString();
    c.project = record.value(u"proje"_s).toString();
    c.projectTitle = record.value(u"onvan_proje"_s).toString();
    c.projectStatus = record.value(u"onvan_vazeyat_proje"_s).toString();
    c.total = amountFromVariant(record.value(u"jam_kol"_s));
    c.initialAmount = amountFromVariant(record.value(u"m_1peyman"_s));
    return c;
}

// The product is formed in WideInt because an amount times 10000 can pass 64 bits. A prepayment of
// 250 on a total of 1,200 gives 2,500,000 / 1,200 = 2083.3, so 2083, which is 20.83 %.
WideInt ContractPayments::currentPercentHundredths(qint64 prepayment, qint64 contractTotal) {
    if (contractTotal == 0) return 0;
    WideInt num = WideInt(prepayment) * 10000;
    WideInt den = contractTotal;
    // The sign moves to the numerator, so the divisor is positive. Negating the lowest 64-bit
    // value gives 2^63, which only WideInt can hold and the next step halves.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // The denominator as a whole positive number of 64 bits: 2^63 itself halves both sides (the rounding is the
    // same, since the numerator stays even).
    if (den > std::numeric_limits<qint64>::max()) {
        num /= 2;
        den /= 2;
    }
    return divideHalfAway(num, qint64(den));
}

// The two roundings differ and cannot be merged. A gross of 1,005 at 10.00 % gives N = 10,050,
// then 100.5, which goes to the even 100; a gross of 1,015 gives 101.5 and goes to 102.
WideInt ContractPayments::currentSettlement(qint64 gross, qint64 percentHundredths) {
    const WideInt n = divideHalfAway(WideInt(gross) * percentHundredths, 100);
    return divideHalfEven(n, 100);
}

std::optional<qint64> ContractPayments::shownHundredths(const QVariant &percent) {
    bool ok = false;
    const double value = percent.isNull() ? 0.0 : percent.toDouble(&ok);
    // A null never sets `ok`, so it leaves here with 0, as do unreadable text, infinity and NaN.
    // Callers take 0 as a settlement of nothing and nullopt as a refusal, so the two must stay
    // apart.
    if (!ok || !std::isfinite(value)) return 0;
    // The percentage is shown with two decimals; a settlement takes the hundredths shown (12.345 typed shows and
    // counts as 12.35).
    return percentHundredths(value);
}

std::optional<WideInt> ContractPayments::priorSettlement(qint64 gross, const QVariant &priorPercent) {
    const std::optional<qint64> hundredths = shownHundredths(priorPercent);
    if (!hundredths) return std::nullopt;
    return percentOfAmountInHundredths(gross, *hundredths);
}

void ContractPayments::writePercent() {
    // Without a contract row the total counts as 0, which makes the percentage 0 and the column
    // empty.
    const WideInt h = currentPercentHundredths(m_lines.prepayment, m_contract.found ? m_contract.total : 0);
    if (!fitsIn64Bits(h)) {
        m_sheet.refuse(percentTooLargeText(sheetcol::currentPercent, m_sheet.source()));
        return;
    }
    // Zero is stored as null and shownHundredths reads it back as 0; 2083 hundredths are stored as
    // 20.83.
    m_sheet.setValue(sheetcol::currentPercent, h == 0 ? QVariant() : QVariant(double(h) / 100.0));
}

void ContractPayments::paidSoFar() {
    // Only an empty total is filled with 0; a figure already there stays.
    if (m_sheet.isEmpty(sheetcol::statementTotal)) m_sheet.setAmount(sheetcol::statementTotal, 0);
    m_sheet.setComputedAmount(sheetcol::prepaymentPaid, m_lines.prepayment);
    writePercent();
    // The total paid goes to the chain state and not to a column; remainingBefore takes it from
    // there.
    m_state.totalPaid = m_lines.totalPaid;
}

void ContractPayments::remainingBefore() {
    paidSoFar();
    // Widening the credit first keeps the subtraction from overflowing 64 bits. A credit of 1,000
    // with 1,200 paid is passed on as -200.
    m_sheet.setComputedAmount(sheetcol::remainingBefore, WideInt(m_lines.projectCredit) - m_state.totalPaid);
}

// Works from the sheet's present columns alone, without line figures or a contract, so the columns
// its formula reads must be up to date before the call.
void ContractPayments::remainingAfter(CoverSheet &sheet) {
    sheet.setComputedAmount(sheetcol::remainingAfter, sheetFigure(sheetformula::remainingAfter(), sheet));
}

// Writes the same prepayment and percentage as paidSoFar, but leaves the chain's total paid
// untouched.
void ContractPayments::prepaymentAnalysis() {
    if (m_sheet.isEmpty(sheetcol::statementTotal)) m_sheet.setAmount(sheetcol::statementTotal, 0);
    m_sheet.setComputedAmount(sheetcol::prepaymentPaid, m_lines.prepayment);
    m_sheet.setComputedAmount(sheetcol::currentOnAccount, m_lines.currentOnAccount);
    m_sheet.setComputedAmount(sheetcol::priorOnAccount, m_lines.priorOnAccount);
    writePercent();
}

void ContractPayments::prepaymentSettlement(CoverSheet &sheet) {
    // The gross and the two percentages as the sheet holds them and its boxes show them, whatever made them: a chain,
    // a percentage typed, a window just opened on a stored sheet.
    const qint64 gross = sheet.amount(sheetcol::gross);
    // The test is on the optional and not on its value, so a percentage of 0 still writes a
    // settlement of 0. The two settlements are judged apart: a refusal of this one does not keep
    // the prior-years one from being worked out.
    if (const std::optional<qint64> current = shownHundredths(sheet.value(sheetcol::currentPercent)))
        sheet.setComputedAmount(sheetcol::currentPrepaymentSettlement, currentSettlement(gross, *current));
    else
        sheet.refuse(percentTooLargeText(sheetcol::currentPercent, sheet.source()));
    if (const std::optional<WideInt> prior = priorSettlement(gross, sheet.value(sheetcol::priorPercent)))
        sheet.setComputedAmount(sheetcol::priorPrepaymentSettlement, *prior);
    else
        sheet.refuse(percentTooLargeText(sheetcol::priorPercent, sheet.source()));
}

} // namespace vartash::covers
