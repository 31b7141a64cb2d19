/*
 * Maps template names and families to resource paths, registering the resources the first time a
 * path is asked for.
 */
#include "reports/counties_years/counties_years_templates.h"

#include <QtGlobal>

// Resources of a static library are registered by hand, outside any namespace.
static void registerCountiesYearsTemplates() {
    Q_INIT_RESOURCE(counties_years_templates);
}

namespace vartash::reports {

QString countiesYearsTemplate(const QString &name) {
    // A local static is initialised once, even with several threads; the comma expression gives
    // the void call a value to store.
    static const bool registered = (registerCountiesYearsTemplates(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/reports/counties_years/templates/") + name + QStringLiteral(".json");
}

// The switch has no default, so a compiler can warn when a new family lacks its file name; a value
// outside the enum gives an empty name.
QString countyTemplateName(CountyTemplateFamily family) {
    switch (family) {
    case CountyTemplateFamily::ByCounties:
        return QStringLiteral("county_projects_by_counties");
    case CountyTemplateFamily::SingleCounty:
        return QStringLiteral("county_projects_single_county");
    case CountyTemplateFamily::Representatives:
        return QStringLiteral("county_representatives");
    case CountyTemplateFamily::RepresentativesBySource:
        return QStringLiteral("county_representatives_by_source");
    case CountyTemplateFamily::Ungrouped:
        return QStringLiteral("county_projects_ungrouped");
    case CountyTemplateFamily::FlatUngrouped:
        return QStringLiteral("county_flat_ungrouped");
    case CountyTemplateFamily::FlatProjects:
        return QStringLiteral("county_flat_projects");
    }
    return {};
}

} // namespace vartash::reports
