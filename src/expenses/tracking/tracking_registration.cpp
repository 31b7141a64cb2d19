#include "expenses/tracking/tracking_companies_window.h"
#include "expenses/tracking/tracking_raw_editor.h"
#include "expenses/tracking/tracking_type_window.h"
#include "expenses/tracking/tracking_window.h"

namespace vartash::expenses {

void registerTrackingWindows(ui::WindowRegistry &registry, const ExpensesContext &context) {
    ExpensesContext own = context;
    own.registry = &registry;
    registry.registerWindow(kTrackingWindowName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new TrackingWindow(own); });
    registry.registerWindow(kTrackingCompaniesName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new TrackingCompaniesWindow(own); });
    registry.registerWindow(kTrackingTypeChangerName, [own](ui::WindowRegistry &) -> QWidget * {
        return new TrackingTypeWindow(own.setting(kTrackingMinistryTypeSetting));
    });
    registry.registerWindow(kTrackingRawEditorName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new TrackingRawEditor(own); });
}

} // namespace vartash::expenses
