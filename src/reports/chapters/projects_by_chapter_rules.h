// The projects of one credit source by chapter: per project credit row of the source its paid amount in each
// chapter, its four payment categories and its total paid, written into the row and printed.
#pragma once

#include "reports/chapters/chapter_split.h"
#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>
#include <QVector>

#include <optional>

namespace vartash::reports::chapters {

struct ProjectChapterRow {
    qint64 id = 0;
    QString barname;
    QString onvanBarname;
    QString proje;
    QString onvanProje;
    QString codManb;
    QString onvanManb;
    qint64 jamAtabr = 0;
    qint64 jamTajhsis = 0;
    qint64 jamDaryafti = 0;
    std::array<qint64, 10> atbar = {}; // credit per chapter, atbar1 .. atbar10
    QString place;                     // `shahrstan` of the project's `list_proje` row
    qint64 planAtabr = 0;              // totals of the first plan credit row of the row's plan
    qint64 planTajhsis = 0;
    qint64 planDaryafti = 0;
    ChapterFigures figures;
    qint64 jamPardakht = 0; // as written: 0 when the project's first line has no plan number
};

// Every column the two layouts read, one dataset row per project credit row.
report::ReportDataset projectChapterDataset(const QVector<ProjectChapterRow> &rows);

class ProjectsByChapterRules {
public:
    // Reads the credit rows whose `cod_manb` is `sourceCode` (the located source's code as text), classifies the
    // lines of each row's project in the row's source that carry exactly `typedCode`, and writes the ten slots,
    // the four categories and the total paid of every row in one transaction. Rows in `ID` order.
    static std::optional<QVector<ProjectChapterRow>> run(const QSqlDatabase &db, const QString &sourceCode,
                                                         const QString &typedCode, const ReportProgress &progress,
                                                         QString *error);
};

} // namespace vartash::reports::chapters
