/*
 * Works out what was paid in each chapter for the project credit rows of one source, stores the
 * figures in `atbar_ablagi` and hands the rows on for printing. The credit rows, their place and
 * plan totals, and the payment lines are read under one snapshot; the lines are then matched to
 * the rows by project and source. Amounts past 64 bits or past their column stop the run before
 * anything is written. The column helpers at the top fix one order shared by the select and the
 * dataset.
 */
#include "reports/chapters/projects_by_chapter_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "reports/absorption/line_figures.h"
#include "reports/chapters/first_rows.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace vartash::reports::chapters {

namespace {

// In the chapters 10300 and 30100 heading 166 is no definite expense of the chapter.
const QStringList kNarrowedChapters = {QStringLiteral("10300"), QStringLiteral("30100")};

// Reading and printing both go by position, so the order atbar1 to atbar10 has to match the
// indexes 0 to 9 of `ProjectChapterRow::atbar`.
QStringList creditColumns() {
    QStringList columns;
    for (int i = 1; i <= 10; ++i) columns << QStringLiteral("atbar%1").arg(i);
    return columns;
}

// The columns the report writes into each credit row: the ten slots, the four categories and the total paid.
QStringList figureColumns() {
    // This order must match the values projectChapterDataset appends at its end; the select reads
    // the same list and keys it by name.
    QStringList columns;
    for (const ChapterSlot &slot : chapterSlots()) columns << slot.column;
    columns << QStringLiteral("t_p") << QStringLiteral("p_p") << QStringLiteral("a_h") << QStringLiteral("h_g")
            << QStringLiteral("jam_pardakht");
    return columns;
}

// A credit row as read, with the figures it holds before the run (column -> value).
struct ReadRow {
    ProjectChapterRow row;
    QHash<QString, QVariant> stored;
};

std::optional<QVector<ReadRow>> readProjectRows(const QSqlDatabase &db, const QString &sourceCode, QString *error) {
    db::Select select;
    select.table = QStringLiteral("atbar_ablagi");
    select.columns =
        QStringList{QStringLiteral("ID"),          QStringLiteral("barname"),     QStringLiteral("onvan_barname"),
                    QStringLiteral("proje"),       QStringLiteral("onvan_proje"), QStringLiteral("cod_manb"),
                    QStringLiteral("onvan_manb"),  QStringLiteral("jam_atabr"),   QStringLiteral("jam_tajhsis"),
                    QStringLiteral("jam_daryafti")} +
        creditColumns() + figureColumns();
    select.where = db::Condition::equals(QStringLiteral("cod_manb"), sourceCode);
    select.orderBy = {QStringLiteral("ID")};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error)) return std::nullopt;
    const QStringList figures = figureColumns();
    // Ten fixed columns at 0 to 9 and ten credits at 10 to 19 come first, so the figures start at
    // 20. A column added to the select ahead of them moves this number and the indexes below.
    const int figuresAt = 20;
    QVector<ReadRow> rows;
    while (query.next()) {
        ReadRow read;
        ProjectChapterRow &row = read.row;
        row.id = query.value(0).toLongLong();
        row.barname = query.value(1).toString();
        row.onvanBarname = query.value(2).toString();
        row.proje = query.value(3).toString();
        row.onvanProje = query.value(4).toString();
        row.codManb = query.value(5).toString();
        row.onvanManb = query.value(6).toString();
        row.jamAtabr = amountFromVariant(query.value(7));
        row.jamTajhsis = amountFromVariant(query.value(8));
        row.jamDaryafti = amountFromVariant(query.value(9));
        for (int i = 0; i < 10; ++i) row.atbar[size_t(i)] = amountFromVariant(query.value(10 + i));
        for (int i = 0; i < figures.size(); ++i) read.stored.insert(figures.at(i), query.value(figuresAt + i));
        rows.append(read);
    }
    // next() returns false at the end and on a failure alike; without this check a broken read
    // would pass for a shorter list of rows.
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

// The place of execution of each project and the totals of each plan's first plan credit row.
bool readDetails(const QSqlDatabase &db, QVector<ReadRow> &rows, QString *error) {
    QStringList projects, plans;
    for (const ReadRow &read : rows) {
        projects << read.row.proje;
        plans << read.row.barname;
    }
    const auto places = firstRowsByKey(db, QStringLiteral("list_proje"), QStringLiteral("cod_proje"),
                                       {QStringLiteral("shahrstan")}, projects, error);
    if (!places) return false;
    const auto planRows = firstRowsByKey(
        db, QStringLiteral("sabt_takhsis"), QStringLiteral("barname"),
        {QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis"), QStringLiteral("jam_daryafti")}, plans, error);
    if (!planRows) return false;
    for (ReadRow &read : rows) {
        ProjectChapterRow &row = read.row;
        // A project without an entry yields an empty list, whose value(0) is an invalid QVariant,
        // and the place becomes an empty text.
        row.place = places->value(row.proje).value(0).toString();
        const QVariantList plan = planRows->value(row.barname);
        row.planAtabr = amountFromVariant(plan.value(0));
        row.planTajhsis = amountFromVariant(plan.value(1));
        row.planDaryafti = amountFromVariant(plan.value(2));
    }
    return true;
}

// Whether every column of the write already holds its value: the row then need not be written again.
bool holdsAll(const QHash<QString, QVariant> &stored, const QList<QPair<QString, QVariant>> &values) {
    for (const auto &[column, value] : values)
        if (!stored.contains(column) || !holdsValue(stored.value(column), value)) return false;
    return true;
}

} // namespace

report::ReportDataset projectChapterDataset(const QVector<ProjectChapterRow> &rows) {
    // Headings and values pair up by position: the thirteen names here, then the credits, then the
    // figures, must follow the order in which the loop below fills `values`.
    QStringList columns = {
        QStringLiteral("barname"),      QStringLiteral("onvan_barname"), QStringLiteral("proje"),
        QStringLiteral("onvan_proje"),  QStringLiteral("cod_manb"),      QStringLiteral("onvan_manb"),
        QStringLiteral("shahrstan"),    QStringLiteral("jam_atabr"),     QStringLiteral("jam_tajhsis"),
        QStringLiteral("jam_daryafti"), QStringLiteral("plan_atabr"),    QStringLiteral("plan_tajhsis"),
        QStringLiteral("plan_daryafti")};
    columns << creditColumns() << figureColumns();
    report::ReportDataset dataset(columns);
    for (const ProjectChapterRow &r : rows) {
        QVariantList values{r.barname,   r.onvanBarname, r.proje,       r.onvanProje, r.codManb,
                            r.onvanManb, r.place,        r.jamAtabr,    r.jamTajhsis, r.jamDaryafti,
                            r.planAtabr, r.planTajhsis,  r.planDaryafti};
        for (qint64 credit : r.atbar) values << credit;
        for (const ChapterSlot &slot : chapterSlots()) values << r.figures.slot(slot);
        // These five follow t_p, p_p, a_h, h_g and jam_pardakht in figureColumns; the last is the
        // total as written, which can be 0 while the four categories are not.
        values << r.figures.overall.t_p << r.figures.overall.p_p << r.figures.overall.a_h << r.figures.overall.h_g
               << r.jamPardakht;
        dataset.addRow(values);
    }
    return dataset;
}

// `sourceCode` picks the credit rows and `typedCode` the payment lines, while the results are
// looked up by each row's own `cod_manb`, so the two texts have to agree for a row to find its
// lines.
std::optional<QVector<ProjectChapterRow>> ProjectsByChapterRules::run(const QSqlDatabase &db, const QString &sourceCode,
                                                                      const QString &typedCode,
                                                                      const ReportProgress &progress, QString *error) {
    QVector<ReadRow> read;
    absorption::AbsorptionResult lines;
    {
        // Credit rows, plan totals and lines are read under the same snapshot, and the enclosing
        // block ends it before the writing begins.
        absorption::ReadSnapshot snapshot(db);
        if (!snapshot.ok()) {
            if (error) *error = snapshot.error();
            return std::nullopt;
        }
        auto rows = readProjectRows(db, sourceCode, error);
        if (!rows || !readDetails(db, *rows, error)) return std::nullopt;
        read = std::move(*rows);

        absorption::AbsorptionRequest request;
        // Key order matters: the look-ups below build Key{proje, codManb} in this same order.
        request.keyColumns = {QStringLiteral("proje"), QStringLiteral("manb")};
        // A line counts only when its source is the typed code itself, whatever the row's source reads.
        request.lines = db::Condition::equals(QStringLiteral("manb"), typedCode);
        request.measures = chapterMeasures(PaidVariant::B, kNarrowedChapters);
        // The plan number arrives as value 0 of a key's first line, which decides below whether
        // the total paid stands.
        request.edgeColumns = {QStringLiteral("barname")};
        request.lineIdentities = false; // the first line's plan only
        // No index leads with the source, and its lines are tens of thousands: read through the table.
        request.readTableThrough = true;
        lines = absorption::computeAbsorption(db, request);
        // An overflow is let through here, since the refusal below can name the keys concerned;
        // other failures have just an error text.
        if (!lines.ok() && lines.overflowedKeys().isEmpty()) {
            if (error) *error = lines.error();
            return std::nullopt;
        }
    }

    // A row as the print names it, by project number and source; rows in the order the print lists them.
    const auto rowKey = [](const ProjectChapterRow &row) {
        return RefusedKey{{{QStringLiteral("شماره پروژه"), row.proje},
                           {QStringLiteral("منبع"), row.onvanManb.trimmed().isEmpty() ? row.codManb : row.onvanManb}},
                          {}};
    };
    if (!lines.ok()) {
        QList<RefusedKey> refused;
        for (const ReadRow &r : std::as_const(read))
            if (lines.overflowedKeys().contains(absorption::Key{r.row.proje, r.row.codManb}))
                addRefused(refused, {rowKey(r.row).parts, {QStringLiteral("هزينه در فصل")}});
        // An overflowed key without a credit row refuses the run as well; its project number and
        // source come from the key itself, there being no row to name.
        for (const absorption::Key &key : lines.overflowedKeys()) // lines of no row come last
            if (std::none_of(read.cbegin(), read.cend(), [&](const ReadRow &r) {
                    return absorption::Key{r.row.proje, r.row.codManb} == key;
                }))
                addRefused(refused,
                           {{{QStringLiteral("شماره پروژه"), key.text(0)}, {QStringLiteral("منبع"), key.text(1)}},
                            {QStringLiteral("هزينه در فصل")}});
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }

    QVector<ProjectChapterRow> rows;
    rows.reserve(read.size());
    QList<FigureWrite> writes;
    QList<qsizetype> writtenRow; // the row of each write, to name it
    for (qsizetype i = 0; i < read.size(); ++i) {
        // Just the row is moved out of `read`; its `stored` figures stay behind for the holdsAll
        // check.
        ProjectChapterRow &row = rows.emplace_back(std::move(read[i].row));
        // Rows with the same project and source share one key and so each receive that key's full
        // figures.
        const absorption::KeyFigures &figures = lines.at(absorption::Key{row.proje, row.codManb});
        row.figures = chapterFigures(figures);
        // The total paid stands only when the project's first line names its plan.
        const bool firstLineHasPlan = figures.lineCount > 0 && !figures.firstLine.value(0).toString().isEmpty();
        // Example: with t_p at 700 and an empty plan on the first line, t_p is still written as
        // 700 but jam_pardakht as 0.
        row.jamPardakht = firstLineHasPlan ? row.figures.overall.jam_pardakht() : 0;
        FigureWrite write{row.id, slotValues(row.figures) + paidValues(row.figures.overall, row.jamPardakht)};
        // A repeated run writes only the rows whose figures changed.
        if (!holdsAll(read.at(i).stored, write.values)) {
            writes.append(std::move(write));
            // When rows 0 and 2 of three have changed, `writtenRow` is {0, 2}, so a refusal of
            // write 1 names row 2.
            writtenRow << i;
        }
        if (progress) progress(i + 1, read.size());
    }
    QHash<QString, QString> captions = absorptionColumnCaptions();
    for (const ChapterSlot &slot : chapterSlots())
        captions.insert(slot.column, QStringLiteral("هزينه در فصل %1").arg(slot.chapter));
    // Checked over the whole batch before writing, so one figure too wide leaves all rows as they
    // were.
    const QList<RefusedKey> wide = figuresPastColumns(QStringLiteral("atbar_ablagi"), writes, captions,
                                                      [&](qsizetype i) { return rowKey(rows[writtenRow[i]]); });
    if (!wide.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    if (!writeFigures(db, QStringLiteral("atbar_ablagi"), writes, error)) return std::nullopt;
    return rows;
}

} // namespace vartash::reports::chapters
