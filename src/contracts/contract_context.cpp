/*
 * Registers the contract template resource before handing out the context, so its receiver can
 * load them.
 */
#include "contracts/contract_context.h"

static void initContractTemplates() {
    Q_INIT_RESOURCE(contract_templates);
}

namespace vartash::contracts {

ui::WindowContext contractReportContext(const ContractsContext &c) {
    initContractTemplates();
    return c;
}

} // namespace vartash::contracts
