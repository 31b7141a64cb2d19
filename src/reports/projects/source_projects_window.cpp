/*
 * Looks up the source typed in the key panel, has SourceProjectsRules compute its project rows and
 * turns them into a print. The key and title boxes are emptied on showing and after a successful
 * run; a failed run leaves the typed code in place to be corrected.
 */
#include "reports/projects/source_projects_window.h"

#include "common/amount.h"
#include "reports/absorption/absorption_texts.h"
#include "reports/absorption/plans_in_source_rules.h"
#include "reports/projects/project_templates.h"
#include "reports/projects/project_texts.h"
#include "ui/message_box.h"
#include "ui/window_catalogue.h"

#include <QLineEdit>

namespace vartash::reports {

SourceProjectsWindow::SourceProjectsWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kSourceProjectsWindow, texts::kSourceProjectsCaption, std::move(context), parent) {
    KeyPanel panel;
    panel.prompt = texts::kSourcePrompt;
    panel.label = texts::kSourceLabel;
    panel.pickList = ui::windowName(ui::WindowId::SourceList);
    panel.pickMode = QStringLiteral("TForm10.Button5");
    buildKeyPanel(panel, nullptr);
}

void SourceProjectsWindow::showEvent(QShowEvent *event) {
    keyBox()->clear();
    titleBox()->clear();
    ui::ReportWindow::showEvent(event);
}

std::optional<ui::ReportPrint> SourceProjectsWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = context().perYear();
    const QString typed = keyBox()->text();
    QString error;
    const auto source = PlansInSourceRules::findSource(db, typed, &error);
    if (!source) {
        // No source with an empty error means an unknown code; a filled error means the lookup
        // itself failed.
        if (error.isEmpty())
            ui::showWarning(this, texts::kUnknownPlan);
        else
            showDatabaseError(error);
        return std::nullopt;
    }
    titleBox()->setText(source->title);
    // The run gets the plain form of the code found, not the typed text: were "01" found as source
    // 1, the lines would be matched against "1".
    const auto rows = SourceProjectsRules::run(db, plainAmount(source->code), source->code, progress, &error);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // The heading takes its name from the computed rows; without rows it falls back on the
    // lookup's title.
    const QString title = rows->isEmpty() ? source->title : rows->first().onvanManb;
    auto print = makePrint(projectTemplate(QStringLiteral("source_projects")), projectRowsDataset(*rows),
                           {{QStringLiteral("source_title"), title}});
    // Every run starts from a fresh key.
    keyBox()->clear();
    titleBox()->clear();
    return print;
}

} // namespace vartash::reports

#include "moc_source_projects_window.cpp"
