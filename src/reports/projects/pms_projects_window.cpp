/*
 * Offers an optional plan number, runs the PMS project list and turns the result into a print. The
 * constructor lays out the inert source inputs and then the key panel, and each show empties the
 * key and title boxes. The computation looks up a typed plan first, then gets the rows, and picks
 * the template by whether a plan was typed; a database failure is displayed and ends it without a
 * print.
 */
#include "reports/projects/pms_projects_window.h"

#include "reports/absorption/absorption_texts.h"
#include "reports/projects/plan_lookup.h"
#include "reports/projects/project_templates.h"
#include "reports/projects/project_texts.h"
#include "ui/message_box.h"
#include "ui/window_catalogue.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vartash::reports {

PmsProjectsWindow::PmsProjectsWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kPmsProjectsWindow, texts::kPmsProjectsCaption, std::move(context), parent) {
    auto *options = new QWidget;
    auto *layout = new QVBoxLayout(options);
    // The source inputs are shown as in the plan window but stay off: the current payments are those of source 2.
    m_source = addSourceInputs(options, layout, true, texts::kSourceBox);
    m_source.code->setText(PmsProjectsRules::currentSource());
    // SourceInputs::setEnabled leaves the mode box alone, so it has to be switched off separately.
    m_source.mode->setEnabled(false);
    m_source.setEnabled(false);

    KeyPanel panel;
    panel.prompt = texts::kPlanPrompt;
    panel.label = texts::kPlanLabel;
    // compute() accepts an empty box and then prints without a plan heading.
    panel.requiresKey = false;
    panel.pickList = ui::windowName(ui::WindowId::PlanList);
    panel.pickMode = QStringLiteral("TForm9.Button15");
    buildKeyPanel(panel, options);
}

void PmsProjectsWindow::showEvent(QShowEvent *event) {
    keyBox()->clear();
    titleBox()->clear();
    ui::ReportWindow::showEvent(event);
}

std::optional<ui::ReportPrint> PmsProjectsWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = context().perYear();
    const QString plan = keyBox()->text();
    QString error;
    if (!plan.isEmpty()) {
        // An unknown plan is told, and the list is printed all the same.
        const auto title = findPlanTitle(db, plan, &error);
        // The text in error, not the missing title, separates a failed lookup from an unknown
        // plan.
        if (!error.isEmpty()) {
            showDatabaseError(error);
            return std::nullopt;
        }
        if (title)
            titleBox()->setText(*title);
        else
            ui::showWarning(this, texts::kUnknownPlan);
    }
    const auto rows = PmsProjectsRules::run(db, progress, &error);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    if (plan.isEmpty())
        return makePrint(projectTemplate(QStringLiteral("pms_projects")), PmsProjectsRules::dataset(*rows), {});
    // The heading is read only for a typed plan; run() is not given the number, so the rows do not
    // depend on it.
    const auto header = PmsProjectsRules::planHeader(db, plan, &error);
    if (!header) {
        showDatabaseError(error);
        return std::nullopt;
    }
    return makePrint(projectTemplate(QStringLiteral("pms_projects_plan")), PmsProjectsRules::dataset(*rows),
                     {{QStringLiteral("plan"), header->first}, {QStringLiteral("plan_title"), header->second}});
}

} // namespace vartash::reports

#include "moc_pms_projects_window.cpp"
