/*
 * Ties each contract window's name to a factory that builds the window when the registry asks for
 * it. One call fills the registry: some windows are entered here directly, others through their
 * own register functions, which receive the same context. The factories hold copies of the
 * context, so the caller's object may go away afterwards.
 */
#include "contracts/contract_windows.h"

#include "contracts/register/contract_register_window.h"
#include "contracts/review/consolidated_review_window.h"
#include "contracts/search/contract_search_window.h"
#include "contracts/review/tender_report_window.h"
#include "contracts/deposit_refund/deposit_refund_window.h"
#include "contracts/payment_statement/payment_statement_window.h"
#include "contracts/handover_lists/handover_lists_windows.h"
#include "contracts/handover_lists/in_kind_window.h"
#include "contracts/final_contract/final_contract_window.h"
#include "ui/window_registry.h"

namespace vartash::contracts {

void registerContractWindows(ui::WindowRegistry &registry, const ContractsContext &context) {
    // The caller's context is const, so the registry is set on a copy. This has to come before the
    // lambdas below, because each captures the copy as it stands at that moment.
    ContractsContext withRegistry = context;
    // Only the address is kept, so the registry must stay alive and in place for as long as these
    // factories or their windows use it.
    withRegistry.form.registry = &registry;
    registry.registerWindow(ContractRegisterWindow::kName,
                            [withRegistry](ui::WindowRegistry &) { return new ContractRegisterWindow(withRegistry); });
    registry.registerWindow(ContractSearchWindow::kName,
                            [withRegistry](ui::WindowRegistry &) { return new ContractSearchWindow(withRegistry); });
    registerConsolidatedReviewWindow(registry, withRegistry);
    registerTenderReportWindow(registry, withRegistry);
    // The captured context is const inside the lambda, so the window's by-value parameter gets a
    // fresh copy and the constructor may move from it; a second opening still finds the context
    // whole.
    registry.registerWindow(DepositRefundWindow::kName,
                            [withRegistry](ui::WindowRegistry &) { return new DepositRefundWindow(withRegistry); });
    registry.registerWindow(PartyStatementWindow::kName,
                            [withRegistry](ui::WindowRegistry &) { return new PartyStatementWindow(withRegistry); });
    registry.registerWindow(InsuranceStatementWindow::kName, [withRegistry](ui::WindowRegistry &) {
        return new InsuranceStatementWindow(withRegistry);
    });
    // The list windows take getters instead of the whole context. perYear() and contracts() run
    // when a window asks, not at registration, so a list gets what the context returns at that
    // time.
    const ContractReportContext lists{{[context] { return context.perYear(); }, &registry, {}},
                                      [context] { return context.contracts(); }};
    registry.registerWindow(UndeliveredListWindow::kName,
                            [lists](ui::WindowRegistry &) { return new UndeliveredListWindow(lists); });
    registry.registerWindow(PrepaymentDebtWindow::kName,
                            [lists](ui::WindowRegistry &) { return new PrepaymentDebtWindow(lists); });
    registry.registerWindow(WorksListWindow::kName,
                            [lists](ui::WindowRegistry &) { return new WorksListWindow(lists); });
    registry.registerWindow(InKindAccountWindow::kName,
                            [lists](ui::WindowRegistry &) { return new InKindAccountWindow(lists); });
    registerFinalContractWindows(registry, {withRegistry, {}, {}, {}});
}

} // namespace vartash::contracts
