#include "contracts/contract_context.h"

#include "db/connections.h"

static void initContractTemplates() {
    Q_INIT_RESOURCE(contract_templates);
}

namespace vartash::contracts {

QSqlDatabase ContractsContext::contracts() const {
    if (contractsDatabase) return contractsDatabase();
    db::Connections *databases = form.databases();
    return databases ? databases->contracts() : QSqlDatabase();
}

QSqlDatabase ContractsContext::perYear() const {
    if (perYearDatabase) return perYearDatabase();
    db::Connections *databases = form.databases();
    return databases ? databases->perYear() : QSqlDatabase();
}

ui::ReportWindowContext contractReportContext(const ContractsContext &c) {
    initContractTemplates();
    return {[c] { return c.perYear(); }, c.form.registry, c.preview};
}

} // namespace vartash::contracts
