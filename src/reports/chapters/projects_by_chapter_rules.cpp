#include "reports/chapters/projects_by_chapter_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "reports/absorption/line_figures.h"
#include "reports/chapters/first_rows.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports::chapters {

namespace {

// In the chapters 10300 and 30100 heading 166 is no definite expense of the chapter.
const QStringList kNarrowedChapters = {QStringLiteral("10300"), QStringLiteral("30100")};

QStringList creditColumns() {
    QStringList columns;
    for (int i = 1; i <= 10; ++i) columns << QStringLiteral("atbar%1").arg(i);
    return columns;
}

std::optional<QVector<ProjectChapterRow>> readProjectRows(const QSqlDatabase &db, const QString &sourceCode,
                                                          QString *error) {
    db::Select select;
    select.table = QStringLiteral("atbar_ablagi");
    select.columns =
        QStringList{QStringLiteral("ID"),          QStringLiteral("barname"),     QStringLiteral("onvan_barname"),
                    QStringLiteral("proje"),       QStringLiteral("onvan_proje"), QStringLiteral("cod_manb"),
                    QStringLiteral("onvan_manb"),  QStringLiteral("jam_atabr"),   QStringLiteral("jam_tajhsis"),
                    QStringLiteral("jam_daryafti")} +
        creditColumns();
    select.where = db::Condition::equals(QStringLiteral("cod_manb"), sourceCode);
    select.orderBy = {QStringLiteral("ID")};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error)) return std::nullopt;
    QVector<ProjectChapterRow> rows;
    while (query.next()) {
        ProjectChapterRow row;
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
        rows.append(row);
    }
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

// The place of execution of each project and the totals of each plan's first plan credit row.
bool readDetails(const QSqlDatabase &db, QVector<ProjectChapterRow> &rows, QString *error) {
    QStringList projects, plans;
    for (const ProjectChapterRow &row : rows) {
        projects << row.proje;
        plans << row.barname;
    }
    const auto places = firstRowsByKey(db, QStringLiteral("list_proje"), QStringLiteral("cod_proje"),
                                       {QStringLiteral("shahrstan")}, projects, error);
    if (!places) return false;
    const auto planRows = firstRowsByKey(
        db, QStringLiteral("sabt_takhsis"), QStringLiteral("barname"),
        {QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis"), QStringLiteral("jam_daryafti")}, plans, error);
    if (!planRows) return false;
    for (ProjectChapterRow &row : rows) {
        row.place = places->value(row.proje).value(0).toString();
        const QVariantList plan = planRows->value(row.barname);
        row.planAtabr = amountFromVariant(plan.value(0));
        row.planTajhsis = amountFromVariant(plan.value(1));
        row.planDaryafti = amountFromVariant(plan.value(2));
    }
    return true;
}

} // namespace

report::ReportDataset projectChapterDataset(const QVector<ProjectChapterRow> &rows) {
    QStringList columns = {
        QStringLiteral("barname"),      QStringLiteral("onvan_barname"), QStringLiteral("proje"),
        QStringLiteral("onvan_proje"),  QStringLiteral("cod_manb"),      QStringLiteral("onvan_manb"),
        QStringLiteral("shahrstan"),    QStringLiteral("jam_atabr"),     QStringLiteral("jam_tajhsis"),
        QStringLiteral("jam_daryafti"), QStringLiteral("plan_atabr"),    QStringLiteral("plan_tajhsis"),
        QStringLiteral("plan_daryafti")};
    columns << creditColumns();
    for (const ChapterSlot &slot : chapterSlots()) columns << slot.column;
    columns << QStringLiteral("t_p") << QStringLiteral("p_p") << QStringLiteral("a_h") << QStringLiteral("h_g")
            << QStringLiteral("jam_pardakht");
    report::ReportDataset dataset(columns);
    for (const ProjectChapterRow &r : rows) {
        QVariantList values{r.barname,   r.onvanBarname, r.proje,       r.onvanProje, r.codManb,
                            r.onvanManb, r.place,        r.jamAtabr,    r.jamTajhsis, r.jamDaryafti,
                            r.planAtabr, r.planTajhsis,  r.planDaryafti};
        for (qint64 credit : r.atbar) values << credit;
        for (const ChapterSlot &slot : chapterSlots()) values << r.figures.slot(slot);
        values << r.figures.overall.t_p << r.figures.overall.p_p << r.figures.overall.a_h << r.figures.overall.h_g
               << r.jamPardakht;
        dataset.addRow(values);
    }
    return dataset;
}

std::optional<QVector<ProjectChapterRow>> ProjectsByChapterRules::run(const QSqlDatabase &db, const QString &sourceCode,
                                                                      const QString &typedCode,
                                                                      const ReportProgress &progress, QString *error) {
    QVector<ProjectChapterRow> rows;
    absorption::AbsorptionResult lines;
    {
        absorption::ReadSnapshot snapshot(db);
        if (!snapshot.ok()) {
            if (error) *error = snapshot.error();
            return std::nullopt;
        }
        auto read = readProjectRows(db, sourceCode, error);
        if (!read || !readDetails(db, *read, error)) return std::nullopt;
        rows = std::move(*read);

        absorption::AbsorptionRequest request;
        request.keyColumns = {QStringLiteral("proje"), QStringLiteral("manb")};
        // A line counts only when its source is the typed code itself, whatever the row's source reads.
        request.lines = db::Condition::equals(QStringLiteral("manb"), typedCode);
        request.measures = chapterMeasures(PaidVariant::B, kNarrowedChapters);
        request.edgeColumns = {QStringLiteral("barname")};
        // No index leads with the source, and its lines are tens of thousands: read through the table.
        request.readTableThrough = true;
        lines = absorption::computeAbsorption(db, request);
        if (!lines.ok()) {
            if (error) *error = lines.error();
            return std::nullopt;
        }
    }

    QList<FigureWrite> writes;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ProjectChapterRow &row = rows[i];
        const absorption::KeyFigures &figures = lines.at(absorption::Key{row.proje, row.codManb});
        row.figures = chapterFigures(figures);
        // The total paid stands only when the project's first line names its plan.
        const bool firstLineHasPlan = figures.lineCount > 0 && !figures.firstLine.value(0).toString().isEmpty();
        row.jamPardakht = firstLineHasPlan ? row.figures.overall.jam_pardakht() : 0;
        writes.append({row.id, slotValues(row.figures) + paidValues(row.figures.overall, row.jamPardakht)});
        if (progress) progress(i + 1, rows.size());
    }
    if (!writeFigures(db, QStringLiteral("atbar_ablagi"), writes, error)) return std::nullopt;
    return rows;
}

} // namespace vartash::reports::chapters
