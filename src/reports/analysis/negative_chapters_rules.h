// Negative chapter balances: per project and expense chapter, what the project received in the chapter against what
// it paid there in the legacy numbering; the projects paid beyond their receipts are flagged and listed.
#pragma once

#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>

#include <optional>

namespace vartash::reports::analysis {

class NegativeChaptersRules {
public:
    // Resets and sets the flags of `list_proje` (`jam_pardakht` the negative remainder, `p_p` its chapter, `manb`
    // "1"), leaves `Fosol` with the last project's figures, all in one transaction; returns the flagged projects in
    // project order.
    static std::optional<report::ReportDataset> run(const QSqlDatabase &db, const ReportProgress &progress,
                                                    QString *error);
};

} // namespace vartash::reports::analysis
