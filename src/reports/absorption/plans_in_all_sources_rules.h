// The plans in all sources: every plan credit row but those of source "2", with its payments in the four
// categories and the total paid, printed per plan and source or per plan over all or the provincial sources.
#pragma once

#include "reports/absorption/plans_in_source_rules.h"
#include "common/refusal_text.h"

#include <QStringList>

namespace vartash::reports {

class PlansInAllSourcesRules {
public:
    enum class Print { BySource, AllSources, Provincial };

    // The source whose rows this report never computes or prints.
    static const QString &excludedSource();
    // The provincial sources of the by-plan print.
    static const QStringList &provincialSources();

    // Refreshes every plan sort key, computes every row but source "2" and writes them in one transaction. Rows it
    // refuses are named in the order of `print`.
    static std::optional<QVector<PlanRowFigures>> run(const QSqlDatabase &db, const ReportDates &dates,
                                                      const ReportProgress &progress, QString *error,
                                                      Print print = Print::BySource);
    // The printed rows of a choice in their order: by source code, or by plan sort key.
    static QVector<PlanRowFigures> printRows(const QVector<PlanRowFigures> &rows, Print print);
    // The plans (by-plan prints) and the totals line whose sums pass 64 bits as the print works them out, in print
    // order; empty when the print can show every figure.
    static QList<RefusedKey> printRefusals(const QVector<PlanRowFigures> &rows, Print print);
};

} // namespace vartash::reports
