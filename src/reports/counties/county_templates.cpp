#include "reports/counties/county_templates.h"

#include <QtGlobal>

// Resources of a static library are registered by hand, outside any namespace.
static void registerCountyTemplates() {
    Q_INIT_RESOURCE(county_templates);
}

namespace vartash::reports {

QString countyTemplate(const QString &name) {
    static const bool registered = (registerCountyTemplates(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/reports/counties/templates/") + name + QStringLiteral(".json");
}

} // namespace vartash::reports
