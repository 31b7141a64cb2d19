/*
 * Hands the window registry one factory for each of three county report windows; a window is built
 * when its factory is called, not here.
 */
#include "reports/counties/county_reports.h"

#include "reports/counties/balance_by_chapter_window.h"
#include "reports/counties/group_absorption_window.h"
#include "reports/counties/monthly_absorption_window.h"
#include "ui/window_registry.h"

namespace vartash::reports {

void registerCountyReports(ui::WindowRegistry &registry, const ui::WindowContext &context,
                           std::function<QString()> parentMinistry) {
    // Captures the context by value because the factories outlive this call. Each window gets its
    // own copy, pointing at the registry that asked for it.
    const auto own = [context](ui::WindowRegistry &r) {
        ui::WindowContext c = context;
        c.registry = &r;
        return c;
    };
    registry.registerWindow(kCountyBalanceWindow,
                            [own](ui::WindowRegistry &r) -> QWidget * { return new BalanceByChapterWindow(own(r)); });
    // Passes the function on uncalled, so registration does not read the setting.
    registry.registerWindow(kGroupAbsorptionWindow, [own, parentMinistry](ui::WindowRegistry &r) -> QWidget * {
        return new GroupAbsorptionWindow(own(r), parentMinistry);
    });
    registry.registerWindow(kMonthlyAbsorptionWindow,
                            [own](ui::WindowRegistry &r) -> QWidget * { return new MonthlyAbsorptionWindow(own(r)); });
}

} // namespace vartash::reports
