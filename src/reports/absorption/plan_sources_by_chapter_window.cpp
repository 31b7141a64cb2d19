/*
 * Asks for a plan number and prints that plan's credit sources by chapter. The constructor sets up
 * the key panel, and compute() hands the typed number to PlanSourcesByChapterRules::run, which
 * also stores the figures in `Manb` before the print is made.
 */
#include "reports/absorption/plan_sources_by_chapter_window.h"

#include "reports/absorption/absorption_templates.h"
#include "reports/absorption/absorption_texts.h"
#include "reports/absorption/plan_sources_by_chapter_rules.h"
#include "ui/window_catalogue.h"

#include <QLineEdit>

namespace vartash::reports {

PlanSourcesByChapterWindow::PlanSourcesByChapterWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kPlanSourcesByChapterWindow, texts::kPlanSourcesCaption, std::move(context), parent) {
    KeyPanel panel;
    panel.prompt = texts::kPlanPrompt;
    panel.label = texts::kPlanLabel;
    panel.titleBoxName = QStringLiteral("Edit2");
    // The title can be typed over, and compute() prints whatever the box holds as `t2`.
    panel.titleEditable = true;
    panel.gauge = false;
    panel.requiresKey = false;
    panel.pickList = ui::windowName(ui::WindowId::PlanList);
    panel.pickMode = QStringLiteral("TForm9.Button19");
    buildKeyPanel(panel, nullptr);
}

std::optional<ui::ReportPrint> PlanSourcesByChapterWindow::compute(const ui::ReportProgress &) {
    QString error;
    const auto sources = PlanSourcesByChapterRules::run(context().perYear(), keyBox()->text(), &error);
    // Figures out of range come back like a database error, as an empty result with the text in
    // `error`, so both are shown the same way and no print is made.
    if (!sources) {
        showDatabaseError(error);
        return std::nullopt;
    }
    return makePrint(absorptionTemplate(QStringLiteral("plan_sources_by_chapter")),
                     PlanSourcesByChapterRules::printRows(*sources),
                     {{QStringLiteral("t"), keyBox()->text()}, {QStringLiteral("t2"), titleBox()->text()}});
}

} // namespace vartash::reports

#include "moc_plan_sources_by_chapter_window.cpp"
