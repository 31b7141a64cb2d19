#pragma once
// Registers the contract windows with the registry, under their names.
#include "contracts/contract_context.h"

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::contracts {

void registerContractWindows(ui::WindowRegistry &registry, const ContractsContext &context);

} // namespace vartash::contracts
