#pragma once
// The credit status printed on a contractual cover: the project's credit sources in three sourceSlots with their credit
// and paid figures, the project's and the plan's paid figures in cash and in treasury documents, the prepayment and
// in-kind balances of the project, the statement payments of the contract and the contract's supplements. Figures
// are handed to the templates as one value, never stored, so two users printing at once each see their own.
#include "common/code_set.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>

namespace vartash::covers {

// The payment kind of a line paid in treasury documents; every other line (no kind included) is a cash line.
QString treasuryPaymentKind();

struct CreditSlot {
    QString title;         // `onvan_manb` of the source's first row; empty for an unused slot
    qint64 credit = 0;     // `jam_atabr` of every row of the source
    qint64 paid = 0;       // the paid rule over the project's lines of this title (empty title: lines without a title)
    qint64 allocation = 0; // `jam_tajhsis` of every row of the source
    qint64 received = 0;   // `jam_daryafti`
};

struct CoverCreditFigures {
    std::array<CreditSlot, 3> sourceSlots;
    QStringList sourcesLeftOut; // titles (or codes when untitled) of sources beyond the third, in first-row order

    qint64 projectCredit = 0;     // jam_atbar
    qint64 projectAllocation = 0; // jam_takhsis
    qint64 projectReceived = 0;   // jam_daryafti

    qint64 projectPaid = 0;         // the slots' paid rule over every line of the project, each once (slots only)
    qint64 projectPaidCash = 0;     // pardakhti
    qint64 projectPaidTreasury = 0; // pardakhti_asnad
    qint64 planPaidCash = 0;        // tankha
    qint64 planPaidTreasury = 0;    // tankha_asnad

    qint64 priorPrepaymentPaid = 0;      // atbar
    qint64 currentPrepaymentPaid = 0;    // takhsis
    qint64 priorPrepaymentSettled = 0;   // daryafti
    qint64 currentPrepaymentSettled = 0; // mande
    qint64 inKindPaid = 0;               // mojodi
    qint64 inKindSettled = 0;            // mande_mojodi

    qint64 statementPayments = 0; // shahrstan: the contract's statement payments

    // Supplements 1 and 2 of the contract's project (`k_g` "2" and "3"): number and date, empty when absent.
    QString supplement1Number, supplement1Date, supplement2Number, supplement2Date;

    // The figures under the names the cover templates read (those of the organisation record's columns).
    QVariantMap parameters() const;
};

struct CoverCreditStatusResult {
    CoverCreditFigures figures;
    QString error; // the driver's message; figures are then empty
    bool ok() const { return error.isEmpty(); }
};

class CoverCreditStatus {
public:
    // The paid rule of the cover prints (category 0, signs as added or subtracted).
    static const CodeRule &paidRule();
    // The prepayment and in-kind figures, one category each, in the order of the enum.
    enum PrepaymentCategory { PriorPaid, CurrentPaid, PriorSettled, CurrentSettled, InKindPaid, InKindSettled };
    static const CodeRule &prepaymentRule();
    // The contract's statement payments (category 0).
    static const CodeRule &statementPaymentsRule();

    struct Input {
        QString project;  // proje
        QString plan;     // tarh of the cover, `barname` of the lines
        QString contract; // garardad of the cover, `gharardad` of the lines
    };

    // Reads the credit rows and the lines of the per-year database in one snapshot. The supplements are read from
    // the contracts database when it is given (open).
    static CoverCreditStatusResult compute(const QSqlDatabase &perYear, const Input &input,
                                           const QSqlDatabase &contracts = {});
    // Only the project's source slots (credit, allocation, received, paid by `paid` over the project's lines of
    // the slot's title) and the project totals; with `prepayment`, also the prepayment and in-kind figures of every
    // line of the project by that rule's categories.
    static CoverCreditStatusResult computeSlots(const QSqlDatabase &perYear, const QString &project,
                                                const CodeRule &paid, const CodeRule *prepayment = nullptr);
};

} // namespace vartash::covers
