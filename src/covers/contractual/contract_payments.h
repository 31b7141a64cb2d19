#pragma once
// What has been paid on the sheet's project or contract, the project credit that remains before and after this
// statement, the prepayment and on-account payments, and the prepayment taken back from this statement. The sums of
// the expense lines (sets P, AH, R and T, and the previous work of the statement type) come from the absorption
// engine in one pass, with the project's credit in the same snapshot.
#include "common/code_set.h"
#include "covers/contractual/cover_sheet.h"
#include "covers/contractual/statement_computation.h"
#include "db/condition.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <optional>
#include <utility>

namespace vartash::covers {

// Which expense lines the computations read: those of the sheet's project or those of its contract number.
enum class LineScope { Project, Contract };
db::Condition scopeLines(LineScope scope, const CoverSheet &sheet);

// The figures of the lines of one scope, read in one snapshot.
struct LineFigures {
    qint64 prepayment = 0;       // P: prepayment paid
    qint64 currentOnAccount = 0; // AH: on-account paid this year
    qint64 priorOnAccount = 0;   // R: on-account paid in prior years
    qint64 totalPaid = 0;        // T: this window's paid rule
    qint64 projectCredit = 0;    // `jam_atabr` of every credit row of the sheet's project
    qint64 lineCount = 0;
    QString firstLineSource; // `manb` of the scope's first line; empty without lines
    // The statement type's sum, 0 for a scope without lines; nullopt (a type no handler names, a first line failing
    // the source guard) leaves the previous work unchanged.
    std::optional<qint64> previousWork;
};

struct LineFiguresResult {
    LineFigures figures;
    QString error; // the driver's message
    bool ok() const { return error.isEmpty(); }
};

// One engine pass over the scope's lines (and the project's credit rows).
LineFiguresResult loadLineFigures(const QSqlDatabase &db, const CoverSheet &sheet, LineScope scope);
// The same over the lines a selection finds.
LineFiguresResult loadLineFigures(const QSqlDatabase &db, const CoverSheet &sheet, const db::Condition &lines);

// The contract row of the sheet as the steps read it: the first `gharardadha` row of its number and code.
struct ContractFacts {
    bool found = false;
    QString plan;             // barname
    QString planTitle;        // onvan_barname
    QString project;          // proje
    QString projectTitle;     // onvan_proje
    QString projectStatus;    // onvan_vazeyat_proje
    qint64 total = 0;         // jam_kol
    qint64 initialAmount = 0; // m_1peyman
    static ContractFacts fromRecord(const QSqlRecord &record);
};

class ContractPayments {
public:
    // The four sets, each its own rule (category 0; signs as added or subtracted).
    static const CodeRule &prepaymentRule();       // P
    static const CodeRule &currentOnAccountRule(); // AH
    static const CodeRule &priorOnAccountRule();   // R
    static const CodeRule &totalPaidRule();        // T

    // The current-year percentage in hundredths: P × 10000 / contract total, halves away; 0 (the empty text) when the
    // total is 0. Exact: a tiny total gives hundredths past 64 bits, which the steps refuse.
    static WideInt currentPercentHundredths(qint64 prepayment, qint64 contractTotal);
    // The current-year settlement: N := gross × percent rounded halves away, then N / 100 halves to even.
    static WideInt currentSettlement(qint64 gross, qint64 percentHundredths);
    // A stored percentage in the hundredths its box shows: 0 for none or a text that is no number; none when the
    // percentage is too large to be shown (more than 16 whole digits: no settlement can be worked out from it).
    static std::optional<qint64> shownHundredths(const QVariant &percent);
    // The prior-years settlement: P(gross, percent) with the percent's hundredths as its box shows them; none when
    // the percentage is too large to be shown.
    static std::optional<WideInt> priorSettlement(qint64 gross, const QVariant &priorPercent);

    // The figures and the contract row are kept as copies, so a caller may hand over temporaries; the sheet and the
    // chain state are what the steps write, and must outlive the object.
    ContractPayments(CoverSheet &sheet, ChainState &state, LineFigures lines, ContractFacts contract)
        : m_sheet(sheet), m_state(state), m_lines(std::move(lines)), m_contract(std::move(contract)) {}

    void paidSoFar();
    void remainingBefore(); // runs paid so far again, as it always has
    static void remainingAfter(CoverSheet &sheet);
    void prepaymentAnalysis();
    // Both settlements from the gross and the percentages the sheet holds; `jareme_dirkard` is left as typed.
    static void prepaymentSettlement(CoverSheet &sheet);

private:
    void writePercent();

    CoverSheet &m_sheet;
    ChainState &m_state;
    LineFigures m_lines;
    ContractFacts m_contract;
};

} // namespace vartash::covers
