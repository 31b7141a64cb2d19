/*
 * Supplies the factories that open the credit windows, plus two helpers for those windows: a row
 * of buttons and a test of the insert right. Registration builds no window; it stores one factory
 * per window name, and a window is constructed when its factory runs. Each factory holds its own
 * copy of the session context, so the caller's reference need not outlive the registration.
 */
#include "credits/credit_windows.h"

#include "credits/conversion/conversion_window.h"
#include "credits/search/credit_searches.h"
#include "credits/plan_agreement/plan_agreement_window.h"
#include "credits/project_agreement/project_agreement_window.h"
#include "credits/moves/renumber_window.h"
#include "credits/moves/source_move_window.h"
#include "credits/title_refresh/title_refresh_window.h"
#include "ui/notices.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace vartash::credits {

// The buttons belong to the window, but the layout is returned without a parent: the caller has to
// install it.
QHBoxLayout *buttonBar(QWidget *window, const QList<BarButton> &buttons) {
    auto *bar = new QHBoxLayout;
    for (const BarButton &wanted : buttons) {
        auto *button = new QPushButton(wanted.caption, window);
        button->setObjectName(wanted.name);
        // Keeps Enter in a dialog's field from pressing one of these buttons.
        button->setAutoDefault(false);
        // With the window as context object, the connection ends when the window is destroyed.
        QObject::connect(button, &QPushButton::clicked, window, wanted.onClick);
        bar->addWidget(button);
    }
    return bar;
}

bool insertRightAllows(const ui::WindowContext &context, QWidget *parent) {
    const ui::RightsOutcome outcome = context.rights({ui::Right::Insert, ui::RightsVariant::Common});
    if (ui::allowsWrite(outcome)) return true;
    // A silent refusal skips the notice but still returns false.
    if (outcome != ui::RightsOutcome::RefusedSilently) ui::showAccessRestricted(context.registry, parent);
    return false;
}

void registerCreditWindows(ui::WindowRegistry &registry, const ui::WindowContext &context) {
    // The variant is copied into the factory because this list is gone after the loop.
    for (const AgreementVariant &variant : {AgreementVariant::withoutPaidColumn(), AgreementVariant::withPaidColumn()})
        registry.registerWindow(variant.windowName, [variant, context](ui::WindowRegistry &) -> QWidget * {
            return new ProjectAgreementWindow(variant, context);
        });
    registry.registerWindow(kPlanSearchName, [context](ui::WindowRegistry &) -> QWidget * {
        // The per-year database is asked for through a function, not fetched at registration.
        return new PlanCreditSearch(context, [context] { return context.perYear(); });
    });
    registry.registerWindow(kProjectSearchName, [context](ui::WindowRegistry &) -> QWidget * {
        return new ProjectCreditSearch(context, [context] { return context.perYear(); });
    });
    registry.registerWindow(kPlanAgreementName,
                            [context](ui::WindowRegistry &) -> QWidget * { return new PlanAgreementWindow(context); });
    registry.registerWindow(kConversionName,
                            [context](ui::WindowRegistry &) -> QWidget * { return new ConversionWindow(context); });
    registry.registerWindow(kSourceMoveName,
                            [context](ui::WindowRegistry &) -> QWidget * { return new SourceMoveWindow(context); });
    registry.registerWindow(kRenumberName,
                            [context](ui::WindowRegistry &) -> QWidget * { return new RenumberWindow(context); });
    registry.registerWindow(kTitleRefreshName,
                            [context](ui::WindowRegistry &) -> QWidget * { return new TitleRefreshWindow(context); });
}

} // namespace vartash::credits
