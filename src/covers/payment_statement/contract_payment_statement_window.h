#pragma once
// Statement 15/2 (TForm140): two remittance dates, the computation with its progress, the stored figures and the
// print.
#include "covers/cover_context.h"
#include "ui/print_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

class QLineEdit;

namespace vartash::covers {

inline const QString kContractPaymentStatementWindow = ui::windowName(ui::WindowId::ContractPaymentStatement);

class ContractPaymentStatementWindow : public ui::PrintWindow {
    Q_OBJECT
public:
    explicit ContractPaymentStatementWindow(CoverContext context, QWidget *parent = nullptr);
    void accept() override { print(); } // "قبول "

protected:
    void runPrint() override;

private:
    CoverContext m_cover;
    QLineEdit *m_from;
    QLineEdit *m_to;
};

void registerContractPaymentStatement(ui::WindowRegistry &registry, const CoverContext &context);

} // namespace vartash::covers
