/*
 * Connects the common report panel to `AllProjectsRules`: reads the dates, computes the rows and
 * fills the print, or shows the database error and prints nothing.
 */
#include "reports/projects/all_projects_window.h"

#include "reports/projects/project_templates.h"
#include "reports/projects/project_texts.h"

namespace vartash::reports {

AllProjectsWindow::AllProjectsWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kAllProjectsWindow, texts::kAllProjectsCaption, std::move(context), parent) {
    buildWalkAllPanel(nullptr, MissingBound::RefuseOne);
}

std::optional<ui::ReportPrint> AllProjectsWindow::compute(const ui::ReportProgress &progress) {
    // Read once, so the dates on the print are those the rows were computed with, even if the
    // boxes change meanwhile.
    const ui::ReportDates typed = dates();
    QString error;
    const auto rows = AllProjectsRules::run(context().perYear(), typed, progress, &error);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    return makePrint(
        projectTemplate(QStringLiteral("all_projects")), projectRowsDataset(*rows),
        {{QStringLiteral("t"), ui::printedDate(typed.from)}, {QStringLiteral("t2"), ui::printedDate(typed.to)}});
}

} // namespace vartash::reports

#include "moc_all_projects_window.cpp"
