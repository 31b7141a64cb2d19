/*
 * Ties four window classes to their names in the window registry; each name gets a factory that
 * builds its window when called, so registering constructs no window.
 */
#include "reports/absorption/absorption_reports.h"

#include "reports/absorption/plan_sources_by_chapter_window.h"
#include "reports/absorption/plans_in_all_sources_window.h"
#include "reports/absorption/plans_in_source_window.h"
#include "reports/absorption/source_representative_window.h"
#include "ui/window_registry.h"

namespace vartash::reports {

namespace {

template <class Window> void add(ui::WindowRegistry &registry, const QString &name, const ui::WindowContext &context) {
    registry.registerWindow(name, [context](ui::WindowRegistry &r) -> QWidget * {
        // The lambda keeps its own copy of the context, as it outlives this call. That copy is
        // const inside it, hence a second one, whose registry is set to the one that asks for the
        // window.
        ui::WindowContext own = context;
        own.registry = &r;
        return new Window(own);
    });
}

} // namespace

void registerAbsorptionReports(ui::WindowRegistry &registry, const ui::WindowContext &context) {
    add<SourceRepresentativeWindow>(registry, kSourceRepresentativeWindow, context);
    add<PlansInSourceWindow>(registry, kPlansInSourceWindow, context);
    add<PlanSourcesByChapterWindow>(registry, kPlanSourcesByChapterWindow, context);
    add<PlansInAllSourcesWindow>(registry, kPlansInAllSourcesWindow, context);
}

} // namespace vartash::reports
