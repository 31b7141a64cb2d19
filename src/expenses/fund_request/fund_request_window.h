// The fund request window: one credit source, its plans' amounts due written and printed as the letter to the
// provincial treasury, with the sum in figures and in words.
#pragma once

#include "expenses/expenses_context.h"
#include "expenses/fund_request/fund_request_rules.h"
#include "ui/report_window.h"
#include "ui/window_catalogue.h"

namespace vartash::expenses {

inline const QString kFundRequestWindowName = ui::windowName(ui::WindowId::FundRequest);

// The office's fixed texts of the letter, installation settings that the office fills in.
inline const QString kFundRequestOrganisationSetting = QStringLiteral("FundRequest/organisation_name");
inline const QString kFundRequestProvinceSetting = QStringLiteral("FundRequest/province");
inline const QString kFundRequestTreasuryNumberSetting = QStringLiteral("FundRequest/treasury_number");
inline const QString kFundRequestBankAccountSetting = QStringLiteral("FundRequest/bank_account");
inline const QString kFundRequestBankBranchSetting = QStringLiteral("FundRequest/bank_branch");
inline const QString kFundRequestCreditsOfficerSetting = QStringLiteral("FundRequest/credits_officer");
inline const QString kFundRequestTreasuryDeputySetting = QStringLiteral("FundRequest/treasury_deputy");

class FundRequestWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    FundRequestWindow(ui::ReportWindowContext context, ExpensesContext expenses, QWidget *parent = nullptr);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;

private:
    std::optional<ui::ReportPrint> request(const ui::ReportProgress &progress);
    void emptyBoxes();

    ExpensesContext m_expenses;
    FundRequestSource m_source; // the source the accepted code found
};

} // namespace vartash::expenses
