#pragma once
// The fixed sequences the cover window runs its steps in, and the runner that carries them out on a sheet. The
// order is the office's: some figures are computed from columns that a later step recomputes (the remaining credit
// after this statement, the deductions of the recomputation chain), and they are kept so.
//
// The steps that the window itself carries (saving, selecting the lines, the notice, moving the focus, copying
// from the contract) are handed to the window; the sums of the expense lines are read once per run, at the first
// step that needs them, through the absorption engine. A step that stored the row in the old program now only
// marks the run as writing: the window writes the row once at the end of the run, in one transaction.
#include "covers/contractual/contract_payments.h"
#include "covers/contractual/cover_sheet.h"
#include "covers/contractual/statement_computation.h"

#include <QList>
#include <functional>

namespace vartash::covers {

enum class Step {
    // Carried by the window.
    Save,                   // the save command (rights, checks, audit stamp); refusing stops the run
    LineScopeSelection,     // select the expense lines by the line scope
    Notice,                 // the sliding please-wait notice
    PostAndReturn,          // write the row and stay on it
    FocusEmployerInsurance, // the focus goes to `5beme_karfarma`
    CopiesFromContract,     // plan, project and titles from the contract row
    // Computations on the row.
    EditState,
    PreviousWork,
    Gross,
    EmployerInsurance,
    StatementTotal,
    ValueAddedTax,
    Retention10,
    Retention5,
    TaxStep,
    Insurance,
    TotalDeductions,
    NetPayable,
    ContractStatusCopy,
    PaymentSourceCopy,
    PaidSoFar,
    RemainingBefore,
    RemainingAfter,
    PrepaymentAnalysis,
    PrepaymentSettlement,
};

namespace sequences {
QList<Step> recomputationChain(); // the refresh command, second part
QList<Step> statementChain();
QList<Step> cumulativeWork();    // Enter in the cumulative work (and the read-only figures beside it)
QList<Step> employerInsurance(); // Enter in `5beme_karfarma`
QList<Step> lateCompensation();  // Enter in `sod`
QList<Step> deductions();        // Enter, Up or Down in a deduction; the print command
QList<Step> contractNumberEnter();
QList<Step> deductionsPanel();     // the "deductions" command
QList<Step> statementTypeChosen(); // after the type is written into the row
QList<Step> projectStatus();       // the retentions the project status decides, and what is made of them
QList<Step> prepaymentRates();     // the settlements of the prepayment percentages, and what is made of them
// Every figure made from the gross, in the order the cumulative work's Enter makes them: the gross, the employer
// insurance, the retentions, the insurance, the prepayment settlements, the value added tax, and the totals made of
// them.
QList<Step> grossFigures();
// The steps, carried on through every figure made from the gross when they move it (the previous work, the gross)
// and leave one of those figures out after: an input's sequence ends where the cumulative work's Enter would.
QList<Step> carriedOn(const QList<Step> &steps);
} // namespace sequences

// True when the old program stored the row during or at the end of the sequence.
bool sequenceWrites(const QList<Step> &steps);

class SequenceRunner {
public:
    struct Hooks {
        // Runs a step carried by the window; false stops the run (a refused save, a failed selection).
        std::function<bool(Step)> windowStep;
        // The line figures of the sheet as it stands; an error stops the run with the driver's message.
        std::function<LineFiguresResult(const CoverSheet &)> lineFigures;
        // The sheet's contract row (first by number and code); not found gives empty facts.
        std::function<ContractFacts(const CoverSheet &)> contract;
    };

    SequenceRunner(CoverSheet &sheet, ChainState &state, Hooks hooks);

    // Runs the steps in order; false with error() set (empty when the window stopped it) when a step stopped it, a
    // figure that its column cannot hold included (error() names it).
    bool run(const QList<Step> &steps);
    QString error() const { return m_error; }

private:
    bool runStep(Step step);
    const LineFigures *lines();
    const ContractFacts &contract();

    CoverSheet &m_sheet;
    ChainState &m_state;
    Hooks m_hooks;
    std::optional<LineFigures> m_lines;
    std::optional<ContractFacts> m_contract;
    QString m_error;
};

} // namespace vartash::covers
