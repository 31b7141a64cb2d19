#pragma once
// Statement 15/2 (TForm140): two remittance dates, the computation with its progress, the stored figures and the
// print.
#include "covers/cover_context.h"
#include "report/report_data.h"
#include "report/report_template.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QDialog>

class QLineEdit;
class QProgressBar;

namespace vartash::covers {

inline const QString kContractPaymentStatementWindow = ui::windowName(ui::WindowId::ContractPaymentStatement);

class ContractPaymentStatementWindow : public QDialog {
    Q_OBJECT
public:
    explicit ContractPaymentStatementWindow(CoverContext context, QWidget *parent = nullptr);
    void accept() override; // "قبول "
    // Shows the preview; replaceable so that a test can see what would print.
    std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)> previewReport;

protected:
    void showEvent(QShowEvent *event) override;

private:
    CoverContext m_cover;
    QLineEdit *m_from;
    QLineEdit *m_to;
    QProgressBar *m_progress;
};

void registerContractPaymentStatement(ui::WindowRegistry &registry, const CoverContext &context);

} // namespace vartash::covers
