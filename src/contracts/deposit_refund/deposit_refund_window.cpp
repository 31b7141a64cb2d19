/*
 * Asks for one contract number and turns it into a printable refund sheet or a message. The number
 * lives only in the edit box: an opener may fill it through applyOpenOptions, and compute reads it
 * from there on each run. The database work is left to DepositRefundSheet, while this class
 * chooses between error, warning and print. Returning no print is how compute reports that there
 * is nothing to show.
 */
#include "contracts/deposit_refund/deposit_refund_window.h"

#include "contracts/deposit_refund/deposit_refund_sheet.h"
#include "contracts/deposit_refund/deposit_refund_texts.h"
#include "ui/message_box.h"
#include "ui/code_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

// The base class is initialised before the members, so contractReportContext reads the context
// before it is moved into m_contracts.
DepositRefundWindow::DepositRefundWindow(ContractsContext context, QWidget *parent)
    : ui::ReportWindow(kName, deposit_texts::kCaption, contractReportContext(context), parent),
      m_contracts(std::move(context)) {
    auto *panel = new QWidget;
    panel->setObjectName(u"Panel1"_s);
    auto *grid = new QGridLayout(panel);
    auto *prompt = new QLabel(deposit_texts::kPrompt, panel);
    prompt->setObjectName(u"Label1"_s);
    auto *label = new QLabel(deposit_texts::kNumberLabel, panel);
    label->setObjectName(u"Label2"_s);
    m_number = new QLineEdit(panel);
    ui::readCodeDigits(m_number);
    m_number->setObjectName(u"Edit1"_s);
    m_number->setLayoutDirection(Qt::LeftToRight);
    m_number->setMaxLength(50);
    grid->addWidget(prompt, 0, 0, 1, 2);
    grid->addWidget(label, 1, 0);
    grid->addWidget(m_number, 1, 1);
    buildInputPanel(panel, InputPanel{.acceptCaption = deposit_texts::kShow,
                                      .cancelCaption = deposit_texts::kClose,
                                      .acceptName = u"BitBtn12"_s,
                                      .cancelName = u"BitBtn10"_s});
}

// Focus is set after the base class has handled the event, so the user can type the number at once
// each time the window is shown.
void DepositRefundWindow::showEvent(QShowEvent *event) {
    ui::ReportWindow::showEvent(event);
    m_number->setFocus();
}

void DepositRefundWindow::applyOpenOptions(const ui::OpenOptions &options) {
    // The browser hands over its line's contract number; opened from the menu the box keeps its last text.
    const auto it = options.values.constFind(kNumberKey);
    // A missing key leaves the box alone, but a key that is present with an empty value clears it.
    if (it != options.values.cend()) m_number->setText(it->toString());
}

// Accepts whatever is in the box, even nothing; an unknown number is only noticed in compute, and
// the focus is then already back in the box for a correction.
bool DepositRefundWindow::acceptChoices() {
    m_number->setFocus();
    return true;
}

std::optional<ui::ReportPrint> DepositRefundWindow::compute(const ui::ReportProgress &progress) {
    progress(0, 1);
    const DepositRefundSheet sheet =
        DepositRefundSheet::compute(m_contracts.contracts(), m_contracts.perYear(), m_number->text());
    // Must be tested before found: a failed query also leaves found false and would otherwise be
    // reported as a contract that does not exist.
    if (!sheet.error.isEmpty()) {
        showDatabaseError(sheet.error);
        return std::nullopt;
    }
    if (!sheet.found) {
        ui::showWarning(this, deposit_texts::kNoSuchContract);
        return std::nullopt;
    }
    // Reached only when the sheet was found; both early returns leave the progress at 0 of 1.
    progress(1, 1);
    // Looked up on each run, so the name printed is the setting's value at that time, not at the
    // window's creation.
    const QString officer = m_contracts.setting(kPaymentsOfficerSetting);
    return makePrint(u":/contracts/templates/deposit_refund.json"_s, sheet.dataset(),
                     {{u"payments_officer"_s, officer}});
}

} // namespace vartash::contracts

#include "moc_deposit_refund_window.cpp"
