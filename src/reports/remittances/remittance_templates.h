// Where the remittance and period lists' templates are found among the program's resources.
#pragma once

#include <QString>

namespace vartash::reports::remittances {

// The resource path of a template by its file name without ".json"; the resources are registered on first use.
QString remittanceTemplate(const QString &name);

} // namespace vartash::reports::remittances
