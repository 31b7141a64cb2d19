// The absorption representative by chapter: per expense chapter the credit, allocation and received amounts of the
// project credit rows that meet the criteria, and the payments of the lines of that chapter under the same criteria.
#pragma once

#include "common/paid_amount_rule.h"
#include "db/condition.h"
#include "report/report_data.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

namespace vartash::reports {

// The four criteria; an empty code narrows nothing.
struct ChapterCriteria {
    QString sourceCode;
    QString sourceTitle; // printed in the subtitle only
    QString plan;
    QString project;
    QString county;
};

struct ChapterFigures {
    qint64 id = 0;
    QString cod;
    QString fasl;
    bool creditComputed = false; // false: a code of no credit column keeps its stored credit figures
    qint64 atbar = 0, takhsis = 0, daryafti = 0;
    PaidAmounts paid;
};

class ChapterRepresentativeRules {
public:
    static db::Condition creditRows(const ChapterCriteria &criteria);
    static db::Condition lines(const ChapterCriteria &criteria);
    static QString subtitle(const ChapterCriteria &criteria);

    // Computes every chapter row of `Fosol` in code order and writes its figures in one transaction. The county
    // criterion takes the rows of its name: when the county table holds that name in more than one row, their rows
    // are one county's, each counted once, and `notice` names those county rows.
    static std::optional<QVector<ChapterFigures>> run(const QSqlDatabase &db, const ChapterCriteria &criteria,
                                                      QString *error, QString *notice = nullptr);
    // The printed rows; nullopt with *error when a remainder passes 64 bits.
    static std::optional<report::ReportDataset> printRows(const QVector<ChapterFigures> &chapters, QString *error);
};

} // namespace vartash::reports
