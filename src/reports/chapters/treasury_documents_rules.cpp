/*
 * Totals what one source paid out in one document type, stores the total in each credit row of
 * that source and returns the rows to print. With a plan given it works on project rows in
 * `atbar_ablagi`, otherwise on plan rows in `sabt_takhsis`; that one switch also sets the key, the
 * captions and the table written. Credit rows, the sources list and the lines are read under one
 * snapshot, and the totals and their sum are checked before the first write.
 */
#include "reports/chapters/treasury_documents_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "reports/absorption/line_figures.h"
#include "reports/absorption/names_taken_as_one.h"
#include "common/refusal_text.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace vartash::reports::chapters {

namespace {

using db::Condition;

// An empty list means no credit row matched; nullopt means the read failed.
std::optional<QVector<TreasuryDocumentsRow>> readDocumentRows(const QSqlDatabase &db, const TreasuryDocumentsRequest &r,
                                                              QString *error) {
    const bool byProject = r.plan.has_value();
    db::Select select;
    select.table = byProject ? QStringLiteral("atbar_ablagi") : QStringLiteral("sabt_takhsis");
    select.columns = {QStringLiteral("ID"), QStringLiteral("barname"), QStringLiteral("onvan_barname")};
    // These land at positions 3 and 4, which the loop reads in project mode alone; plan rows leave
    // both texts empty.
    if (byProject) select.columns << QStringLiteral("proje") << QStringLiteral("onvan_proje");
    select.where = Condition::nameEquals(select.table, QStringLiteral("onvan_manb"), r.sourceTitle);
    // Narrows the source's rows to the one plan; the title still has to match as well.
    if (byProject) select.where &= Condition::equals(QStringLiteral("barname"), *r.plan);
    select.orderBy = {QStringLiteral("ID")};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error)) return std::nullopt;
    QVector<TreasuryDocumentsRow> rows;
    while (query.next()) {
        TreasuryDocumentsRow row;
        row.id = query.value(0).toLongLong();
        row.barname = query.value(1).toString();
        row.onvanBarname = query.value(2).toString();
        if (byProject) {
            row.proje = query.value(3).toString();
            row.onvanProje = query.value(4).toString();
        }
        rows.append(row);
    }
    // A failed next() ends the loop just as the last row does, so the error has to be looked at
    // before the rows count as complete.
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

} // namespace

report::ReportDataset treasuryDocumentsDataset(const QVector<TreasuryDocumentsRow> &rows) {
    report::ReportDataset dataset({QStringLiteral("barname"), QStringLiteral("onvan_barname"), QStringLiteral("proje"),
                                   QStringLiteral("onvan_proje"), QStringLiteral("jam_pardakht")});
    for (const TreasuryDocumentsRow &r : rows)
        dataset.addRow(QVariantList{r.barname, r.onvanBarname, r.proje, r.onvanProje, r.total});
    return dataset;
}

std::optional<QVector<TreasuryDocumentsRow>> TreasuryDocumentsRules::run(const QSqlDatabase &db,
                                                                         const TreasuryDocumentsRequest &request,
                                                                         const ReportProgress &progress, QString *error,
                                                                         QString *notice) {
    const bool byProject = request.plan.has_value();
    QVector<TreasuryDocumentsRow> rows;
    absorption::AbsorptionResult lines;
    {
        absorption::ReadSnapshot snapshot(db);
        if (!snapshot.ok()) {
            if (error) *error = snapshot.error();
            return std::nullopt;
        }
        auto read = readDocumentRows(db, request, error);
        if (!read) return std::nullopt;
        rows = std::move(*read);
        // The sources table is read just for a caller that wants the notice, and a failure of that
        // read ends the run.
        if (notice) {
            const auto sources =
                readListRows(db, QStringLiteral("Manb"), QStringLiteral("Cod"), QStringLiteral("Manb"), error);
            if (!sources) return std::nullopt;
            *notice = namesTakenAsOne(QStringLiteral("جدول منابع اعتباري"), *sources, request.sourceTitle);
        }

        absorption::AbsorptionRequest engine;
        engine.keyColumns = {QStringLiteral("barname")};
        // The same name comparison as for the credit rows, so lines and rows agree on which titles
        // count as this source.
        engine.lines = Condition::nameEquals(engine.table, QStringLiteral("onvan_manb"), request.sourceTitle) &&
                       Condition::nameEquals(engine.table, QStringLiteral("noe_pardakht"), request.documentType);
        if (byProject) {
            // The plan stays in the key beside the project, matching keyOf: a project row takes
            // what was paid under its own plan.
            engine.keyColumns << QStringLiteral("proje");
            engine.lines &= Condition::equals(QStringLiteral("barname"), *request.plan);
        }
        // The single measure, read back below as measures.value(0).
        engine.measures = {absorption::Measure::paid(PaidVariant::B | PaidVariant::D)};
        lines = absorption::computeAbsorption(db, engine);
        // Overflowed keys pass on to the refusal below, which names them; a failure without keys
        // has only its error text to give.
        if (!lines.ok() && lines.overflowedKeys().isEmpty()) {
            if (error) *error = lines.error();
            return std::nullopt;
        }
    }

    // A row as the print names it: its plan number, or its project number in the project print; rows in their
    // printed order.
    const auto rowKey = [byProject](const TreasuryDocumentsRow &row) {
        return byProject ? RefusedKey{{{QStringLiteral("شماره پروژه"), row.proje}}, {}}
                         : RefusedKey{{{QStringLiteral("شماره طرح"), row.barname}}, {}};
    };
    const auto keyOf = [byProject](const TreasuryDocumentsRow &row) {
        // Must list the parts in the order of `engine.keyColumns`, or the look-ups miss their
        // figures.
        return byProject ? absorption::Key{row.barname, row.proje} : absorption::Key{row.barname};
    };
    if (!lines.ok()) {
        QList<RefusedKey> refused;
        for (const TreasuryDocumentsRow &row : std::as_const(rows))
            if (lines.overflowedKeys().contains(keyOf(row)))
                addRefused(refused, {rowKey(row).parts, {QStringLiteral("جمع پرداختي")}});
        // The last part of the key is the project in project mode and the plan otherwise, the same
        // number rowKey shows.
        for (const absorption::Key &key : lines.overflowedKeys()) // lines of no row come last
            if (std::none_of(rows.cbegin(), rows.cend(),
                             [&](const TreasuryDocumentsRow &row) { return keyOf(row) == key; }))
                addRefused(refused, {{{byProject ? QStringLiteral("شماره پروژه") : QStringLiteral("شماره طرح"),
                                       key.text(key.size() - 1)}},
                                     {QStringLiteral("جمع پرداختي")}});
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }

    QList<FigureWrite> writes;
    QVector<TreasuryDocumentsRow> printed;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TreasuryDocumentsRow &row = rows[i];
        row.total = lines.at(keyOf(row)).measures.value(0).paid().jam_pardakht();
        // Every row is written, those at 0 too, so a figure from an earlier run for another
        // document type does not linger.
        writes.append({row.id, {{QStringLiteral("jam_pardakht"), plainAmount(row.total)}}});
        if (row.total > 0) printed.append(row);
        if (progress) progress(i + 1, rows.size());
    }
    const QString table = byProject ? QStringLiteral("atbar_ablagi") : QStringLiteral("sabt_takhsis");
    // `writes` has one entry per row here, so its index can address `rows` directly.
    const QList<RefusedKey> wide =
        figuresPastColumns(table, writes, absorptionColumnCaptions(), [&](qsizetype i) { return rowKey(rows[i]); });
    if (!wide.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    // The print's totals line adds up the rows it shows, before anything is written.
    AmountSum total;
    // Totals that fit one by one can overflow together: two of 5,000,000,000,000,000,000 make
    // 10,000,000,000,000,000,000, above the qint64 limit of 9,223,372,036,854,775,807.
    for (const TreasuryDocumentsRow &row : std::as_const(printed)) total.add(row.total);
    if (!total.fits()) {
        if (error)
            *error = refusalText(
                RefusedBecause::Past64Bits,
                {{{{QString(), QStringLiteral("جمع")}}, {figureAt(QStringLiteral("جمع پرداختي"), total.wide())}}});
        return std::nullopt;
    }
    if (!writeFigures(db, table, writes, error)) return std::nullopt;
    return printed;
}

} // namespace vartash::reports::chapters
