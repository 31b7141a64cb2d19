#pragma once
// The small questions answered through indexed queries: the paid sums of the expense browser's balance panel for
// one project and source, and the paid column of a project credit row. Every figure comes from one snapshot.
#include "absorption/absorption.h"
#include "common/money_arithmetic.h"

#include <QMap>
#include <optional>

namespace vartash::absorption {

// The previous-years row: credit 37, allocation 38, received 39, and the paid codes of earlier years.
enum PreviousYearsCategory : int { PreviousCredit = 0, PreviousAllocation, PreviousReceived, PreviousPaid };
const CodeRule &previousYearsRule();
// What the lines bearing one contract number have paid on it (category 0).
const CodeRule &contractPaidRule();

// What the balance panel is keyed on: the current line and the browser's source box.
struct BalancePanelKey {
    QString project;                      // the line's `proje`
    QString source;                       // the source box of the browser
    QString plan;                         // the line's `barname`
    QString chapter;                      // the line's `riz_fasl`
    std::optional<QString> creditRowPlan; // `barname` of the project credit row found for the typed codes
    std::optional<QString> contract;      // the line's `gharardad`; none: no contract sum
};

struct PreviousYears {
    qint64 credit = 0;
    qint64 allocation = 0;
    qint64 received = 0;
    qint64 paid = 0;
    // Shown as paid less credit, in 128 bits: its value() is nullopt when it passes 64 bits.
    AmountSum remaining() const { return AmountSum(paid).subtract(credit); }
};

struct BalancePanelSums {
    PaidAmounts project;            // the project in the source, every chapter
    PaidAmounts projectOfCreditRow; // the same limited to the credit row's plan (zero without one)
    PaidAmounts projectInChapter;
    PaidAmounts plan; // the plan in the source, every project and chapter
    PaidAmounts planInChapter;
    PreviousYears previousYears; // the project in the source and the line's chapter
    qint64 contractPaid = 0;
    QString error; // the driver's message; the figures are zero then
    bool ok() const { return error.isEmpty(); }
};

// Base paid-amount rule throughout, as the panel uses it.
BalancePanelSums balancePanelSums(const QSqlDatabase &db, const BalancePanelKey &key);

// The eight chapters that have a paid cell in the credit agreement window.
QStringList paidColumnChapters();

struct CreditRowPaid {
    QMap<QString, qint64> byChapter; // the eight chapters, zero when a chapter has no line
    qint64 projectTotal = 0;         // the sum of the eight: lines of other chapters are not part of it
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The paid column of a project credit row: its project's lines in its source, by chapter, base rule.
CreditRowPaid creditRowPaid(const QSqlDatabase &db, const QString &project, const QString &source);
// The plan's paid sum in one source (every project and chapter), base rule; nullopt with *error on failure.
std::optional<qint64> planSourcePaid(const QSqlDatabase &db, const QString &plan, const QString &source,
                                     QString *error = nullptr);

} // namespace vartash::absorption
