// The project data checks: projects paid for without any credit row, and the recomputation of every project credit
// row in the legacy numbering with the lists of multi-source projects and of negative credit or allocation
// remainders.
#pragma once

#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>
#include <QStringList>

#include <optional>

namespace vartash::reports::analysis {

class ProjectsWithoutAgreementRules {
public:
    // The project of every line, in line order, whose project has no credit row under any source and whose heading
    // code, as written, is in the list of paid-for codes: a project stands once per such line.
    static std::optional<QStringList> run(const QSqlDatabase &db, const ReportProgress &progress, QString *error);
};

enum class CheckMode { MultiSource, NegativeCredit, NegativeAllocation, NegativeChapter };

struct CreditRowFigures {
    qint64 id = 0;
    QString proje, codManb, barname;
    qint64 t_p = 0, p_p = 0, a_h = 0, h_g = 0, jam_pardakht = 0;
};

class ProjectChecksRules {
public:
    // Recomputes the four categories and the total paid of every project credit row from its lines (project and
    // source) in the legacy numbering with 170, 171, 173 and 178 counted like 2; petty cash counts whatever the
    // dates. Writes them, empties `chand_manb` and, by mode, marks the multi-source rows or sums and flags the
    // projects, all in one transaction. Returns the rows to print.
    static std::optional<report::ReportDataset> run(const QSqlDatabase &db, CheckMode mode, const ReportDates &dates,
                                                    const ReportProgress &progress, QString *error);
};

} // namespace vartash::reports::analysis
