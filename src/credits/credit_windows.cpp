#include "credits/credit_windows.h"

#include "credits/credit_searches.h"
#include "credits/project_agreement_window.h"

namespace vartash::credits {

void registerCreditWindows(ui::WindowRegistry &registry, const CreditsContext &context) {
    for (const AgreementVariant &variant : {AgreementVariant::withoutPaidColumn(), AgreementVariant::withPaidColumn()})
        registry.registerWindow(variant.windowName, [variant, context](ui::WindowRegistry &) -> QWidget * {
            return new ProjectAgreementWindow(variant, context);
        });
    registry.registerWindow(kPlanSearchName, [context](ui::WindowRegistry &) -> QWidget * {
        return new PlanCreditSearch(context.form, [context] { return context.perYear(); });
    });
    registry.registerWindow(kProjectSearchName, [context](ui::WindowRegistry &) -> QWidget * {
        return new ProjectCreditSearch(context.form, [context] { return context.perYear(); });
    });
}

} // namespace vartash::credits
