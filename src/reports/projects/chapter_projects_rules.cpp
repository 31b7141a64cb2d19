/*
 * Narrows a project run to one plan, source and chapter. `run` returns every computed row,
 * including those without credit in the chapter; `printRows` is the separate step that picks the
 * ones to print, and the refusal check applies it too.
 */
#include "reports/projects/chapter_projects_rules.h"

#include "common/chapters.h"

namespace vartash::reports {

int ChapterProjectsRules::slotOf(const QString &chapter) {
    const Chapter *found = findChapter(chapter);
    // Slot 0 stands for an unknown chapter, so callers need no null check.
    return found ? found->slot : 0;
}

std::optional<QVector<ProjectRowFigures>> ChapterProjectsRules::run(const QSqlDatabase &db, const QString &plan,
                                                                    const QString &source, const QString &chapter,
                                                                    const ReportProgress &progress, QString *error) {
    ProjectRun run;
    // The source is matched in `cod_manb` for the project rows but in `manb` for the expense
    // lines, so the two conditions cannot be shared.
    run.rows = db::Condition::equals(QStringLiteral("barname"), plan) &&
               db::Condition::equals(QStringLiteral("cod_manb"), source);
    run.lines = db::Condition::equals(QStringLiteral("barname"), plan) &&
                db::Condition::equals(QStringLiteral("manb"), source) &&
                db::Condition::equals(QStringLiteral("riz_fasl"), chapter);
    run.measure = absorption::Measure::paid(PaidVariant::B)
                      .where(QStringLiteral("manb"), source)
                      .where(QStringLiteral("riz_fasl"), chapter);
    run.chapterSlot = slotOf(chapter);
    run.printOrder = [](const ProjectRowFigures &r) { return QStringList{r.proje}; };
    // The print lists the rows with credit in the chapter.
    run.printRefusals = [](const QVector<ProjectRowFigures> &rows) {
        // Only rows that will be printed are checked, as the others add nothing to the printed
        // totals.
        return projectTotalsPastRange(printRows(rows), RemainderOf::Credit, true);
    };
    auto rows = computeProjectRows(db, run, progress, error);
    if (rows) orderRows(*rows, run.printOrder);
    return rows;
}

// Keeps the incoming order; a credit of 0 or below drops the row.
QVector<ProjectRowFigures> ChapterProjectsRules::printRows(const QVector<ProjectRowFigures> &rows) {
    QVector<ProjectRowFigures> printed;
    for (const ProjectRowFigures &row : rows)
        if (row.chapterCredit > 0) printed.append(row);
    return printed;
}

} // namespace vartash::reports
