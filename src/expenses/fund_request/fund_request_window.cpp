/*
 * Takes a typed source code through to a printable letter. acceptChoices() looks the code up and
 * keeps the found source in m_source; request() works from that member and not from the key box,
 * so it needs an accepted code first. request() then computes the run, writes its rows back and
 * builds the print, and a failure at one of these steps shows a message and yields nullopt.
 * compute() wraps it to reset the inputs whatever the outcome.
 */
#include "expenses/fund_request/fund_request_window.h"

#include "common/amount_words.h"
#include "expenses/fund_request/fund_request_rules.h"
#include "expenses/fund_request/fund_request_texts.h"
#include "expenses/petty_cash_templates.h"
#include "ui/message_box.h"
#include "ui/window_catalogue.h"

#include <QLineEdit>

namespace vartash::expenses {

FundRequestWindow::FundRequestWindow(ui::WindowContext context, ExpensesContext expenses, QWidget *parent)
    : ui::ReportWindow(kFundRequestWindowName, texts::kFundRequestCaption, std::move(context), parent),
      m_expenses(std::move(expenses)) {
    buildKeyPanel({.prompt = texts::kFundRequestPrompt,
                   .label = texts::kFundRequestSourceLabel,
                   .titleBoxName = QStringLiteral("DBEdit9"),
                   .pickList = ui::windowName(ui::WindowId::SourceList),
                   .pickMode = QStringLiteral("TForm10.Button19")},
                  nullptr);
}

void FundRequestWindow::showEvent(QShowEvent *event) {
    // Emptied before the base class handles the show, so a window opened again does not start from
    // the previous code and title.
    emptyBoxes();
    ui::ReportWindow::showEvent(event);
}

void FundRequestWindow::emptyBoxes() {
    keyBox()->clear();
    titleBox()->clear();
}

bool FundRequestWindow::acceptChoices() {
    QString error;
    const std::optional<FundRequestSource> source =
        FundRequestRules::findSource(context().perYear(), keyBox()->text(), &error);
    // The error is tested before the source because findSource() also returns nullopt for a code
    // that no source has. In the other order a database failure would be reported as an unknown
    // source.
    if (!error.isEmpty()) {
        showDatabaseError(error);
        return false;
    }
    if (!source) {
        ui::showWarning(this, texts::kFundRequestUnknownSource);
        return false;
    }
    m_source = *source;
    return true;
}

std::optional<ui::ReportPrint> FundRequestWindow::compute(const ui::ReportProgress &progress) {
    std::optional<ui::ReportPrint> print = request(progress);
    // Clearing comes after request() has returned and also follows a refused run. The letter's
    // title does not depend on the box, as it is taken from m_source.
    emptyBoxes();
    keyBox()->setFocus();
    return print;
}

std::optional<ui::ReportPrint> FundRequestWindow::request(const ui::ReportProgress &progress) {
    const QSqlDatabase db = context().perYear();
    QString error;
    const std::optional<FundRequestRun> run = FundRequestRules::run(db, m_source.code, &error);
    if (!run) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // A letter of no plan at all would ask for zero as if every plan had been received.
    if (run->plans == 0) {
        ui::showWarning(this, texts::kFundRequestNoPlans);
        return std::nullopt;
    }
    // The write-back precedes the print: if it fails no letter is made, so a printed letter does
    // not go out after a failed write.
    const absorption::WriteBackResult written = absorption::writeBack(db, QStringLiteral("sabt_takhsis"), run->writes);
    if (!written.ok()) {
        showDatabaseError(written.error);
        return std::nullopt;
    }
    if (progress) progress(run->plans, run->plans);
    const auto setting = [this](const QString &key) { return m_expenses.setting(key); };
    // The sum goes in twice, as t2 in figures and as t3 in words, both from run->sum so that the
    // two cannot disagree.
    const QVariantMap parameters = {{QStringLiteral("t"), m_source.title},
                                    {QStringLiteral("t2"), run->sum},
                                    {QStringLiteral("t3"), numberToPersianWords(run->sum)},
                                    {QStringLiteral("year"), m_expenses.fiscalYear()},
                                    {QStringLiteral("organisation_name"), setting(kFundRequestOrganisationSetting)},
                                    {QStringLiteral("province"), setting(kFundRequestProvinceSetting)},
                                    {QStringLiteral("treasury_number"), setting(kFundRequestTreasuryNumberSetting)},
                                    {QStringLiteral("bank_account"), setting(kFundRequestBankAccountSetting)},
                                    {QStringLiteral("bank_branch"), setting(kFundRequestBankBranchSetting)},
                                    {QStringLiteral("credits_officer"), setting(kFundRequestCreditsOfficerSetting)},
                                    {QStringLiteral("treasury_deputy"), setting(kFundRequestTreasuryDeputySetting)}};
    return makePrint(balanceReportTemplate(QStringLiteral("fund_request")), run->listed, parameters);
}

} // namespace vartash::expenses

#include "moc_fund_request_window.cpp"
