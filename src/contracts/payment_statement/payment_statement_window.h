#pragma once
// The two contract payment statements: a party's remittances in a date range with the tax withheld, and one
// contract's payment totals with the insurance premium of each remittance. Each run rebuilds the work table.
#include "contracts/contract_context.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QLineEdit;

namespace vartash::contracts {

class PartyChoice;

class PartyStatementWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::PartyStatement);
    explicit PartyStatementWindow(ContractsContext context, QWidget *parent = nullptr);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;

private:
    ContractsContext m_contracts;
    QLineEdit *m_from = nullptr; // Edit7
    QLineEdit *m_to = nullptr;   // Edit8
    PartyChoice *m_party = nullptr;
};

class InsuranceStatementWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::InsuranceStatement);
    explicit InsuranceStatementWindow(ContractsContext context, QWidget *parent = nullptr);

protected:
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    ContractsContext m_contracts;
    QLineEdit *m_number = nullptr; // Edit3
    PartyChoice *m_party = nullptr;
};

} // namespace vartash::contracts
