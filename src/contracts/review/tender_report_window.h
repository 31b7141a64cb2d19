#pragma once
// The tender report window: a project number, typed or picked, and a run that prints one card per contract of the
// project and the remaining credit per source.
#include "contracts/contract_context.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QLineEdit;

namespace vartash::contracts {

class TenderReportWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::TenderReport);

    explicit TenderReportWindow(ContractsContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    ContractsContext m_contracts;
    QLineEdit *m_project;
};

void registerTenderReportWindow(ui::WindowRegistry &registry, const ContractsContext &context);

} // namespace vartash::contracts
