#include "basedata/definitions/definitions_registration.h"

#include "basedata/definitions/companies_window.h"
#include "basedata/definitions/definitions_printouts.h"
#include "basedata/definitions/plan_project_window.h"

namespace vartash::basedata::definitions {

void registerDefinitionWindows(ui::WindowRegistry &registry, const DefinitionsContext &context) {
    registerDefinitionTemplates();
    registry.registerWindow(QStringLiteral("Tform48"), [context](ui::WindowRegistry &) -> QWidget * {
        return new PlanProjectWindow(PlanProjectWindow::Kind::Plans, context);
    });
    registry.registerWindow(QStringLiteral("Tform49"), [context](ui::WindowRegistry &) -> QWidget * {
        return new PlanProjectWindow(PlanProjectWindow::Kind::Projects, context);
    });
    registry.registerWindow(QStringLiteral("Tform73"), [context](ui::WindowRegistry &) -> QWidget * {
        return new CompaniesWindow(CompaniesWindow::Kind::Credentials, context);
    });
    registry.registerWindow(QStringLiteral("Tform136"), [context](ui::WindowRegistry &) -> QWidget * {
        return new CompaniesWindow(CompaniesWindow::Kind::Plain, context);
    });
}

} // namespace vartash::basedata::definitions
