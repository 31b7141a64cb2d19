#include "contracts/contract_windows.h"

#include "contracts/contract_register_window.h"
#include "contracts/contract_search_window.h"
#include "contracts/final_contract_window.h"
#include "ui/window_registry.h"

namespace vartash::contracts {

void registerContractWindows(ui::WindowRegistry &registry, const ContractsContext &context) {
    ContractsContext withRegistry = context;
    withRegistry.form.registry = &registry;
    registry.registerWindow(ContractRegisterWindow::kName,
                            [withRegistry](ui::WindowRegistry &) { return new ContractRegisterWindow(withRegistry); });
    registry.registerWindow(ContractSearchWindow::kName,
                            [withRegistry](ui::WindowRegistry &) { return new ContractSearchWindow(withRegistry); });
    registerFinalContractWindows(registry, {withRegistry, {}, {}, {}});
}

} // namespace vartash::contracts
