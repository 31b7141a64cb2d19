// The credit-source representative: per source its credit, allocation and received amounts over the plan credit
// rows, its payments in the four categories, the total paid and the percentage of allocation paid.
#pragma once

#include "common/paid_amount_rule.h"
#include "report/report_data.h"
#include "common/report_run.h"
#include "common/refusal_text.h"

#include <QSqlDatabase>
#include <QVector>

#include <optional>

namespace vartash::reports {

struct SourceFigures {
    qint64 id = 0;
    QString code;  // `Cod` as plain text
    QString title; // `Manb`
    qint64 atbar = 0;
    qint64 takhsis = 0;
    qint64 daryafti = 0;
    PaidAmounts paid;
    QString darsad; // empty unless allocation and total paid are above 0
};

class SourceRepresentativeRules {
public:
    // Which sources the print shows; every source is computed whatever the choice.
    enum class Group { All, Provincial, Notified, Other };

    // Computes every source and writes its nine columns in one transaction; nullopt with the driver's message, or
    // with the refusal of what the print of `group` could not show, before anything is written.
    static std::optional<QVector<SourceFigures>> run(const QSqlDatabase &db, const ReportDates &dates,
                                                     const ReportProgress &progress, QString *error,
                                                     Group group = Group::All);

    static bool printed(const SourceFigures &source, Group group);
    // A source as the print names it: its code and its title.
    static RefusedKey sourceKey(const SourceFigures &source);
    // The printed sources whose percentage of credit allocated, and the totals line whose figures, pass 64 bits as
    // the print works them out, in print order; empty when the print can show every figure.
    static QList<RefusedKey> printRefusals(const QVector<SourceFigures> &sources, Group group);
    // The printed rows, in code order.
    static report::ReportDataset printRows(const QVector<SourceFigures> &sources, Group group);
    // Allocation paid in percent as stored: plain decimal text with two decimals at most, exact with halves to
    // the even hundredth; empty when either amount is not above 0.
    static QString percentPaid(qint64 paid, qint64 allocation);
};

} // namespace vartash::reports
