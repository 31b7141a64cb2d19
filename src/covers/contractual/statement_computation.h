#pragma once
// The statement's money columns from the cumulative work: gross amount, employer insurance, value added tax,
// statement total, retentions, insurance, total deductions and net payable. Each step reads the columns as they
// stand and writes its own, so the order the sequences run them in decides some results (kept on purpose). The
// figures are exact; one that its column cannot hold is not written and leaves its refusal in the sheet.
#include "covers/contractual/cover_rounding.h"
#include "covers/contractual/cover_sheet.h"

namespace vartash::covers {

// What the window keeps between steps besides the row: the total paid T. Every other figure a step reads is the
// row's, as its boxes show it.
struct ChainState {
    qint64 totalPaid = 0;
};

class StatementComputation {
public:
    StatementComputation(CoverSheet &sheet, ChainState &state) : m_sheet(sheet), m_state(state) {}

    void gross();             // mablag_navije := cumulative − previous work
    void employerInsurance(); // 5beme_karfarma := P(gross, 5)
    void valueAddedTax();     // the six tax columns := P(gross, rate) when `afzode` is not empty, else 0
    void statementTotal();    // the six + sod + gross + employer insurance − kasr_p_sanavati
    void retention10();       // P(gross, 10) for an empty status or the two articles, else 0
    void retention5();        // P(gross, 5) for the two provisional handovers, else 0
    void taxStep() {}         // the tax withheld is typed; the step computes nothing
    void insurance();         // 6.6 % of the gross with the two roundings
    void totalDeductions();   // the seventeen deduction columns
    void netPayable();        // statement total − total deductions

    static WideInt insuranceOf(qint64 gross);
    static bool tenPercentRetentionApplies(const QString &projectStatus);
    static bool fivePercentRetentionApplies(const QString &projectStatus);

private:
    CoverSheet &m_sheet;
    ChainState &m_state;
};

} // namespace vartash::covers
