#include "reports/remittances/remittance_reports.h"

#include "reports/remittances/company_payments_window.h"
#include "reports/remittances/contract_list.h"
#include "reports/remittances/letter_register_window.h"
#include "reports/remittances/raw_remittance_window.h"
#include "db/connections.h"
#include "reports/remittances/output_chooser_window.h"
#include "reports/remittances/work_balance_window.h"
#include "ui/window_registry.h"

namespace vartash::reports {

void registerRemittanceReports(ui::WindowRegistry &registry, const RemittanceReportsContext &context) {
    using namespace remittances;
    ui::registerReportWindow<CompanyPaymentsWindow>(registry, kCompanyPaymentsWindow, context.reports);
    ui::registerReportWindow<WorkBalanceWindow>(registry, kWorkBalanceWindow, context.reports);
    ui::registerReportWindow<VatListWindow>(registry, kVatListWindow, context.reports);
    registry.registerWindow(kRawRemittanceWindow, [form = context.form](ui::WindowRegistry &r) -> QWidget * {
        ui::WindowContext own = form;
        own.registry = &r;
        return new RawRemittanceWindow(own);
    });
    registry.registerWindow(kContractListWindow, [form = context.form](ui::WindowRegistry &) -> QWidget * {
        return new ui::PickListDialog(contractListDefinition(), {contractListMode()}, [form](db::DatabaseRole role) {
            db::Connections *databases = form.databases();
            return databases ? databases->database(role) : QSqlDatabase();
        });
    });
    registry.registerWindow(kLetterRegisterWindow, [context](ui::WindowRegistry &r) -> QWidget * {
        ui::WindowContext own = context.form;
        own.registry = &r;
        return new LetterRegisterWindow(own, context.letterUser);
    });
    registry.registerWindow(kOutputChooserWindow,
                            [](ui::WindowRegistry &) -> QWidget * { return new OutputChooserWindow; });
}

} // namespace vartash::reports
