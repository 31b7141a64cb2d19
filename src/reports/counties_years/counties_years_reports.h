// Registers the absorption-by-county, representative-by-chapter and payment-detail windows with the window
// registry, so the main window's entries and the expense browser open them.
#pragma once

#include "reports/counties_years/county_absorption_window.h"
#include "ui/report_window.h"

namespace vartash::db {
class InstallationSettings;
}
namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::reports {

// The year box of the installation's settings, each year read from the per-year or an earlier year's database.
CountyYearDatabases countyYearDatabases(std::function<const db::InstallationSettings *()> settings,
                                        std::function<QSqlDatabase()> perYear,
                                        std::function<QSqlDatabase(const QString &year)> earlierYear);

void registerCountiesYearsReports(ui::WindowRegistry &registry, const ui::WindowContext &context,
                                  const CountyYearDatabases &years);

} // namespace vartash::reports
