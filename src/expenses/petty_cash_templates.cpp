#include "expenses/petty_cash_templates.h"

#include <QtGlobal>

// Resources of a static library are registered by hand, outside any namespace.
static void registerBalanceTemplates() {
    Q_INIT_RESOURCE(balances_templates);
}

namespace vartash::expenses {

QString balanceReportTemplate(const QString &name) {
    static const bool registered = (registerBalanceTemplates(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/expenses/templates/") + name + QStringLiteral(".json");
}

} // namespace vartash::expenses
