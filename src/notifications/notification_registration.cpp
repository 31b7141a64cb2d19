#include "notifications/notification_registration.h"

#include "notifications/distribution/distribution_window.h"
#include "notifications/register/notification_window.h"
#include "notifications/notified_absorption/notified_absorption_window.h"
#include "ui/window_registry.h"

namespace vartash::notifications {

void registerNotificationWindows(ui::WindowRegistry &registry, const ui::WindowContext &context) {
    ui::registerReportWindow<NotifiedAbsorptionWindow>(registry, kNotifiedAbsorptionWindow, context);
    registry.registerWindow(kNotificationWindow, [context](ui::WindowRegistry &r) -> QWidget * {
        ui::WindowContext own = context;
        own.registry = &r;
        return new NotificationWindow(own);
    });
    for (const DistributionVariant &variant : {DistributionVariant::credit(), DistributionVariant::allocation()}) {
        registry.registerWindow(variant.windowName, [context, variant](ui::WindowRegistry &r) -> QWidget * {
            ui::WindowContext own = context;
            own.registry = &r;
            return new DistributionWindow(variant, own);
        });
    }
}

} // namespace vartash::notifications
