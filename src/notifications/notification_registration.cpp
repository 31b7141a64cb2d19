/*
 * Gives the window registry one factory for each window, so a window is built when the registry
 * calls for it and not at start-up.
 */
#include "notifications/notification_registration.h"

#include "notifications/distribution/distribution_window.h"
#include "notifications/register/notification_window.h"
#include "notifications/notified_absorption/notified_absorption_window.h"
#include "ui/window_registry.h"

namespace vartash::notifications {

void registerNotificationWindows(ui::WindowRegistry &registry, const NotificationsContext &context,
                                 const ui::ReportWindowContext &reports) {
    ui::registerReportWindow<NotifiedAbsorptionWindow>(registry, kNotifiedAbsorptionWindow, reports);
    registry.registerWindow(kNotificationWindow, [context](ui::WindowRegistry &r) -> QWidget * {
        // The captured context is const inside the lambda, so the calling registry is set in a
        // copy.
        NotificationsContext own = context;
        own.form.registry = &r;
        return new NotificationWindow(own);
    });
    for (const DistributionVariant &variant : {DistributionVariant::credit(), DistributionVariant::allocation()}) {
        // The variant is captured by value: the list it is taken from is gone once the loop ends,
        // but the factory runs later.
        registry.registerWindow(variant.windowName, [context, variant](ui::WindowRegistry &r) -> QWidget * {
            NotificationsContext own = context;
            own.form.registry = &r;
            return new DistributionWindow(variant, own);
        });
    }
}

} // namespace vartash::notifications
