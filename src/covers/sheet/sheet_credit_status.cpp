/*
 * Works out the money figures kept in a cover row. run() sums the credit rows and paid lines of a
 * project and its plan through one FigureCheck, and returns figures only once they have settled
 * and fit their columns; trustColumns() and temporaryColumns() pair them with column names. The
 * row formulas stand apart from that path: they work from the cover's own amounts, and CoverTotals
 * evaluates them by position. Results that may pass 64 bits stay in WideAmount until fits() has
 * accepted them.
 */
#include "covers/sheet/sheet_credit_status.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/fixed_title.h"
#include "covers/cover_credit_status.h"
#include "covers/cover_figure_check.h"
#include "db/condition.h"
#include "report/quotient.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace vartash::covers {

// Takes out the entry of 171 first and then widens the entry of 170 to cover 170 to 171, so 171 is
// counted through that entry and not by one of its own. sumPaid() measures with this rule for both
// kinds of cover, so a change here moves the stored paid figures of temporary covers too.
const CodeRule &CoverPaidRules::trust() {
    static const CodeRule rule = CoverCreditStatus::paidRule().amended(
        {RuleAmendment::remove(CodeSet::single(171)),
         RuleAmendment::replaceSet(CodeSet::single(170), CodeSet::closed(170, 171))});
    return rule;
}

const CodeRule &CoverPaidRules::temporaryPrint() {
    static const CodeRule rule = CoverCreditStatus::paidRule().amended({RuleAmendment::remove(CodeSet::single(176))});
    return rule;
}

namespace {

struct CreditSums {
    qint64 credit = 0, allocation = 0, received = 0;
};

// The credit columns of every row of the key; the sums go to `check` (named by `whose`: "پروژه", "طرح").
QString sumCredit(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QString &key,
                  const QString &whose, CreditSums &out, FigureCheck &check) {
    // The column order is the order of q.value(0) to q.value(2) below, so both must change
    // together.
    db::Select select{
        table, {u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s}, db::Condition::equals(keyColumn, key), {}, 0};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString error;
    if (!select.exec(db, q, &error)) return error;
    // The source is set before the adds so that the figures are checked under this key. A key
    // without rows leaves the sums at 0 and is no error.
    check.setSource(whose + u' ' + key);
    while (q.next()) {
        check.add(out.credit, u"اعتبار "_s + whose, amountFromVariant(q.value(0)));
        check.add(out.allocation, u"تخصيص "_s + whose, amountFromVariant(q.value(1)));
        check.add(out.received, u"دريافتي "_s + whose, amountFromVariant(q.value(2)));
    }
    return {};
}

struct PaidSums {
    qint64 cash = 0;     // lines without a payment kind
    qint64 treasury = 0; // lines of exactly the treasury-document kind
    qint64 all = 0;      // every line
};

QString sumPaid(const QSqlDatabase &db, const QString &keyColumn, const QString &key, const QString &whose,
                PaidSums &out, FigureCheck &check) {
    using namespace absorption;
    AbsorptionRequest request;
    request.keyColumns = {u"noe_pardakht"_s};
    request.lines = db::Condition::equals(keyColumn, key);
    request.lineIdentities = false;
    request.measures = {Measure::codes(CoverPaidRules::trust())};
    const AbsorptionResult result = computeAbsorption(db, request);
    if (!result.ok()) return result.error();
    check.setSource(whose + u' ' + key);
    for (auto it = result.byKey().cbegin(); it != result.byKey().cend(); ++it) {
        const qint64 paid = it.value().measures.value(0).category(0);
        // Every group goes into `all`, and at most one of the other sums takes it as well. Groups
        // of 500 without a kind, 300 of treasury documents and 50 of another kind give all 850,
        // cash 500 and treasury 300.
        check.add(out.all, u"پرداختي "_s + whose, paid);
        if (it.key().isNull(0))
            check.add(out.cash, u"پرداختي "_s + whose, paid);
        else if (isTitle(it.key().text(0), treasuryPaymentKind()))
            check.add(out.treasury, u"پرداختي اسناد "_s + whose, paid);
    }
    return {};
}

SheetCreditStatusResult run(const QSqlDatabase &db, const QString &project, const QString &plan, bool trust) {
    SheetCreditStatusResult out;
    absorption::ReadSnapshot snapshot(db);
    if (!snapshot.ok()) {
        out.error = snapshot.error();
        return out;
    }
    const QString ofProject = u"پروژه"_s, ofPlan = u"طرح"_s;
    CreditSums p, t;
    PaidSums pp, tp;
    FigureCheck check;
    // All four sums run while the braced list is built, left to right, before any message is
    // looked at. A failed query therefore does not stop the later ones, and the first message in
    // list order is returned.
    for (const QString &e :
         {sumCredit(db, u"atbar_ablagi"_s, u"proje"_s, project, ofProject, p, check),
          sumCredit(db, u"sabt_takhsis"_s, u"barname"_s, plan, ofPlan, t, check),
          sumPaid(db, u"barname"_s, plan, ofPlan, tp, check), sumPaid(db, u"proje"_s, project, ofProject, pp, check)})
        if (!e.isEmpty()) {
            out.error = e;
            return out;
        }
    // The sums are judged here in one place before any is copied; out.status is still untouched,
    // so a refusal returns figures of 0.
    if (!check.settle()) {
        out.error = check.refusal();
        return out;
    }
    SheetCreditStatus &s = out.status;
    s.projectCredit = p.credit;
    s.projectAllocation = p.allocation;
    s.projectReceived = p.received;
    s.planCredit = t.credit;
    s.planAllocation = t.allocation;
    s.planReceived = t.received;
    WideAmount projectRemaining = 0, planRemaining = 0;
    // A line of another payment kind lowers only the temporary remaining: with 1000 received, 500
    // in cash, 300 in treasury documents and 50 of another kind, trust leaves 200 and temporary
    // 1000 − 850 = 150.
    if (trust) {
        s.projectPaid = pp.cash;
        s.projectPaidTreasury = pp.treasury;
        s.planPaid = tp.cash;
        s.planPaidTreasury = tp.treasury;
        projectRemaining = AmountSum(s.projectReceived).subtract(s.projectPaidTreasury).subtract(s.projectPaid).wide();
    } else {
        s.projectPaid = pp.all;
        s.planPaid = tp.all;
        // Widening the first operand makes the whole subtraction wide, so it cannot overflow
        // before the width check.
        projectRemaining = WideAmount(s.projectReceived) - s.projectPaid;
        planRemaining = WideAmount(s.planReceived) - s.planPaid;
    }
    // Every figure is stored in the cover row: each is held to its column's digits before anything is written.
    const QList<std::tuple<QString, QString, WideAmount>> stored = {
        {ofProject, u"اعتبار"_s, s.projectCredit},
        {ofProject, u"تخصيص"_s, s.projectAllocation},
        {ofProject, u"دريافتي"_s, s.projectReceived},
        {ofProject, u"پرداختي"_s, s.projectPaid},
        {ofProject, u"پرداختي اسناد"_s, s.projectPaidTreasury},
        {ofProject, u"مانده"_s, projectRemaining},
        {ofPlan, u"اعتبار"_s, s.planCredit},
        {ofPlan, u"تخصيص"_s, s.planAllocation},
        {ofPlan, u"دريافتي"_s, s.planReceived},
        {ofPlan, u"پرداختي"_s, s.planPaid},
        {ofPlan, u"پرداختي اسناد"_s, s.planPaidTreasury},
        {ofPlan, u"مانده"_s, planRemaining}};
    for (const auto &[whose, figure, value] : stored) {
        check.setSource(whose + u' ' + (whose == ofProject ? project : plan));
        if (!check.fits(figure + u' ' + whose, value, kAmountColumnDigits)) {
            // The status is already filled by now, so it is replaced whole to keep a refused
            // result from carrying figures.
            out = SheetCreditStatusResult{};
            out.error = check.refusal();
            return out;
        }
    }
    s.projectRemaining = qint64(projectRemaining);
    s.planRemaining = qint64(planRemaining);
    return out;
}

QVariant digits(qint64 v) {
    return QString::number(v);
}

} // namespace

SheetCreditStatusResult SheetCreditStatusRun::trust(const QSqlDatabase &perYear, const QString &project,
                                                    const QString &plan) {
    return run(perYear, project, plan, true);
}

SheetCreditStatusResult SheetCreditStatusRun::temporary(const QSqlDatabase &perYear, const QString &project,
                                                        const QString &plan) {
    return run(perYear, project, plan, false);
}

// Belongs to a status made by SheetCreditStatusRun::trust(). That run leaves planRemaining at 0
// without computing it, and t_mande is not listed here, so that 0 does not reach the row.
QList<QPair<QString, QVariant>> SheetCreditStatus::trustColumns() const {
    return {{u"p_atbar"_s, digits(projectCredit)},      {u"p_takhsis"_s, digits(projectAllocation)},
            {u"p_daryafti"_s, digits(projectReceived)}, {u"t_atbar"_s, digits(planCredit)},
            {u"t_takhsis"_s, digits(planAllocation)},   {u"t_daryafti"_s, digits(planReceived)},
            {u"t_pardakhti"_s, digits(planPaid)},       {u"t_pardakhti_asnad"_s, digits(planPaidTreasury)},
            {u"p_pardakhti"_s, digits(projectPaid)},    {u"p_pardakhti_asnad"_s, digits(projectPaidTreasury)},
            {u"p_mande"_s, digits(projectRemaining)}};
}

// Belongs to a status made by SheetCreditStatusRun::temporary(). Its paid figures already include
// the treasury lines, so no treasury column is listed.
QList<QPair<QString, QVariant>> SheetCreditStatus::temporaryColumns() const {
    return {{u"p_atbar"_s, digits(projectCredit)},      {u"p_takhsis"_s, digits(projectAllocation)},
            {u"p_daryafti"_s, digits(projectReceived)}, {u"p_pardakhti"_s, digits(projectPaid)},
            {u"p_mande"_s, digits(projectRemaining)},   {u"t_atbar"_s, digits(planCredit)},
            {u"t_takhsis"_s, digits(planAllocation)},   {u"t_daryafti"_s, digits(planReceived)},
            {u"t_pardakhti"_s, digits(planPaid)},       {u"t_mande"_s, digits(planRemaining)}};
}

// CoverTotals::trust() takes entries 0 and 2 by position, so moving one means changing it too.
// jam_kosorat stands before mablagh_ghabel_pardakht, which reads it. With 1000 remitted and
// deductions of 10, 5, 3 and 2, they give 20 and 1000 − 20 = 980.
const QList<RowFormula> &trustCoverFormulas() {
    static const QList<RowFormula> formulas = {
        {u"jam_kosorat"_s, {u"10_kosor_vajhe_zaman"_s, u"bime"_s, u"maliat"_s, u"bedehi"_s}, {}},
        {u"jam"_s, {u"mablagh_havala_pardakhti"_s}, {}},
        {u"mablagh_ghabel_pardakht"_s, {u"mablagh_havala_pardakhti"_s, u"jam_kosorat"_s}, firstLessTheRest}};
    return formulas;
}

// CoverTotals::temporary() takes entry 0 as the total and entry 1 as the percentage. Each function
// gets its parts in the order of the column names beside it.
const QList<RowFormula> &temporaryCoverFormulas() {
    static const QList<RowFormula> formulas = {
        {u"jam"_s,
         {u"pish_pardakht"_s, u"ala_hesab"_s, u"tankha"_s},
         [](const QList<qint64> &parts) -> std::optional<WideAmount> {
             return AmountSum(parts.at(0)).add(parts.at(1)).subtract(parts.at(2)).wide();
         }},
        // No percentage of an initial amount of 0.
        {u"darsad_p"_s, {u"pish_pardakht"_s, u"mablagh_avaliye"_s}, [](const QList<qint64> &parts) {
             return CoverTotals::percentOf(parts.at(0), parts.at(1));
         }}};
    return formulas;
}

namespace {

// Turns a missing result into 0, which suits the sums; the percentage goes through
// rowFormulaValue() directly, because there "none" must stay apart from 0.
WideAmount figureOf(const RowFormula &formula, const QList<qint64> &parts) {
    return rowFormulaValue(formula, parts).value_or(0);
}

} // namespace

TrustTotals CoverTotals::trust(const QVariant &amount, const QVariant &retention, const QVariant &insurance,
                               const QVariant &tax, const QVariant &debt) {
    TrustTotals t;
    const QList<RowFormula> &formulas = trustCoverFormulas();
    t.total = amountFromVariant(amount);
    const WideAmount deductions = figureOf(formulas.at(0), {amountFromVariant(retention), amountFromVariant(insurance),
                                                            amountFromVariant(tax), amountFromVariant(debt)});
    FigureCheck check(u"روكش اماني"_s);
    // A formula takes its parts as qint64, so deductions past 64 bits cannot be handed to entry 2;
    // the same subtraction is then done directly in WideAmount.
    const WideAmount net = fitsIn64Bits(deductions) ? figureOf(formulas.at(2), {t.total, qint64(deductions)})
                                                    : WideAmount(t.total) - deductions;
    if (!check.fits(u"جمع كسورات"_s, deductions, kAmountColumnDigits) ||
        !check.fits(u"مبلغ قابل پرداخت"_s, net, kAmountColumnDigits)) {
        t.error = check.refusal();
        return t;
    }
    t.deductions = qint64(deductions);
    t.net = qint64(net);
    return t;
}

// Rounds once, from the quotient and not from an already rounded figure: 125 of 1000 is 12.5 and
// gives 13, −125 of 1000 gives −13.
std::optional<WideAmount> CoverTotals::percentOf(qint64 part, qint64 whole) {
    if (whole == 0) return std::nullopt;
    // part × 100 passes 2^63, and so may the percentage; it is shown whole, rounded as every shown figure is.
    const std::optional<report::Quotient> percent = report::Quotient::of(WideAmount(part) * 100, whole);
    const std::optional<report::Quotient> shown = percent ? percent->rounded(0, report::kShownHalves) : std::nullopt;
    if (!shown) return std::nullopt;
    return shown->wholePart();
}

QString CoverTotals::temporaryColumnFor(const QVariant &headingCode) {
    if (headingCode.isNull()) return {};
    bool ok = false;
    // Read as a number, so a code held as text matches as well; the comparisons are exact, so 12.5
    // fills no column.
    const double code = headingCode.toDouble(&ok);
    if (!ok) return {};
    if (code == 12) return u"pish_pardakht"_s;
    if (code == 14) return u"ala_hesab"_s;
    if (code == 16 || code == 18) return u"tankha"_s;
    return {};
}

TemporaryTotals CoverTotals::temporary(const QVariant &prepayment, const QVariant &onAccount, const QVariant &pettyCash,
                                       const QVariant &initialAmount) {
    TemporaryTotals t;
    const QList<RowFormula> &formulas = temporaryCoverFormulas();
    const qint64 p = amountFromVariant(prepayment);
    const WideAmount total = figureOf(formulas.at(0), {p, amountFromVariant(onAccount), amountFromVariant(pettyCash)});
    FigureCheck check(u"روكش موقت"_s);
    if (!check.fits(u"جمع"_s, total, kAmountColumnDigits)) {
        t.error = check.refusal();
        return t;
    }
    // A percentage can be far wider than the total when the initial amount is tiny, so it has its
    // own width check. Amounts of 500, 200 and 100 on an initial 4000 give a total of 600 and 12.5
    // percent, kept as 13.
    const std::optional<WideAmount> percent = rowFormulaValue(formulas.at(1), {p, amountFromVariant(initialAmount)});
    if (percent && !check.fits(u"درصد پيش پرداخت"_s, *percent, kAmountColumnDigits)) {
        t.error = check.refusal();
        return t;
    }
    t.total = qint64(total);
    if (percent) t.percent = qint64(*percent);
    return t;
}

} // namespace vartash::covers
