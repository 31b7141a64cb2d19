#pragma once
// The credit status stored with a trust or a temporary cover: the credit, allocation and received of its project
// and its plan over their credit rows, and what was paid from them by the trust covers' paid rule. The trust cover
// splits the paid figures into cash (no payment kind) and treasury documents; the temporary cover counts every
// line. Also the totals the two record windows keep: the trust deductions and net, the temporary total and
// percentage.
#include "common/code_set.h"
#include "common/money_arithmetic.h"
#include "common/row_formula.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace vartash::covers {

class CoverPaidRules {
public:
    // The trust covers' paid rule: the cover-sheet paid rule with every code from 170 to 171 added.
    static const CodeRule &trust();
    // The temporary cover print's paid rule: the cover-sheet paid rule without the subtraction of 176.
    static const CodeRule &temporaryPrint();
};

struct SheetCreditStatus {
    qint64 projectCredit = 0, projectAllocation = 0, projectReceived = 0;  // p_atbar, p_takhsis, p_daryafti
    qint64 projectPaid = 0, projectPaidTreasury = 0, projectRemaining = 0; // p_pardakhti, p_pardakhti_asnad, p_mande
    qint64 planCredit = 0, planAllocation = 0, planReceived = 0;           // t_atbar, t_takhsis, t_daryafti
    qint64 planPaid = 0, planPaidTreasury = 0, planRemaining = 0;          // t_pardakhti, t_pardakhti_asnad, t_mande

    // The columns of the cover row and their values, as plain digits.
    QList<QPair<QString, QVariant>> trustColumns() const;
    QList<QPair<QString, QVariant>> temporaryColumns() const;
};

struct SheetCreditStatusResult {
    SheetCreditStatus status;
    QString error; // the driver's message; the figures are then empty
    bool ok() const { return error.isEmpty(); }
};

class SheetCreditStatusRun {
public:
    // Trust: paid in cash over lines without a payment kind, paid in treasury documents over lines of exactly that
    // kind (a line with any other kind, the empty text included, is in neither); p_mande := received − both.
    static SheetCreditStatusResult trust(const QSqlDatabase &perYear, const QString &project, const QString &plan);
    // Temporary: every line of the plan and of the project; each remaining is received − paid.
    static SheetCreditStatusResult temporary(const QSqlDatabase &perYear, const QString &project, const QString &plan);
    // A remaining below 0 shows in maroon, any other in green.
    static bool isShortfall(qint64 remaining) { return remaining < 0; }
};

// The totals are stored in the cover row: a total past its column's digits is refused (`error` names it) and the
// figures are then 0.
struct TrustTotals {
    qint64 deductions = 0; // jam_kosorat
    qint64 total = 0;      // jam: the remittance amount
    qint64 net = 0;        // mablagh_ghabel_pardakht
    QString error;
};

struct TemporaryTotals {
    qint64 total = 0;              // jam := prepayment + on account − petty cash
    std::optional<qint64> percent; // darsad_p; none when the initial contract amount is 0
    QString error;
};

// The figures the two record windows keep, each worked out from the cover's own columns, in their order: the trust
// cover's total deductions, total and net payable; the temporary cover's total and prepayment percentage.
const QList<RowFormula> &trustCoverFormulas();
const QList<RowFormula> &temporaryCoverFormulas();

class CoverTotals {
public:
    // Each value read as an amount (empty or unreadable counts 0).
    static TrustTotals trust(const QVariant &amount, const QVariant &retention, const QVariant &insurance,
                             const QVariant &tax, const QVariant &debt);
    static TemporaryTotals temporary(const QVariant &prepayment, const QVariant &onAccount, const QVariant &pettyCash,
                                     const QVariant &initialAmount);
    // The prepayment as a whole percent of the initial amount, halves away from zero, exactly (a tiny initial amount
    // gives a percentage past 64 bits); none for an initial amount 0.
    static std::optional<WideAmount> percentOf(qint64 part, qint64 whole);
    // The temporary cover's column an expense line's amount fills by its heading code: 12 the prepayment, 14 the
    // on-account payment, 16 or 18 the petty cash; empty for any other code.
    static QString temporaryColumnFor(const QVariant &headingCode);
};

} // namespace vartash::covers
