// Copies one kind of amount of the project credit rows of a plan and source into another, slot by slot and the
// row total: credit into allocation, credit into received, or allocation into received. An empty amount copies as
// empty. The plan rows keep their amounts until the next roll-up.
#pragma once

#include "credits/bulk_outcome.h"

namespace vartash::credits {

enum class Conversion { CreditToAllocation = 1, CreditToReceived, AllocationToReceived };

// One statement over the rows whose plan and source are exactly the texts given. NothingFound (with the
// no-such-plan message) when no row has them or the plan is empty.
BulkOutcome convertAgreements(const QSqlDatabase &db, const QString &plan, const QString &source,
                              Conversion conversion);

} // namespace vartash::credits
