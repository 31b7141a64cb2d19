/*
 * Computes the paid figures of the selected plan credit rows, stores them and lays them out for
 * the print. computePlanRows reads rows and line sums under one snapshot and joins them by plan
 * number and source code. It then tests the results against three limits in turn: 64-bit sums,
 * column widths and the print's own totals. A failed test ends the run with a refusal text, so
 * writeFigures comes last and is reached only when all three pass.
 */
#include "reports/absorption/plan_rows.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "reports/absorption/line_figures.h"
#include "reports/absorption/plan_sort_key.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace vartash::reports {

report::ReportDataset planRowsDataset(const QVector<PlanRowFigures> &rows) {
    report::ReportDataset dataset({QStringLiteral("barname"), QStringLiteral("onvan_barname"),
                                   QStringLiteral("cod_manb"), QStringLiteral("onvan_manb"),
                                   QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis"),
                                   QStringLiteral("jam_daryafti"), QStringLiteral("t_p"), QStringLiteral("p_p"),
                                   QStringLiteral("a_h"), QStringLiteral("h_g"), QStringLiteral("jam_pardakht"),
                                   QStringLiteral("jam_pardakht_asnad"), QStringLiteral("sort")});
    // The values follow the order of the column names above, so a column added to one list needs
    // the same place in the other.
    for (const PlanRowFigures &r : rows)
        dataset.addRow(QVariantList{r.barname, r.onvanBarname, r.codManb, r.onvanManb, r.jamAtabr, r.jamTajhsis,
                                    r.jamDaryafti, r.paid.t_p, r.paid.p_p, r.paid.a_h, r.paid.h_g,
                                    r.paid.jam_pardakht(), r.jamPardakhtAsnad, r.sort});
    return dataset;
}

std::optional<QVector<PlanRowFigures>> computePlanRows(const QSqlDatabase &db, const db::Condition &rowSelection,
                                                       const std::function<bool(const PlanRowFigures &)> &keep,
                                                       const LineRequest &lines, const ReportProgress &progress,
                                                       QString *error, const PlanPrintOrder &printOrder,
                                                       const PlanPrintRefusals &printRefusals) {
    // Every read sees the same data; the snapshot ends before the write-back opens its own transaction.
    std::optional<absorption::ReadSnapshot> snapshot(std::in_place, db);
    if (!snapshot->ok()) {
        if (error) *error = snapshot->error();
        return std::nullopt;
    }
    // This covers the whole of `sabt_takhsis`, not just `rowSelection`, so rows outside the report
    // get their sort key updated too. The writes are only collected here and wait for the checks
    // below.
    const auto sortWrites = planSortKeyWrites(db, error);
    if (!sortWrites) return std::nullopt;

    QVector<PlanRowFigures> rows;
    {
        db::Select select;
        select.table = QStringLiteral("sabt_takhsis");
        select.columns = {
            QStringLiteral("ID"),          QStringLiteral("barname"),      QStringLiteral("onvan_barname"),
            QStringLiteral("cod_manb"),    QStringLiteral("onvan_manb"),   QStringLiteral("jam_atabr"),
            QStringLiteral("jam_tajhsis"), QStringLiteral("jam_daryafti"), QStringLiteral("jam_pardakht_asnad")};
        select.where = rowSelection;
        select.orderBy = {QStringLiteral("ID")};
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!select.exec(db, query, error)) return std::nullopt;
        while (query.next()) {
            PlanRowFigures row;
            row.id = query.value(0).toLongLong();
            row.barname = query.value(1).toString();
            row.onvanBarname = query.value(2).toString();
            row.codManb = query.value(3).toString();
            row.onvanManb = query.value(4).toString();
            row.jamAtabr = amountFromVariant(query.value(5));
            row.jamTajhsis = amountFromVariant(query.value(6));
            row.jamDaryafti = amountFromVariant(query.value(7));
            row.jamPardakhtAsnad = amountFromVariant(query.value(8));
            // The key is worked out from the plan number instead of being read from the stored
            // `sort`, so the order is right even where the column is out of date.
            row.sort = planSortKey(row.barname);
            // `keep` sees the credit figures and the sort key, but `paid` is not filled in yet, so
            // a test on paid sums can't be made here.
            if (!keep || keep(row)) rows.append(row);
        }
        // next() returns false both at the end and on a failed fetch. Without this test a broken
        // read would pass for a shorter list.
        if (query.lastError().isValid()) {
            if (error) *error = query.lastError().text();
            return std::nullopt;
        }
    }

    QList<absorption::Key> overflowed;
    // Since `overflowed` is passed, an empty result means the computation itself failed, not that
    // a sum was too large. `lines.keyColumns` must give the plan number first and the source code
    // second, the order in which the keys below are built.
    const auto paid = paidByKey(db, lines, error, &overflowed);
    if (!paid) return std::nullopt;
    snapshot.reset();

    // The rows in the order the print lists them, each by its place in `rows`.
    const auto inPrintOrder = [&](const std::function<bool(const PlanRowFigures &)> &refused) {
        QVector<PlanRowFigures> chosen;
        // `refused` only picks the rows; they stay in `ID` order when no `printOrder` is given.
        for (const PlanRowFigures &row : std::as_const(rows))
            if (refused(row)) chosen.append(row);
        return printOrder ? printOrder(chosen) : chosen;
    };
    if (!overflowed.isEmpty()) {
        // A sum past 64 bits: the rows of those keys, then keys of lines no row of the report has.
        QList<RefusedKey> refused;
        const auto isOverflowed = [&](const PlanRowFigures &row) {
            return overflowed.contains(absorption::Key{row.barname, row.codManb});
        };
        for (const PlanRowFigures &row : inPrintOrder(isOverflowed)) {
            RefusedKey key = planRowKey(row);
            key.figures << QStringLiteral("پرداختي");
            addRefused(refused, key);
        }
        for (const absorption::Key &key : std::as_const(overflowed)) {
            // Lines can carry a plan and source whose credit row the selection or `keep` left out,
            // or that has none. Such a key has no row to take a source title from, so it is named
            // by its own two texts.
            const bool hasRow = std::any_of(rows.cbegin(), rows.cend(), [&](const PlanRowFigures &row) {
                return key == absorption::Key{row.barname, row.codManb};
            });
            if (!hasRow)
                addRefused(refused,
                           {{{QStringLiteral("شماره طرح"), key.text(0)}, {QStringLiteral("منبع"), key.text(1)}},
                            {QStringLiteral("پرداختي")}});
        }
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }

    QList<FigureWrite> figureWrites;
    // `printOrder` hands back copies of rows, not indices, so the ID is what leads back to a place
    // in `rows`. With IDs 7 and 9 at places 0 and 1, a print order of 9, 7 becomes 1, 0.
    QHash<qint64, qsizetype> placeOf; // a row's place by its ID
    for (qsizetype i = 0; i < rows.size(); ++i) {
        PlanRowFigures &row = rows[i];
        placeOf.insert(row.id, i);
        // A row without lines gets zeros here, and they are written like other figures, so sums
        // left from an earlier run don't stay in the table.
        row.paid = paid->value({row.barname, row.codManb});
        figureWrites.append({row.id,
                             {{QStringLiteral("t_p"), plainAmount(row.paid.t_p)},
                              {QStringLiteral("p_p"), plainAmount(row.paid.p_p)},
                              {QStringLiteral("a_h"), plainAmount(row.paid.a_h)},
                              {QStringLiteral("h_g"), plainAmount(row.paid.h_g)},
                              {QStringLiteral("jam_pardakht"), plainAmount(row.paid.jam_pardakht())}}});
        if (progress) progress(i + 1, rows.size());
    }
    // A figure wider than its column: every such row named, in print order, before anything is written.
    const auto printedPlaces = [&] {
        QList<qsizetype> order;
        for (const PlanRowFigures &row : inPrintOrder([](const PlanRowFigures &) { return true; }))
            order << placeOf.value(row.id);
        return order;
    };
    const auto keyOf = [&](qsizetype i) { return planRowKey(rows[i]); };
    // This first pass only has to show whether a figure is too wide, so the order of `rows` will
    // do.
    QList<RefusedKey> wide =
        figuresPastColumns(QStringLiteral("sabt_takhsis"), figureWrites, absorptionColumnCaptions(), keyOf);
    if (!wide.isEmpty()) // named again in print order, which is worked out only then
        wide = figuresPastColumns(QStringLiteral("sabt_takhsis"), figureWrites, absorptionColumnCaptions(), keyOf,
                                  printedPlaces());
    if (!wide.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    // What the print adds up, too, before anything is written.
    if (printRefusals)
        if (const QList<RefusedKey> refused = printRefusals(rows); !refused.isEmpty()) {
            if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
            return std::nullopt;
        }
    // A row may appear twice in the list, once for `sort` and once for its paid figures. The two
    // entries set different columns, so neither undoes the other.
    QList<FigureWrite> writes = *sortWrites;
    writes << figureWrites;
    if (!writeFigures(db, QStringLiteral("sabt_takhsis"), writes, error)) return std::nullopt;
    return rows;
}

// A title of blanks counts as missing and the code takes its place; any other title is used
// untrimmed. The figures are left empty for the caller to fill, as the 64-bit refusal does with
// «پرداختي».
RefusedKey planRowKey(const PlanRowFigures &row) {
    return {{{QStringLiteral("شماره طرح"), row.barname},
             {QStringLiteral("منبع"), row.onvanManb.trimmed().isEmpty() ? row.codManb : row.onvanManb}},
            {}};
}

void orderBySortKey(QVector<PlanRowFigures> &rows) {
    // Rows of one plan in several sources tie on both fields, and the stable sort keeps them in
    // the order they came in. Plan numbers compare as text, so on equal sort keys "10" comes
    // before "9".
    std::stable_sort(rows.begin(), rows.end(), [](const PlanRowFigures &a, const PlanRowFigures &b) {
        if (a.sort != b.sort) return a.sort < b.sort;
        return a.barname < b.barname;
    });
}

} // namespace vartash::reports
