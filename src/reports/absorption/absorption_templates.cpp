#include "reports/absorption/absorption_templates.h"

#include <QtGlobal>

// Resources of a static library are registered by hand, outside any namespace.
static void registerAbsorptionTemplates() {
    Q_INIT_RESOURCE(absorption_templates);
}

namespace vartash::reports {

QString absorptionTemplate(const QString &name) {
    static const bool registered = (registerAbsorptionTemplates(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/reports/absorption/templates/") + name + QStringLiteral(".json");
}

} // namespace vartash::reports
