/*
 * Builds the ordered step lists of the window's commands and inputs, and carries such a list out
 * on one cover sheet. The list functions only return steps; run() passes them one by one to
 * runStep(), which calls the window's hook or a computation. Steps hand results on through the
 * sheet and the chain state, so a list's order decides what a later step reads. Line figures and
 * the contract row are fetched when first needed and then kept. A run stops at the first step that
 * fails or whose figure the sheet refuses; otherwise it ends by bringing the sheet formulas up to
 * date.
 */
#include "covers/contractual/cover_sequences.h"

#include "covers/contractual/sheet_formulas.h"

#include <algorithm>

namespace vartash::covers {

namespace sequences {

// TotalDeductions and NetPayable stand before PrepaymentSettlement here, whereas cumulativeWork()
// runs them after it.
QList<Step> recomputationChain() {
    return {Step::EditState,         Step::PreviousWork,       Step::Gross,
            Step::EmployerInsurance, Step::StatementTotal,     Step::ContractStatusCopy,
            Step::PaymentSourceCopy, Step::PaidSoFar,          Step::RemainingBefore,
            Step::RemainingAfter,    Step::Retention10,        Step::Retention5,
            Step::TaxStep,           Step::Insurance,          Step::TotalDeductions,
            Step::NetPayable,        Step::PrepaymentAnalysis, Step::PrepaymentSettlement,
            Step::PostAndReturn};
}

QList<Step> statementChain() {
    return {Step::EditState,
            Step::Gross,
            Step::EmployerInsurance,
            Step::ContractStatusCopy,
            Step::PaidSoFar,
            Step::RemainingBefore,
            Step::RemainingAfter,
            Step::Retention10,
            Step::Retention5,
            Step::TaxStep,
            Step::Insurance,
            Step::PrepaymentAnalysis,
            Step::PrepaymentSettlement,
            Step::PostAndReturn};
}

QList<Step> cumulativeWork() {
    // Save comes first so that a refused save stops the run before any figure is touched.
    QList<Step> s = {Step::Save, Step::LineScopeSelection, Step::Notice};
    s << statementChain();
    s << QList<Step>{Step::FocusEmployerInsurance, Step::PaymentSourceCopy, Step::ValueAddedTax,
                     Step::StatementTotal,         Step::TotalDeductions,   Step::NetPayable};
    return s;
}

QList<Step> employerInsurance() {
    return {Step::ValueAddedTax, Step::StatementTotal, Step::RemainingAfter, Step::NetPayable};
}

QList<Step> lateCompensation() {
    return {Step::PostAndReturn, Step::StatementTotal};
}

QList<Step> deductions() {
    return {Step::TotalDeductions, Step::NetPayable};
}

QList<Step> contractNumberEnter() {
    return {Step::CopiesFromContract, Step::ContractStatusCopy, Step::PaymentSourceCopy};
}

QList<Step> deductionsPanel() {
    return {Step::LineScopeSelection, Step::PrepaymentAnalysis};
}

// The first PostAndReturn comes before PreviousWork, the one step here that reads the line
// figures, so they are read after the row with its new type went to the window.
QList<Step> statementTypeChosen() {
    return {Step::LineScopeSelection, Step::Notice,       Step::PostAndReturn,
            Step::EditState,          Step::PreviousWork, Step::PostAndReturn};
}

// ContractStatusCopy is left out because it would replace the status on the sheet with the
// contract's.
QList<Step> projectStatus() {
    return {Step::Retention10, Step::Retention5, Step::TotalDeductions, Step::NetPayable, Step::PostAndReturn};
}

QList<Step> prepaymentRates() {
    return {Step::PrepaymentSettlement, Step::TotalDeductions, Step::NetPayable};
}

QList<Step> grossFigures() {
    // What the cumulative work's Enter runs besides the window's steps, leaving out the copies and the payments that
    // read no gross. The settlement reads the percentages the sheet holds: a percentage typed stands until a chain
    // works it out again from the lines.
    static const QList<Step> readNoGross = {
        Step::Save,          Step::LineScopeSelection,     Step::Notice,
        Step::PostAndReturn, Step::FocusEmployerInsurance, Step::EditState,
        Step::TaxStep,       Step::ContractStatusCopy,     Step::PaymentSourceCopy,
        Step::PaidSoFar,     Step::RemainingBefore,        Step::PrepaymentAnalysis};
    // Because the list is derived, a step added to cumulativeWork() or statementChain() counts as
    // made from the gross unless it is also named in readNoGross. What remains now runs from Gross
    // to NetPayable, with RemainingAfter among it.
    QList<Step> s = cumulativeWork();
    s.removeIf([](Step step) { return readNoGross.contains(step); });
    return s;
}

// Looks for the gross figures as an ordered, not necessarily adjacent, subsequence from the first
// PreviousWork or Gross onwards. cumulativeWork() contains them all and comes back unchanged;
// recomputationChain() has no ValueAddedTax, so the whole list is appended, not just the missing
// part.
QList<Step> carriedOn(const QList<Step> &steps) {
    const auto moves =
        std::find_if(steps.cbegin(), steps.cend(), [](Step s) { return s == Step::PreviousWork || s == Step::Gross; });
    if (moves == steps.cend()) return steps;
    // The figures of the gross made after it moved, in their order, need nothing more.
    const QList<Step> figures = grossFigures();
    auto next = figures.cbegin();
    for (auto it = moves; it != steps.cend() && next != figures.cend(); ++it)
        if (*it == *next) ++next;
    if (next == figures.cend()) return steps;
    return steps + figures;
}

} // namespace sequences

// One listed step is enough: deductions() counts as writing through NetPayable, while
// deductionsPanel() and contractNumberEnter() do not.
bool sequenceWrites(const QList<Step> &steps) {
    for (Step s : steps) switch (s) {
        case Step::PostAndReturn:
        case Step::Gross:
        case Step::EmployerInsurance:
        case Step::StatementTotal:
        case Step::ValueAddedTax:
        case Step::NetPayable:
            return true;
        default:
            break;
        }
    return false;
}

// The sheet and the chain state are held by reference and must outlive the runner.
SequenceRunner::SequenceRunner(CoverSheet &sheet, ChainState &state, Hooks hooks)
    : m_sheet(sheet), m_state(state), m_hooks(std::move(hooks)) {}

bool SequenceRunner::run(const QList<Step> &steps) {
    m_error.clear();
    for (Step s : steps) {
        if (!runStep(s)) return false;
        // A figure its column cannot hold stops the run before anything is written.
        if (!m_sheet.refusal().isEmpty()) {
            m_error = m_sheet.refusal();
            return false;
        }
    }
    // Whatever the steps left, the figures made of the sheet's own columns are what those columns make, as the sheet
    // is written and printed.
    for (const RowFormula &formula : sheetFormulas()) {
        const WideAmount figure = sheetFigure(formula, m_sheet);
        // An empty column is filled even when its figure is 0; a column that already holds the
        // figure is not set again.
        if (m_sheet.isEmpty(formula.column) || m_sheet.amount(formula.column) != figure)
            m_sheet.setComputedAmount(formula.column, figure);
    }
    // The formulas above can also produce a figure that does not fit, so the refusal is read once
    // more.
    m_error = m_sheet.refusal();
    return m_error.isEmpty();
}

// Returns null with m_error set when the read fails, and keeps nothing then, so a later call asks
// again. The pointer leads into m_lines and is void once that is reset.
const LineFigures *SequenceRunner::lines() {
    if (!m_lines) {
        if (!m_hooks.lineFigures) {
            m_lines = LineFigures{};
        } else {
            LineFiguresResult r = m_hooks.lineFigures(m_sheet);
            if (!r.ok()) {
                m_error = r.error;
                return nullptr;
            }
            m_lines = r.figures;
        }
    }
    return &*m_lines;
}

const ContractFacts &SequenceRunner::contract() {
    if (!m_contract) m_contract = m_hooks.contract ? m_hooks.contract(m_sheet) : ContractFacts{};
    return *m_contract;
}

// Works in two stages: the first switch takes the steps that need no line figures, so a run made
// of these alone never reads the expense lines. The computation objects live for one step; what
// must last goes into m_sheet or m_state.
bool SequenceRunner::runStep(Step step) {
    StatementComputation statement(m_sheet, m_state);
    switch (step) {
    case Step::Save:
    case Step::LineScopeSelection:
    case Step::Notice:
    case Step::PostAndReturn:
    case Step::FocusEmployerInsurance:
    case Step::CopiesFromContract:
        if (step == Step::CopiesFromContract) m_lines.reset(); // the project may change with the copies
        // Without a hook the step counts as done. A false from the window leaves m_error empty,
        // which tells its stop from a failed read or a refused figure.
        return !m_hooks.windowStep || m_hooks.windowStep(step);
    // These two keep their place in the lists but change nothing on the sheet.
    case Step::EditState:
    case Step::TaxStep:
        return true;
    case Step::Gross:
        statement.gross();
        return true;
    case Step::EmployerInsurance:
        statement.employerInsurance();
        return true;
    case Step::StatementTotal:
        statement.statementTotal();
        return true;
    case Step::ValueAddedTax:
        statement.valueAddedTax();
        return true;
    case Step::Retention10:
        statement.retention10();
        return true;
    case Step::Retention5:
        statement.retention5();
        return true;
    case Step::Insurance:
        statement.insurance();
        return true;
    case Step::TotalDeductions:
        statement.totalDeductions();
        return true;
    case Step::NetPayable:
        statement.netPayable();
        return true;
    case Step::RemainingAfter:
        ContractPayments::remainingAfter(m_sheet);
        return true;
    case Step::PrepaymentSettlement:
        ContractPayments::prepaymentSettlement(m_sheet);
        return true;
    case Step::ContractStatusCopy:
        // A contract that is not found clears the status instead of leaving the old one.
        m_sheet.setText(sheetcol::projectStatus, contract().found ? contract().projectStatus : QString());
        return true;
    default:
        break;
    }

    const LineFigures *l = lines();
    if (!l) return false;
    // The contract is looked up here for every step that gets this far, even PreviousWork, which
    // does not use it.
    ContractPayments payments(m_sheet, m_state, *l, contract());
    switch (step) {
    case Step::PreviousWork:
        // Without a previous work in the line figures the column keeps its value.
        if (l->previousWork) m_sheet.setComputedAmount(sheetcol::previousWork, *l->previousWork);
        return true;
    case Step::PaymentSourceCopy:
        m_sheet.setText(sheetcol::paymentSource, l->firstLineSource);
        return true;
    case Step::PaidSoFar:
        payments.paidSoFar();
        return true;
    case Step::RemainingBefore:
        payments.remainingBefore();
        return true;
    case Step::PrepaymentAnalysis:
        payments.prepaymentAnalysis();
        return true;
    default:
        return true;
    }
}

} // namespace vartash::covers
