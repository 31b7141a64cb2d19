/*
 * Gives the window registry a way to build each window of this group under its own name. The
 * factories written out here create the window when they run, not at registration, and hold the
 * context by value, so the caller's context need not outlive this call.
 */
#include "reports/remittances/remittance_reports.h"

#include "reports/remittances/company_payments_window.h"
#include "reports/remittances/contract_list.h"
#include "reports/remittances/letter_register_window.h"
#include "reports/remittances/raw_remittance_window.h"
#include "reports/remittances/output_chooser_window.h"
#include "reports/remittances/work_balance_window.h"
#include "ui/window_registry.h"

namespace vartash::reports {

void registerRemittanceReports(ui::WindowRegistry &registry, const RemittanceReportsContext &context) {
    using namespace remittances;
    ui::registerReportWindow<CompanyPaymentsWindow>(registry, kCompanyPaymentsWindow, context);
    ui::registerReportWindow<WorkBalanceWindow>(registry, kWorkBalanceWindow, context);
    ui::registerReportWindow<VatListWindow>(registry, kVatListWindow, context);
    registry.registerWindow(kRawRemittanceWindow, [context](ui::WindowRegistry &r) -> QWidget * {
        // The captured context is const inside the lambda, so a copy takes the registry, and it is
        // the registry running the factory that the window gets.
        ui::WindowContext own = context;
        own.registry = &r;
        return new RawRemittanceWindow(own);
    });
    registry.registerWindow(kContractListWindow, [context](ui::WindowRegistry &) -> QWidget * {
        // The inner lambda captures its own copy of the context, so the dialog can open databases
        // after this factory has returned.
        return new ui::PickListDialog(contractListDefinition(), {contractListMode()},
                                      [context](db::DatabaseRole role) { return context.database(role); });
    });
    registry.registerWindow(kLetterRegisterWindow, [context](ui::WindowRegistry &r) -> QWidget * {
        ui::WindowContext own = context;
        own.registry = &r;
        return new LetterRegisterWindow(own, context.letterUser);
    });
    registry.registerWindow(kOutputChooserWindow,
                            [](ui::WindowRegistry &) -> QWidget * { return new OutputChooserWindow; });
}

} // namespace vartash::reports
