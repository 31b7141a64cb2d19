/*
 * Computes the payment figures of credit rows in `atbar_ablagi`, stores them and prepares them for
 * printing. computeProjectRows reads the rows and their lines under one snapshot, refuses figures
 * too large to store or print, and only then writes back. The other functions serve the steps
 * around it: countiesOf is called within the same snapshot, projectTotalsPastRange has the result
 * type of the run's printRefusals check, and the returned rows can be passed to orderRows and
 * projectRowsDataset.
 */
#include "reports/projects/project_rows.h"

#include "common/amount.h"
#include "reports/absorption/line_figures.h"
#include "reports/absorption/plan_sort_key.h"
#include "common/refusal_text.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <numeric>

namespace vartash::reports {

namespace {

// The most project codes put into one IN condition: 1200 distinct codes take three queries, of
// 500, 500 and 200.
constexpr int kBatch = 500;

// Picks the row value that a line column is matched with. Only two names are tested, so `manb` and
// any other name yield the source code; a new key column needs its own branch.
QVariant rowKeyValue(const QString &lineColumn, const QVariant &barname, const QVariant &proje,
                     const QVariant &codManb) {
    if (lineColumn == QLatin1String("barname")) return barname;
    if (lineColumn == QLatin1String("proje")) return proje;
    return codManb;
}

// Needs row.paid filled first. Only the total is forced to 0: under ZeroWithoutPlan a row with an
// empty `barname` and 100 in t_p keeps that 100 in its category column while its total becomes 0.
qint64 totalPaid(const ProjectRun &run, const ProjectRowFigures &row, const absorption::KeyFigures &figures) {
    switch (run.totalPaid) {
    case TotalPaid::ZeroWithoutPlan:
        if (row.barname.isEmpty()) return 0;
        break;
    case TotalPaid::ZeroWhenFirstLineHasNoPlan:
        // An empty list stands for a row with no line. Otherwise its first value is the `barname`
        // that the request asked for as its edge column.
        if (figures.firstLine.isEmpty() || figures.firstLine.first().toString().isEmpty()) return 0;
        break;
    case TotalPaid::Sum:
        break;
    }
    return row.paid.jam_pardakht();
}

} // namespace

// Runs in a fixed order: sort keys, rows, absorption, counties, the checks, then one write-back.
// Rows come back only after their figures were stored. The error pointer may be null, hence the
// test before each assignment.
std::optional<QVector<ProjectRowFigures>> computeProjectRows(const QSqlDatabase &db, const ProjectRun &run,
                                                             const ReportProgress &progress, QString *error) {
    // Every read sees the same data; the snapshot ends before the write-back opens its own transaction.
    std::optional<absorption::ReadSnapshot> snapshot(std::in_place, db);
    if (!snapshot->ok()) {
        if (error) *error = snapshot->error();
        return std::nullopt;
    }
    QList<FigureWrite> sortWrites;
    if (run.refreshSortKeys) {
        auto writes = planSortKeyWrites(db, error, QStringLiteral("atbar_ablagi"));
        if (!writes) return std::nullopt;
        sortWrites = std::move(*writes);
    }

    // Parallel lists: keys[i] is the line key of rows[i], and the loops below rely on that
    // pairing.
    QVector<ProjectRowFigures> rows;
    QList<absorption::Key> keys;
    {
        db::Select select;
        select.table = QStringLiteral("atbar_ablagi");
        // The values are read back by position: these twelve are 0 to 11, and the chapter's three
        // follow as 12 to 14. A column inserted in the middle shifts every later index.
        select.columns = {
            QStringLiteral("ID"),          QStringLiteral("barname"),      QStringLiteral("onvan_barname"),
            QStringLiteral("proje"),       QStringLiteral("onvan_proje"),  QStringLiteral("shahrstan"),
            QStringLiteral("cod_manb"),    QStringLiteral("onvan_manb"),   QStringLiteral("jam_atabr"),
            QStringLiteral("jam_tajhsis"), QStringLiteral("jam_daryafti"), QStringLiteral("sort")};
        if (run.chapterSlot > 0)
            for (const char *column : {"atbar", "takhsis", "daryafti"})
                select.columns << QString::fromLatin1(column) + QString::number(run.chapterSlot);
        select.where = run.rows;
        select.orderBy = {QStringLiteral("ID")};
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!select.exec(db, query, error)) return std::nullopt;
        while (query.next()) {
            ProjectRowFigures row;
            row.id = query.value(0).toLongLong();
            row.barname = query.value(1).toString();
            row.onvanBarname = query.value(2).toString();
            row.proje = query.value(3).toString();
            row.onvanProje = query.value(4).toString();
            row.shahrstan = query.value(5).toString();
            row.codManb = query.value(6).toString();
            row.onvanManb = query.value(7).toString();
            row.jamAtabr = amountFromVariant(query.value(8));
            row.jamTajhsis = amountFromVariant(query.value(9));
            row.jamDaryafti = amountFromVariant(query.value(10));
            // The table still holds the old key until the write-back, so a refreshing run works
            // the new one out itself.
            row.sort = run.refreshSortKeys ? planSortKey(row.barname) : query.value(11).toString();
            if (run.chapterSlot > 0) {
                row.chapterCredit = amountFromVariant(query.value(12));
                row.chapterAllocation = amountFromVariant(query.value(13));
                row.chapterReceived = amountFromVariant(query.value(14));
            }
            // Built from the raw column values in the order of run.lineKey, which is also the
            // request's keyColumns; in a different order the values would be compared with the
            // wrong columns.
            QVariantList key;
            for (const QString &column : run.lineKey)
                key << rowKeyValue(column, query.value(1), query.value(3), query.value(6));
            keys << absorption::Key::fromValues(key);
            rows.append(row);
        }
        // next() returns false at the end and on a failure alike, so without this test a broken
        // read would pass for a shorter list.
        if (query.lastError().isValid()) {
            if (error) *error = query.lastError().text();
            return std::nullopt;
        }
    }

    absorption::AbsorptionRequest request;
    request.keyColumns = run.lineKey;
    request.lines = run.lines;
    request.measures = {run.measure};
    request.dateWindow = run.dateWindow;
    request.lineIdentities = false; // the rows read the figures and, at most, the first line
    if (run.totalPaid == TotalPaid::ZeroWhenFirstLineHasNoPlan) request.edgeColumns = {QStringLiteral("barname")};
    const absorption::AbsorptionResult result = absorption::computeAbsorption(db, request);
    // An overflow is let through here, because it is reported further down by project and source
    // rather than by the engine's text.
    if (!result.ok() && result.overflowedKeys().isEmpty()) {
        if (error) *error = result.error();
        return std::nullopt;
    }
    // The rows in print order, each by its place, for the refusals; worked out only when a row is refused.
    const auto printOrder = [&] {
        // Holds indexes into rows, not rows: print keys b, a, a with rising IDs give 1, 2, 0. The
        // print keys are built once beforehand, so the comparisons do not call run.printOrder
        // again.
        QList<qsizetype> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        if (!run.printOrder) return order;
        QList<QStringList> printKeys;
        printKeys.reserve(rows.size());
        for (const ProjectRowFigures &row : std::as_const(rows)) printKeys << run.printOrder(row);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return printKeys[a] != printKeys[b] ? printKeys[a] < printKeys[b] : rows[a].id < rows[b].id;
        });
        return order;
    };
    const auto rowKey = [&](qsizetype i) {
        const ProjectRowFigures &row = rows[i];
        return RefusedKey{{{QStringLiteral("شماره پروژه"), row.proje},
                           {QStringLiteral("منبع"), row.onvanManb.trimmed().isEmpty() ? row.codManb : row.onvanManb}},
                          {}};
    };
    if (!result.ok()) {
        QList<RefusedKey> refused;
        for (qsizetype i : printOrder())
            if (result.overflowedKeys().contains(keys[i]))
                addRefused(refused, {rowKey(i).parts, {QStringLiteral("پرداختي")}});
        for (const absorption::Key &key : result.overflowedKeys()) // lines of no row come last
            if (!keys.contains(key))
                addRefused(refused,
                           {{{QString(), key.texts().join(QStringLiteral(" / "))}}, {QStringLiteral("پرداختي")}});
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }

    // Still inside the snapshot. A project without a definition row gets an empty county, the
    // default of QHash::value.
    if (run.readCounties) {
        QStringList projects;
        for (const ProjectRowFigures &row : std::as_const(rows)) projects << row.proje;
        const auto counties = countiesOf(db, projects, error);
        if (!counties) return std::nullopt;
        for (ProjectRowFigures &row : rows) row.county = counties->value(row.proje);
    }

    snapshot.reset();

    QList<absorption::WriteBackRow> writes;
    QList<FigureWrite> figureWrites;
    writes.reserve(rows.size() + sortWrites.size());
    for (const FigureWrite &w : std::as_const(sortWrites))
        writes.append({db::Condition::equals(QStringLiteral("ID"), w.id), w.values});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ProjectRowFigures &row = rows[i];
        const absorption::KeyFigures &figures = result.at(keys[i]);
        row.paid = figures.measures.value(0).paid();
        row.jamPardakht = totalPaid(run, row, figures);
        // figureWrites[i] must stay the entry of rows[i], as rowKey looks a row up by its index.
        figureWrites.append({row.id, paidColumns(row.paid, row.jamPardakht)});
        writes.append({db::Condition::equals(QStringLiteral("ID"), row.id), figureWrites.last().values});
        if (progress) progress(i + 1, rows.size());
    }
    QList<RefusedKey> wide =
        figuresPastColumns(QStringLiteral("atbar_ablagi"), figureWrites, absorptionColumnCaptions(), rowKey);
    // Print order matters only for naming refusals, so the sorting is paid for by a second pass
    // just when the first one found some.
    if (!wide.isEmpty())
        wide = figuresPastColumns(QStringLiteral("atbar_ablagi"), figureWrites, absorptionColumnCaptions(), rowKey,
                                  printOrder());
    if (!wide.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    // What the print adds up is checked too before anything is written.
    if (run.printRefusals)
        if (const QList<RefusedKey> refused = run.printRefusals(rows); !refused.isEmpty()) {
            if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
            return std::nullopt;
        }
    const absorption::WriteBackResult written = absorption::writeBack(db, QStringLiteral("atbar_ablagi"), writes);
    if (!written.ok()) {
        if (error) *error = written.error;
        return std::nullopt;
    }
    // These are in `ID` order; run.printOrder shaped only the refusals, so a caller wanting print
    // order sorts them itself.
    return rows;
}

// The same list feeds the column check and the write, so what is checked is what is stored.
QList<QPair<QString, QVariant>> paidColumns(const PaidAmounts &paid, qint64 jamPardakht) {
    return {{QStringLiteral("t_p"), absorption::storedAmount(paid.t_p)},
            {QStringLiteral("p_p"), absorption::storedAmount(paid.p_p)},
            {QStringLiteral("a_h"), absorption::storedAmount(paid.a_h)},
            {QStringLiteral("h_g"), absorption::storedAmount(paid.h_g)},
            {QStringLiteral("jam_pardakht"), absorption::storedAmount(jamPardakht)}};
}

// An empty project list runs no query and gives an empty hash. With duplicates removed, each
// project falls into one batch, so the `ID` order within that batch is enough to find its first
// row.
std::optional<QHash<QString, QString>> countiesOf(const QSqlDatabase &db, const QStringList &projects, QString *error) {
    QStringList distinct = projects;
    distinct.removeDuplicates();
    QHash<QString, QString> counties;
    for (qsizetype from = 0; from < distinct.size(); from += kBatch) {
        QVariantList batch;
        for (qsizetype i = from; i < std::min<qsizetype>(from + kBatch, distinct.size()); ++i) batch << distinct[i];
        db::Select select;
        select.table = QStringLiteral("list_proje");
        select.columns = {QStringLiteral("cod_proje"), QStringLiteral("shahrstan")};
        select.where = db::Condition::in(QStringLiteral("cod_proje"), batch);
        select.orderBy = {QStringLiteral("ID")};
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!select.exec(db, query, error)) return std::nullopt;
        while (query.next()) {
            const QString project = query.value(0).toString();
            // insert() would overwrite, so the test keeps the first row's county, even when that
            // is empty.
            if (!counties.contains(project)) counties.insert(project, query.value(1).toString());
        }
        if (query.lastError().isValid()) {
            if (error) *error = query.lastError().text();
            return std::nullopt;
        }
    }
    return counties;
}

// Adds up eight amounts in wide sums and names those that do not fit 64 bits. Positions carry the
// meaning: 0 to 2 are credit, allocation and received, 3 to 6 the payment categories, 7 the total
// paid; printedSumCaptions() has to follow the same order. An empty result means that no total was
// refused.
QList<RefusedKey> projectTotalsPastRange(const QVector<ProjectRowFigures> &rows, RemainderOf remainder,
                                         bool chapterColumns) {
    std::array<AmountSum, 8> sums;
    for (const ProjectRowFigures &r : rows) {
        const std::array<qint64, 8> row = {chapterColumns ? r.chapterCredit : r.jamAtabr,
                                           chapterColumns ? r.chapterAllocation : r.jamTajhsis,
                                           chapterColumns ? r.chapterReceived : r.jamDaryafti,
                                           r.paid.t_p,
                                           r.paid.p_p,
                                           r.paid.a_h,
                                           r.paid.h_g,
                                           r.jamPardakht};
        for (size_t i = 0; i < row.size(); ++i) sums[i].add(row[i]);
    }
    const std::array<QString, 8> &captions = printedSumCaptions();
    RefusedKey totals{{{QString(), QStringLiteral("جمع")}}, {}};
    // A chapter's print shows no category of the payments, only their total.
    for (size_t i = 0; i < sums.size(); ++i)
        if (!sums[i].fits() && (!chapterColumns || i < 3 || i == 7))
            totals.figures << figureAt(captions[i], sums[i].wide());
    // The remainder subtracts the two sums as the print has them: it is not shown when either is not.
    const size_t base = remainder == RemainderOf::Credit ? 0 : remainder == RemainderOf::Allocation ? 1 : 2;
    // Taken from the wide sums, so leaving the range is noticed: -5e18 less 5e18 gives -1e19, past
    // the 64-bit limit of about 9.2e18 though both sums fit. The reverse counts too: 10e18 less
    // 9e18 leaves 1e18, yet the remainder is named because the first sum does not fit.
    const WideAmount left = sums[base].wide() - sums[7].wide();
    if (!sums[base].fits() || !sums[7].fits() || !fitsIn64Bits(left))
        totals.figures << figureAt(QStringLiteral("مانده از ") + captions[base], left);
    return totals.figures.isEmpty() ? QList<RefusedKey>() : QList<RefusedKey>{totals};
}

// The values of a row are listed in exactly the order of the columns. The slot only names the last
// three columns, so it must be the one the run read: the chapter fields carry no number of their
// own.
report::ReportDataset projectRowsDataset(const QVector<ProjectRowFigures> &rows, int chapterSlot) {
    QStringList columns = {QStringLiteral("barname"),      QStringLiteral("onvan_barname"), QStringLiteral("proje"),
                           QStringLiteral("onvan_proje"),  QStringLiteral("shahrstan"),     QStringLiteral("county"),
                           QStringLiteral("cod_manb"),     QStringLiteral("onvan_manb"),    QStringLiteral("jam_atabr"),
                           QStringLiteral("jam_tajhsis"),  QStringLiteral("jam_daryafti"),  QStringLiteral("t_p"),
                           QStringLiteral("p_p"),          QStringLiteral("a_h"),           QStringLiteral("h_g"),
                           QStringLiteral("jam_pardakht"), QStringLiteral("sort"),          QStringLiteral("row_id")};
    if (chapterSlot > 0)
        for (const char *column : {"atbar", "takhsis", "daryafti"})
            columns << QString::fromLatin1(column) + QString::number(chapterSlot);
    report::ReportDataset dataset(columns);
    for (const ProjectRowFigures &r : rows) {
        QVariantList values{r.barname,  r.onvanBarname, r.proje,    r.onvanProje,  r.shahrstan,   r.county,
                            r.codManb,  r.onvanManb,    r.jamAtabr, r.jamTajhsis,  r.jamDaryafti, r.paid.t_p,
                            r.paid.p_p, r.paid.a_h,     r.paid.h_g, r.jamPardakht, r.sort,        r.id};
        if (chapterSlot > 0) values << r.chapterCredit << r.chapterAllocation << r.chapterReceived;
        dataset.addRow(values);
    }
    return dataset;
}

// The lists compare text by text, so numbers go as strings: "10" comes before "9". The key is
// called for both rows at each comparison and must give the same texts for the same row, or the
// sort has no valid order to work with.
void orderRows(QVector<ProjectRowFigures> &rows, const std::function<QStringList(const ProjectRowFigures &)> &key) {
    std::stable_sort(rows.begin(), rows.end(), [&key](const ProjectRowFigures &a, const ProjectRowFigures &b) {
        const QStringList ka = key(a);
        const QStringList kb = key(b);
        if (ka != kb) return ka < kb;
        return a.id < b.id;
    });
}

} // namespace vartash::reports
