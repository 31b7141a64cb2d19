/*
 * Runs in three stages: read everything inside one snapshot, work out and check every figure in
 * memory, then hand all writes to a single write-back. The checks cover the paid sums of a key,
 * the total of a row, the width of the stored columns and the totals line of the print; a failed
 * check returns a refusal text before the write-back is reached. Rows keep their reading order
 * until the writes are done, because the write list and the refusals refer to them by index. After
 * that they are filtered and sorted for printing.
 */
#include "reports/chapters/plans_by_chapter_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "reports/absorption/line_figures.h"
#include "reports/absorption/plan_sort_key.h"
#include "common/refusal_text.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

namespace vartash::reports::chapters {

namespace {

std::optional<QVector<PlanChapterRow>> readRows(const QSqlDatabase &db, const QString &typedCode, QString *error) {
    db::Select select;
    select.table = QStringLiteral("sabt_takhsis");
    select.columns = {QStringLiteral("ID"),         QStringLiteral("barname"),    QStringLiteral("onvan_barname"),
                      QStringLiteral("cod_manb"),   QStringLiteral("onvan_manb"), QStringLiteral("jam_atabr"),
                      QStringLiteral("jam_tajhsis")};
    // The loop puts atbar1 to atbar10 at result columns 7 to 16, which the reading loop below
    // depends on; a column added to the list above shifts them.
    for (int i = 1; i <= 10; ++i) select.columns << QStringLiteral("atbar%1").arg(i);
    select.where = db::Condition::equals(QStringLiteral("cod_manb"), typedCode);
    select.orderBy = {QStringLiteral("ID")};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error)) return std::nullopt;
    QVector<PlanChapterRow> rows;
    while (query.next()) {
        PlanChapterRow row;
        row.id = query.value(0).toLongLong();
        row.barname = query.value(1).toString();
        row.onvanBarname = query.value(2).toString();
        row.codManb = query.value(3).toString();
        row.onvanManb = query.value(4).toString();
        // The key is worked out from the plan number just read, so the print order does not depend
        // on the sort key stored in the table.
        row.sort = planSortKey(row.barname);
        row.jamAtabr = amountFromVariant(query.value(5));
        row.jamTajhsis = amountFromVariant(query.value(6));
        for (int i = 0; i < 10; ++i) row.atbar[size_t(i)] = amountFromVariant(query.value(7 + i));
        rows.append(row);
    }
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

// A plan credit row as the print names it: its plan number and its source's title (its code when it has none).
RefusedKey planKey(const PlanChapterRow &row) {
    return {{{QStringLiteral("شماره طرح"), row.barname},
             {QStringLiteral("منبع"), row.onvanManb.trimmed().isEmpty() ? row.codManb : row.onvanManb}},
            {}};
}

// The ten slots of every plan credit row of every source set to 0, as the paid run starts.
absorption::WriteBackRow clearedSlots() {
    absorption::WriteBackRow clear;
    // These are the ten slot columns alone: the payment categories and the total paid of other
    // sources' rows keep their values.
    for (const ChapterSlot &slot : chapterSlots()) clear.values.append({slot.column, plainAmount(0)});
    return clear;
}

// The figures of the totals line ("جمع") of the print over `rows` (those it shows) that pass 64 bits, as it heads
// them: credit and allocation, and each chapter's credit, or its paid sum and the eight paid sums added up left to
// right (past 64 bits when any step of it is).
QList<RefusedKey> totalsPastRange(const QVector<PlanChapterRow> &rows, PlansByChapterRules::Mode mode) {
    const bool paid = mode == PlansByChapterRules::Mode::Paid;
    AmountSum credit, allocation;
    std::array<AmountSum, 10> chapterSums; // by slot, in chapter order
    const QList<ChapterSlot> &chapterSlotList = chapterSlots();
    for (const PlanChapterRow &row : rows) {
        // The same test as the filter at the end of run(): a row without credit is not printed, so
        // it must not count towards the totals line.
        if (row.jamAtabr <= 0) continue;
        credit.add(row.jamAtabr);
        allocation.add(row.jamTajhsis);
        // Slot and credit are paired by position: index 3 is chapter 20100 in the slot list and
        // atbar4 in the row.
        for (qsizetype i = 0; i < chapterSlotList.size(); ++i)
            chapterSums[size_t(i)].add(paid ? row.figures.slot(chapterSlotList[i]) : row.atbar[size_t(i)]);
    }
    RefusedKey totals{{{QString(), QStringLiteral("جمع")}}, {}};
    if (!credit.fits())
        totals.figures << figureAt(paid ? QStringLiteral("اعتبار") : QStringLiteral("جمع اعتبار"), credit.wide());
    if (!allocation.fits()) totals.figures << figureAt(QStringLiteral("تخصيص"), allocation.wide());
    AmountSum totalPaid;
    bool totalFits = true;
    for (qsizetype i = 0; i < chapterSlotList.size(); ++i) {
        const ChapterSlot &slot = chapterSlotList[i];
        if (slot.counted < 0) continue; // 40100 and 50100 are not printed
        const AmountSum &sum = chapterSums[size_t(i)];
        if (!sum.fits())
            totals.figures << figureAt(
                (paid ? QStringLiteral("هزينه در فصل %1") : QStringLiteral("اعتبار در فصل %1")).arg(slot.chapter),
                sum.wide());
        // The sum is added in its wide form, so the total goes on even when a chapter is already
        // past 64 bits. A step that does not fit is remembered: 9e18, 1e18 and -2e18 end at 8e18,
        // which fits, but the total is still refused because the second step reached 10e18.
        const bool stepFits = totalPaid.add(sum.wide()).fits();
        totalFits = totalFits && sum.fits() && stepFits;
    }
    if (paid && !totalFits) totals.figures << figureAt(QStringLiteral("جمع پرداختي"), totalPaid.wide());
    // An empty list means that the whole totals line fits.
    return totals.figures.isEmpty() ? QList<RefusedKey>() : QList<RefusedKey>{totals};
}

} // namespace

// The values are matched to the columns by position, so both lists must change together: 6 texts
// and amounts, 10 credits, 10 chapter slots, 4 payment categories, the total paid and the sort
// key, 32 in all.
report::ReportDataset planChapterDataset(const QVector<PlanChapterRow> &rows) {
    QStringList columns = {QStringLiteral("barname"),   QStringLiteral("onvan_barname"),
                           QStringLiteral("cod_manb"),  QStringLiteral("onvan_manb"),
                           QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis")};
    for (int i = 1; i <= 10; ++i) columns << QStringLiteral("atbar%1").arg(i);
    for (const ChapterSlot &slot : chapterSlots()) columns << slot.column;
    columns << QStringLiteral("t_p") << QStringLiteral("p_p") << QStringLiteral("a_h") << QStringLiteral("h_g")
            << QStringLiteral("jam_pardakht") << QStringLiteral("sort");
    report::ReportDataset dataset(columns);
    for (const PlanChapterRow &r : rows) {
        QVariantList values{r.barname, r.onvanBarname, r.codManb, r.onvanManb, r.jamAtabr, r.jamTajhsis};
        for (qint64 credit : r.atbar) values << credit;
        for (const ChapterSlot &slot : chapterSlots()) values << r.figures.slot(slot);
        values << r.figures.overall.t_p << r.figures.overall.p_p << r.figures.overall.a_h << r.figures.overall.h_g
               << r.totalPaid << r.sort;
        dataset.addRow(values);
    }
    return dataset;
}

std::optional<QVector<PlanChapterRow>> PlansByChapterRules::run(const QSqlDatabase &db, const QString &typedCode,
                                                                Mode mode, const ReportProgress &progress,
                                                                QString *error) {
    QVector<PlanChapterRow> rows;
    std::optional<QList<FigureWrite>> sortWrites;
    absorption::AbsorptionResult lines;
    {
        // The sort keys, the rows and the paid lines are all read while this snapshot lives. The
        // braces end it before the write-back starts.
        absorption::ReadSnapshot snapshot(db);
        if (!snapshot.ok()) {
            if (error) *error = snapshot.error();
            return std::nullopt;
        }
        sortWrites = planSortKeyWrites(db, error);
        if (!sortWrites) return std::nullopt;
        auto read = readRows(db, typedCode, error);
        if (!read) return std::nullopt;
        rows = std::move(*read);
        if (mode == Mode::Paid) {
            absorption::AbsorptionRequest request;
            // The order of these columns is the order of the texts in every absorption::Key below:
            // plan number, then source code.
            request.keyColumns = {QStringLiteral("barname"), QStringLiteral("manb")};
            request.lines = db::Condition::equals(QStringLiteral("manb"), typedCode);
            request.measures = chapterMeasures(PaidVariant::B);
            request.lineIdentities = false;
            lines = absorption::computeAbsorption(db, request);
            // An overflow is not returned here: the run goes on so that the refusal can name the
            // plans concerned. Any other failure ends it at once.
            if (!lines.ok() && lines.overflowedKeys().isEmpty()) {
                if (error) *error = lines.error();
                return std::nullopt;
            }
        }
    }

    // The rows in the order the print lists them (by plan sort key), for the refusals.
    const auto printOrder = [&] {
        // Indexes are sorted instead of the rows, which must stay in place; rows with equal sort
        // keys keep their ID order.
        QList<qsizetype> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return rows[a].sort < rows[b].sort; });
        return order;
    };
    QList<RefusedKey> past64;
    if (!lines.ok()) {
        for (qsizetype i : printOrder())
            if (lines.overflowedKeys().contains(absorption::Key{rows[i].barname, rows[i].codManb}))
                addRefused(past64, {planKey(rows[i]).parts, {QStringLiteral("هزينه در فصل")}});
        // An overflowing key stops the run even when the source has no row for that plan, and is
        // then named by its own two texts.
        for (const absorption::Key &key : lines.overflowedKeys()) // lines of no row of the source come last
            if (std::none_of(rows.cbegin(), rows.cend(), [&](const PlanChapterRow &row) {
                    return absorption::Key{row.barname, row.codManb} == key;
                }))
                addRefused(past64, {{{QStringLiteral("شماره طرح"), key.text(0)}, {QStringLiteral("منبع"), key.text(1)}},
                                    {QStringLiteral("هزينه در فصل")}});
    }

    QList<absorption::WriteBackRow> writes;
    QList<FigureWrite> figureWrites;
    // The clearing goes in ahead of the row writes; applied after them it would set their new
    // slots back to 0.
    if (mode == Mode::Paid) writes.append(clearedSlots());
    // Any refusal ends the loop: with overflowed keys it does not start, and otherwise it stops at
    // the first row whose total does not fit. In a credit run it just reports progress.
    for (qsizetype i = 0; i < rows.size() && past64.isEmpty(); ++i) {
        PlanChapterRow &row = rows[i];
        if (mode == Mode::Paid) {
            row.figures = chapterFigures(lines.at(absorption::Key{row.barname, row.codManb}));
            // The eight chapters' paid sums together; past 64 bits the run stops before anything is written.
            const AmountSum total = row.figures.chaptersTotal();
            // The 0 that stands in for a total past 64 bits is not stored, since the refusal added
            // next makes the run return.
            row.totalPaid = total.value().value_or(0);
            if (!total.fits())
                addRefused(past64, {planKey(row).parts, {figureAt(QStringLiteral("جمع پرداختي"), total.wide())}});
            // One entry is added per row, so index i means the same row here and in rows; the
            // naming of columns that are too narrow relies on that. The same values go to the
            // check and to the update.
            figureWrites.append({row.id, slotValues(row.figures) + paidValues(row.figures.overall, row.totalPaid)});
            writes.append({db::Condition::equals(QStringLiteral("ID"), row.id), figureWrites.last().values});
        }
        if (progress) progress(i + 1, rows.size());
    }
    // The refusals of both kinds, by key and by row total, leave here while the writes exist in
    // memory only.
    if (!past64.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, past64);
        return std::nullopt;
    }
    if (mode == Mode::Paid) {
        // The slot columns get captions with their chapter code, so a refusal names the chapter
        // and not the column.
        QHash<QString, QString> captions = absorptionColumnCaptions();
        for (const ChapterSlot &slot : chapterSlots())
            captions.insert(slot.column, QStringLiteral("هزينه در فصل %1").arg(slot.chapter));
        const auto keyOf = [&](qsizetype i) { return planKey(rows[i]); };
        QList<RefusedKey> wide = figuresPastColumns(QStringLiteral("sabt_takhsis"), figureWrites, captions, keyOf);
        if (!wide.isEmpty()) // named again in print order, which is worked out only then
            wide = figuresPastColumns(QStringLiteral("sabt_takhsis"), figureWrites, captions, keyOf, printOrder());
        if (!wide.isEmpty()) {
            if (error) *error = refusalText(RefusedBecause::PastColumn, wide);
            return std::nullopt;
        }
    }
    // What the print adds up, too, before anything is written.
    if (const QList<RefusedKey> refused = totalsPastRange(rows, mode); !refused.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }
    // Both modes add these; in a credit run they are the only writes.
    for (const FigureWrite &sort : *sortWrites)
        writes.append({db::Condition::equals(QStringLiteral("ID"), sort.id), sort.values});
    const absorption::WriteBackResult written = absorption::writeBack(db, QStringLiteral("sabt_takhsis"), writes);
    if (!written.ok()) {
        if (error) *error = written.error;
        return std::nullopt;
    }

    // Rows without credit are dropped only now, because a paid run has to store their figures as
    // well.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const PlanChapterRow &r) { return r.jamAtabr <= 0; }),
               rows.end());
    // A stable sort leaves plans with equal sort keys in ID order, the same order the refusals
    // use.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PlanChapterRow &a, const PlanChapterRow &b) { return a.sort < b.sort; });
    return rows;
}

} // namespace vartash::reports::chapters
