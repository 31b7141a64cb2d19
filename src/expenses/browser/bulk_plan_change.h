#pragma once
// Moving the lines of one contract from one plan (and optionally one source) to another plan and source, and the
// contract's rows with them: bound updates, one transaction over both databases, counted.
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::expenses {

struct SourcePick {
    QString code;
    QString title;
};

struct BulkPlanChange {
    QString plan;
    QString contract;
    QString fromDate;
    QString toDate;
    QString newPlan;
    std::optional<SourcePick> fromSource; // only the lines of this source move
    std::optional<SourcePick> toSource;   // none: the lines keep their source
};

struct BulkPlanChangeResult {
    enum class Refusal { None, MissingInput, ImpossibleDate, ReversedDates, CannotLeave };
    Refusal refusal = Refusal::None;
    int linesChanged = 0;
    int contractRowsChanged = 0;
    QString error; // the driver's message; nothing was changed
    bool changedAny() const { return linesChanged + contractRowsChanged > 0; }
};

// Refuses an empty input, a date that the date rule does not read as a date (Persian and Arabic-Indic digits and
// four-digit years read), a "from" date after the "to" date (in century order), and a change after which the moved
// lines would still be selected (same plan, no other source), before anything is written. The lines and the contract
// rows then move in one transaction over both databases, kept only when both moved.
BulkPlanChangeResult::Refusal checkBulkPlanChange(const BulkPlanChange &change);
BulkPlanChangeResult runBulkPlanChange(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                       const BulkPlanChange &change);

} // namespace vartash::expenses
