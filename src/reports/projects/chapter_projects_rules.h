// The projects of one plan in one source and one expense chapter: every project credit row of the plan in the
// source gets the chapter's payments from that source; the rows with credit in the chapter are printed.
#pragma once

#include "reports/projects/project_rows.h"

namespace vartash::reports {

class ChapterProjectsRules {
public:
    // The slot (1 .. 10) of a chapter code compared exactly; 0 for any other text.
    static int slotOf(const QString &chapter);
    // Computes and writes every row of the plan in the source: a line counts when its `manb` is the source and its
    // `riz_fasl` the chapter, both exactly. Rows come back in project order.
    static std::optional<QVector<ProjectRowFigures>> run(const QSqlDatabase &db, const QString &plan,
                                                         const QString &source, const QString &chapter,
                                                         const ReportProgress &progress, QString *error);
    // The printed rows: those whose credit in the chapter is above 0.
    static QVector<ProjectRowFigures> printRows(const QVector<ProjectRowFigures> &rows);
};

} // namespace vartash::reports
