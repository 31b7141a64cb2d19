// What was paid in one treasury document type out of one source (by its title), per plan credit row of the source
// or per project credit row of one plan of it. Only the total paid is written; rows above zero print.
#pragma once

#include "report/report_data.h"
#include "common/report_run.h"

#include <QSqlDatabase>
#include <QVector>

#include <optional>

namespace vartash::reports::chapters {

struct TreasuryDocumentsRequest {
    QString sourceTitle;         // compared as a name with `onvan_manb` of the credit rows and of the lines
    QString documentType;        // matched as a title with the lines' `noe_pardakht`
    std::optional<QString> plan; // project mode: the plan whose project credit rows are listed
};

struct TreasuryDocumentsRow {
    qint64 id = 0;
    QString barname;
    QString onvanBarname;
    QString proje;      // project mode
    QString onvanProje; // project mode
    qint64 total = 0;
};

// One dataset row per printed credit row: barname, onvan_barname, proje, onvan_proje, jam_pardakht.
report::ReportDataset treasuryDocumentsDataset(const QVector<TreasuryDocumentsRow> &rows);

class TreasuryDocumentsRules {
public:
    // Writes every selected row's `jam_pardakht` in one transaction and returns the rows whose total is above 0. The
    // rows are those of the source's title as a name: when the sources table holds that name in more than one row,
    // their rows are one source's, and `notice` names those rows (namesTakenAsOne).
    static std::optional<QVector<TreasuryDocumentsRow>> run(const QSqlDatabase &db,
                                                            const TreasuryDocumentsRequest &request,
                                                            const ReportProgress &progress, QString *error,
                                                            QString *notice = nullptr);
};

} // namespace vartash::reports::chapters
