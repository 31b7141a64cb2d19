// The projects of one credit source: every project credit row of the source with its payments from that source in
// the four categories and the total paid, printed in project order.
#pragma once

#include "reports/projects/project_rows.h"

namespace vartash::reports {

class SourceProjectsRules {
public:
    // Computes and writes every row of the source whose code is `sourceCode`; a line counts only when its `manb`
    // is exactly the typed code. The lines are matched on project and source, not on the plan. Rows come back in
    // project order.
    static std::optional<QVector<ProjectRowFigures>> run(const QSqlDatabase &db, const QString &typedCode,
                                                         qint64 sourceCode, const ReportProgress &progress,
                                                         QString *error);
};

} // namespace vartash::reports
