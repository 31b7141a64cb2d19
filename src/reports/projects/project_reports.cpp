/*
 * Puts factories for the project report windows into the registry, each under its window's name.
 * No window is built at registration: a factory runs when it is called, copies the captured
 * context, points the copy at the registry passed to it and constructs the window from that copy.
 */
#include "reports/projects/project_reports.h"

#include "reports/projects/all_projects_window.h"
#include "reports/projects/chapter_projects_window.h"
#include "reports/projects/plan_projects_window.h"
#include "reports/projects/pms_projects_window.h"
#include "reports/projects/source_projects_window.h"
#include "ui/window_registry.h"

namespace vartash::reports {

namespace {

// The window's own context, whose pick lists are found through the registry that built it.
ui::WindowContext ownContext(const ui::WindowContext &context, ui::WindowRegistry &registry) {
    ui::WindowContext own = context;
    own.registry = &registry;
    return own;
}

// The context is captured by value, so the factory does not depend on the caller's object still
// existing. The widget is returned without a parent, which leaves its ownership to the receiver.
template <class Window> void add(ui::WindowRegistry &registry, const QString &name, const ui::WindowContext &context) {
    registry.registerWindow(
        name, [context](ui::WindowRegistry &r) -> QWidget * { return new Window(ownContext(context, r)); });
}

} // namespace

void registerProjectReports(ui::WindowRegistry &registry, const ui::WindowContext &context,
                            const TreasuryEdition &edition) {
    // This constructor also takes the edition, which add() has no place for.
    registry.registerWindow(kTreasuryAbsorptionWindow, [context, edition](ui::WindowRegistry &r) -> QWidget * {
        return new TreasuryAbsorptionWindow(ownContext(context, r), edition);
    });
    add<SourceProjectsWindow>(registry, kSourceProjectsWindow, context);
    add<AllProjectsWindow>(registry, kAllProjectsWindow, context);
    add<PlanProjectsWindow>(registry, kPlanProjectsWindow, context);
    add<PmsProjectsWindow>(registry, kPmsProjectsWindow, context);
    add<ChapterProjectsWindow>(registry, kChapterProjectsWindow, context);
}

} // namespace vartash::reports
