#pragma once
// Moving the lines of one contract from one plan (and optionally one source) to another plan and source, and the
// contract's rows with them: bound updates, one transaction per database, counted.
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
    enum class Refusal { None, MissingInput, ReversedDates, CannotLeave };
    Refusal refusal = Refusal::None;
    int linesChanged = 0;
    int contractRowsChanged = 0;
    QString error; // the driver's message; nothing was changed in the database that failed
    bool changedAny() const { return linesChanged + contractRowsChanged > 0; }
};

// Refuses an empty input, a "from" date after the "to" date (in century order), and a change after which the moved
// lines would still be selected (same plan, no other source), before anything is written.
BulkPlanChangeResult::Refusal checkBulkPlanChange(const BulkPlanChange &change);
BulkPlanChangeResult runBulkPlanChange(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                       const BulkPlanChange &change);

} // namespace vartash::expenses
