/*
 * Gathers the plan credit rows outside source "2" with their payments, and decides which of them a
 * print shows and in what order. run() only describes the job: computePlanRows gets the row
 * filter, the payment request and two callbacks, one ordering refused rows and one checking the
 * sums. Both callbacks end in printRows(), so the rows that are checked are the ones the window
 * later prints by calling it again with the same choice.
 */
#include "reports/absorption/plans_in_all_sources_rules.h"

#include "reports/absorption/line_figures.h"
#include "reports/absorption/plan_rows.h"

#include <algorithm>

namespace vartash::reports {

const QString &PlansInAllSourcesRules::excludedSource() {
    static const QString code = QStringLiteral("2");
    return code;
}

const QStringList &PlansInAllSourcesRules::provincialSources() {
    // Matched as exact text against codManb, so "1" is in the list but "01" would not be.
    static const QStringList codes = {
        QStringLiteral("1"),  QStringLiteral("47"), QStringLiteral("53"), QStringLiteral("55"), QStringLiteral("56"),
        QStringLiteral("58"), QStringLiteral("62"), QStringLiteral("64"), QStringLiteral("65"), QStringLiteral("66")};
    return codes;
}

std::optional<QVector<PlanRowFigures>> PlansInAllSourcesRules::run(const QSqlDatabase &db, const ReportDates &dates,
                                                                   const ReportProgress &progress, QString *error,
                                                                   Print print) {
    LineRequest lines;
    // Payments are summed per plan and source together, so a plan financed by two sources keeps
    // two separate figures.
    lines.keyColumns = {QStringLiteral("barname"), QStringLiteral("manb")};
    lines.selection = db::Condition::notEquals(QStringLiteral("manb"), excludedSource());
    lines.variants = PaidVariant::A | PaidVariant::B;
    lines.dateWindow = dates.inForce();
    lines.from = dates.from;
    lines.to = dates.to;
    // In SQL a comparison with NULL is not true, so rows without a source code have to be asked
    // for separately.
    const auto rows = db::Condition::notEquals(QStringLiteral("cod_manb"), excludedSource()) ||
                      db::Condition::isNull(QStringLiteral("cod_manb"));
    // A refusal lists its rows as the chosen print does; the provincial print's order stands for the rows it leaves
    // out too, since they are written all the same.
    const Print order = print == Print::Provincial ? Print::AllSources : print;
    return computePlanRows(
        db, rows, {}, lines, progress, error,
        [order](const QVector<PlanRowFigures> &refused) { return printRows(refused, order); },
        [print](const QVector<PlanRowFigures> &computed) { return printRefusals(computed, print); });
}

QVector<PlanRowFigures> PlansInAllSourcesRules::printRows(const QVector<PlanRowFigures> &rows, Print print) {
    QVector<PlanRowFigures> printed;
    for (const PlanRowFigures &row : rows)
        if (print != Print::Provincial || provincialSources().contains(row.codManb)) printed.append(row);
    // Codes are compared as text, so "10" comes before "3". The stable sort keeps rows of one
    // source in the order they arrived.
    if (print == Print::BySource)
        std::stable_sort(printed.begin(), printed.end(),
                         [](const PlanRowFigures &a, const PlanRowFigures &b) { return a.codManb < b.codManb; });
    else
        orderBySortKey(printed);
    return printed;
}

QList<RefusedKey> PlansInAllSourcesRules::printRefusals(const QVector<PlanRowFigures> &rows, Print print) {
    const QVector<PlanRowFigures> printed = printRows(rows, print);
    QList<RefusedKey> refused;
    // The totals are kept apart from the plan sums because each plan can fit in 64 bits while
    // their sum does not.
    PrintedSums totals;
    // The by-plan prints sum each plan's rows, which come together in print order.
    for (qsizetype from = 0; from < printed.size();) {
        // [from, to) is one plan's run of rows: plans A, A, B give [0, 2) and then [2, 3). By
        // source the run stays one row long, and only the totals matter.
        qsizetype to = from + 1;
        if (print != Print::BySource)
            while (to < printed.size() && printed[to].barname == printed[from].barname) ++to;
        PrintedSums plan;
        for (qsizetype i = from; i < to; ++i) {
            const PlanRowFigures &row = printed[i];
            plan.add(row.jamAtabr, row.jamTajhsis, row.jamDaryafti, row.paid);
            totals.add(row.jamAtabr, row.jamTajhsis, row.jamDaryafti, row.paid);
        }
        if (print != Print::BySource)
            if (const QStringList past = plan.pastRange(); !past.isEmpty())
                refused << RefusedKey{{{QStringLiteral("شماره طرح"), printed[from].barname}}, past};
        from = to;
    }
    if (const QStringList past = totals.pastRange(); !past.isEmpty())
        refused << RefusedKey{{{QString(), QStringLiteral("جمع")}}, past};
    return refused;
}

} // namespace vartash::reports
