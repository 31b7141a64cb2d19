#pragma once
// The deposit refund sheet of one contract: the number typed (or handed over by the expense browser), "show"
// finds the contract and previews the one-page sheet; nothing is written.
#include "contracts/contract_context.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QLineEdit;

namespace vartash::contracts {

class DepositRefundWindow : public ui::ReportWindow, public ui::OpenOptionsReceiver {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::DepositRefund);
    // The opener's key of the contract number to put in the box.
    static inline const QString kNumberKey = QStringLiteral("garardad");

    explicit DepositRefundWindow(ContractsContext context, QWidget *parent = nullptr);

    void applyOpenOptions(const ui::OpenOptions &options) override;

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;

private:
    ContractsContext m_contracts;
    QLineEdit *m_number = nullptr; // Edit1
};

} // namespace vartash::contracts
