/*
 * Hooks the plan, project and company editors into the window registry as factories, so a window
 * is built when its factory runs and not at registration. The print templates are registered
 * before the factories. Two window classes serve the four window ids, told apart by the Kind each
 * factory passes.
 */
#include "basedata/definitions/definitions_registration.h"

#include "basedata/definitions/companies_window.h"
#include "basedata/definitions/definitions_printouts.h"
#include "basedata/definitions/plan_project_window.h"
#include "ui/window_catalogue.h"

namespace vartash::basedata::definitions {

void registerDefinitionWindows(ui::WindowRegistry &registry, const DefinitionsContext &context) {
    registerDefinitionTemplates();
    // The context is captured by value, so the factory does not depend on the caller's reference
    // staying alive.
    registry.registerWindow(ui::WindowId::Plans, [context](ui::WindowRegistry &) -> QWidget * {
        return new PlanProjectWindow(PlanProjectWindow::Kind::Plans, context);
    });
    registry.registerWindow(ui::WindowId::Projects, [context](ui::WindowRegistry &) -> QWidget * {
        return new PlanProjectWindow(PlanProjectWindow::Kind::Projects, context);
    });
    registry.registerWindow(ui::WindowId::CompanyCredentials, [context](ui::WindowRegistry &) -> QWidget * {
        return new CompaniesWindow(CompaniesWindow::Kind::Credentials, context);
    });
    registry.registerWindow(ui::WindowId::Companies, [context](ui::WindowRegistry &) -> QWidget * {
        return new CompaniesWindow(CompaniesWindow::Kind::Plain, context);
    });
}

} // namespace vartash::basedata::definitions
