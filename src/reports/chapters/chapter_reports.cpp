/*
 * Adds four window factories to the registry; three go through the shared report registration,
 * while the fourth needs its own because its constructor also takes the settings reader.
 */
#include "reports/chapters/chapter_reports.h"

#include "reports/chapters/plans_by_chapter_window.h"
#include "reports/chapters/projects_by_chapter_window.h"
#include "reports/chapters/treasury_documents_window.h"
#include "reports/chapters/two_programmes_window.h"
#include "ui/window_registry.h"

namespace vartash::reports {

void registerChapterReports(ui::WindowRegistry &registry, const ui::WindowContext &context,
                            const chapters::SettingReader &settings) {
    ui::registerReportWindow<chapters::ProjectsByChapterWindow>(registry, chapters::kProjectsByChapterWindow, context);
    ui::registerReportWindow<chapters::PlansByChapterWindow>(registry, chapters::kPlansByChapterWindow, context);
    ui::registerReportWindow<chapters::TreasuryDocumentsWindow>(registry, chapters::kTreasuryDocumentsWindow, context);
    registry.registerWindow(chapters::kTwoProgrammesWindow, [context, settings](ui::WindowRegistry &r) -> QWidget * {
        // The captured context is const inside the lambda, so a copy takes the registry that is
        // opening the window; the settings reader is captured by value and outlives this call.
        ui::WindowContext own = context;
        own.registry = &r;
        return new chapters::TwoProgrammesWindow(own, settings);
    });
}

} // namespace vartash::reports
