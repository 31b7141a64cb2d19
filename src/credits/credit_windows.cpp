#include "credits/credit_windows.h"

#include "credits/credit_searches.h"

namespace vartash::credits {

void registerCreditWindows(ui::WindowRegistry &registry, const CreditsContext &context)
{
    registry.registerWindow(kPlanSearchName, [context](ui::WindowRegistry &) -> QWidget * {
        return new PlanCreditSearch(context.form, context.perYear);
    });
    registry.registerWindow(kProjectSearchName, [context](ui::WindowRegistry &) -> QWidget * {
        return new ProjectCreditSearch(context.form, context.perYear);
    });
}

} // namespace vartash::credits
