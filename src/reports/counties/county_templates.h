// Where the county reports' templates are found among the program's resources.
#pragma once

#include <QString>

namespace vartash::reports {

// The resource path of a template by its file name without ".json"; the resources are registered on first use.
QString countyTemplate(const QString &name);

} // namespace vartash::reports
