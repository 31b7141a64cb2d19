// The plans of one credit source by chapter. The paid run clears the chapter slots of every plan credit row, then
// writes per plan row of the source its slots, its four payment categories and its total paid (the eight chapters
// together) with every row's sort key; the credit run refreshes the sort keys only. Both print the rows of the
// source with credit in sort-key order.
#pragma once

#include "reports/chapters/chapter_split.h"
#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>
#include <QVector>

#include <optional>

namespace vartash::reports::chapters {

struct PlanChapterRow {
    qint64 id = 0;
    QString barname;
    QString onvanBarname;
    QString codManb;
    QString onvanManb;
    QString sort;
    qint64 jamAtabr = 0;
    qint64 jamTajhsis = 0;
    std::array<qint64, 10> atbar = {}; // credit per chapter, atbar1 .. atbar10
    ChapterFigures figures;            // zero in a credit run
    qint64 totalPaid = 0;              // the eight chapters together, as written and printed
};

// Every column both layouts read, one dataset row per plan row.
report::ReportDataset planChapterDataset(const QVector<PlanChapterRow> &rows);

class PlansByChapterRules {
public:
    enum class Mode { Paid, Credit };
    // Runs for the rows whose `cod_manb` is the typed code and returns those that print (credit above 0) in
    // sort-key order. Every write of a run is one transaction.
    static std::optional<QVector<PlanChapterRow>> run(const QSqlDatabase &db, const QString &typedCode, Mode mode,
                                                      const ReportProgress &progress, QString *error);
};

} // namespace vartash::reports::chapters
