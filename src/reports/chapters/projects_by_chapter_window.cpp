/*
 * Turns a source code into the printed report of that source's projects. compute checks the code
 * first, runs the rules, which also store the figures, and only then picks the A4 or wide template
 * and builds the print. A failed check or run ends with no print and leaves the key in place.
 */
#include "reports/chapters/projects_by_chapter_window.h"

#include "common/amount.h"
#include "reports/chapters/chapter_templates.h"
#include "reports/chapters/chapters_texts.h"
#include "reports/chapters/projects_by_chapter_rules.h"
#include "reports/chapters/wide_page.h"

#include <QLineEdit>

namespace vartash::reports::chapters {

ProjectsByChapterWindow::ProjectsByChapterWindow(ui::WindowContext context, QWidget *parent)
    : SourceKeyWindow(kProjectsByChapterWindow, texts::kProjectsCaption, std::move(context),
                      QStringLiteral("TForm10.Button16"), texts::kA4Output, texts::kSpreadsheetOutput, parent) {}

std::optional<ui::ReportPrint> ProjectsByChapterWindow::compute(const ui::ReportProgress &progress) {
    const auto source = locateSource();
    if (!source) return std::nullopt;
    QString error;
    // Rows and lines are those of the located source's code, however the code was typed ("01" is source 1).
    const QString code = plainAmount(source->code);
    // One text serves for rows and lines, as the rules look up paid figures by the row's own
    // source code.
    const auto rows = ProjectsByChapterRules::run(context().perYear(), code, code, progress, &error);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    const bool wide = secondChosen();
    // The title stored in the credit rows goes on the print; the located source's title serves
    // when there are no rows.
    const QString sourceTitle = rows->isEmpty() ? source->title : rows->first().onvanManb;
    auto print = makePrint(
        chapterTemplate(wide ? QStringLiteral("projects_by_chapter_wide") : QStringLiteral("projects_by_chapter")),
        projectChapterDataset(*rows), {{QStringLiteral("source_title"), sourceTitle}});
    if (print && wide) fitPageToRows(print->reportTemplate, int(rows->size()));
    // The window is ready for the next source while the preview is open.
    clearKey();
    return print;
}

} // namespace vartash::reports::chapters

#include "moc_projects_by_chapter_window.cpp"
