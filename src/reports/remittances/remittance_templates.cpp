#include "reports/remittances/remittance_templates.h"

#include <QtGlobal>

// Resources of a static library are registered by hand, outside any namespace.
static void registerRemittanceTemplates() {
    Q_INIT_RESOURCE(remittance_templates);
}

namespace vartash::reports::remittances {

QString remittanceTemplate(const QString &name) {
    static const bool registered = (registerRemittanceTemplates(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/reports/remittances/templates/") + name + QStringLiteral(".json");
}

} // namespace vartash::reports::remittances
