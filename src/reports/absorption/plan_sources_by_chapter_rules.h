// The credit sources of one plan by chapter: per source the plan's credit in eight chapters, summed over the
// plan's project credit rows in that source.
#pragma once

#include "common/refusal_text.h"
#include "report/report_data.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace vartash::reports {

inline constexpr int kPrintedChapters = 8;

struct SourceChapterFigures {
    qint64 id = 0;
    QString code;
    QString title;
    std::array<qint64, kPrintedChapters> chapters{}; // 10100, 10200, 10300, 20100, 30100, 60100, 70100, 70200
};

class PlanSourcesByChapterRules {
public:
    // The `Manb` columns written, in chapter order.
    static const QStringList &chapterColumns();
    // Computes every source for the plan number as typed and writes the chapter columns in one transaction.
    static std::optional<QVector<SourceChapterFigures>> run(const QSqlDatabase &db, const QString &plan,
                                                            QString *error);
    // What the totals line ("جمع") of the print over `sources` could not show: each chapter's sum and their total
    // where one passes 64 bits, in the print's headings; empty when it shows them all. Checked before writing.
    static QList<RefusedKey> printRefusals(const QVector<SourceChapterFigures> &sources);
    static report::ReportDataset printRows(const QVector<SourceChapterFigures> &sources);
};

} // namespace vartash::reports
