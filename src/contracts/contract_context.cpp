#include "contracts/contract_context.h"

#include "db/connections.h"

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

} // namespace vartash::contracts
