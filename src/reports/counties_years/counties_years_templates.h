// Where the county, chapter-representative and payment-detail templates are found among the program's resources.
#pragma once

#include "reports/counties_years/county_absorption_rules.h"

#include <QString>

namespace vartash::reports {

// The resource path of a template by its file name without ".json"; the resources are registered on first use.
QString countiesYearsTemplate(const QString &name);

// The template file of a family of the county absorption printouts.
QString countyTemplateName(CountyTemplateFamily family);

} // namespace vartash::reports
