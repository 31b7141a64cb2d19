/*
 * Ties the report windows to the window registry and builds the year source of the county window.
 * Everything is handed over as callables that copy what they need, so settings and databases are
 * looked up when a window asks, not at registration.
 */
#include "reports/counties_years/counties_years_reports.h"

#include "reports/counties_years/chapter_representative_window.h"
#include "reports/counties_years/payment_detail_window.h"
#include "db/settings.h"
#include "ui/window_registry.h"

namespace vartash::reports {

CountyYearDatabases countyYearDatabases(std::function<const db::InstallationSettings *()> settings,
                                        std::function<QSqlDatabase()> perYear,
                                        std::function<QSqlDatabase(const QString &year)> earlierYear) {
    CountyYearDatabases years;
    years.years = [settings] {
        // Asked anew on each call, so settings that are not there yet give an empty year list.
        const db::InstallationSettings *s = settings();
        return s ? CountyAbsorptionRules::yearItems(*s) : QStringList();
    };
    years.database = [settings, perYear, earlierYear](const QString &year) {
        const db::InstallationSettings *s = settings();
        const QString earlier = s ? CountyAbsorptionRules::earlierYearOf(*s, year) : QString();
        // An empty name means the year is not among the earlier ones, or there are no settings:
        // the per-year database serves it.
        return earlier.isEmpty() ? perYear() : earlierYear(earlier);
    };
    return years;
}

void registerCountiesYearsReports(ui::WindowRegistry &registry, const ui::WindowContext &context,
                                  const CountyYearDatabases &years) {
    // The context is copied for each window and pointed at the registry that is opening it.
    auto own = [context](ui::WindowRegistry &r) {
        ui::WindowContext c = context;
        c.registry = &r;
        return c;
    };
    registry.registerWindow(kCountyAbsorptionWindow, [own, years](ui::WindowRegistry &r) -> QWidget * {
        return new CountyAbsorptionWindow(own(r), years);
    });
    registry.registerWindow(kChapterRepresentativeWindow, [own](ui::WindowRegistry &r) -> QWidget * {
        return new ChapterRepresentativeWindow(own(r));
    });
    registry.registerWindow(kPaymentDetailWindow,
                            [own](ui::WindowRegistry &r) -> QWidget * { return new PaymentDetailWindow(own(r)); });
}

} // namespace vartash::reports
