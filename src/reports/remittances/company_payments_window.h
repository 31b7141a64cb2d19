// Payments to companies in a period: two dates, the work table rebuilt, the listed remittances previewed.
#pragma once

#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QLineEdit;

namespace vartash::reports::remittances {

inline const QString kCompanyPaymentsWindow = ui::windowName(ui::WindowId::CompanyPayments);

class CompanyPaymentsWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit CompanyPaymentsWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    QList<QLineEdit *> m_dates; // Edit7, Edit8
};

} // namespace vartash::reports::remittances
