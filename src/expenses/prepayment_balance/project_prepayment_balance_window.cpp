/*
 * Shows a panel for choosing a source and answers a request for the report with a notice, reading
 * no database and building no print.
 */
#include "expenses/prepayment_balance/project_prepayment_balance_window.h"

#include "expenses/prepayment_balance/prepayment_balance_texts.h"
#include "ui/message_box.h"

namespace vartash::expenses {

ProjectPrepaymentBalanceWindow::ProjectPrepaymentBalanceWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kProjectPrepaymentBalanceWindowName, ui::windowRow(ui::WindowId::ProjectPrepaymentBalance).title,
                       std::move(context), parent) {
    // Prompt and label are the texts of the window by contract, so rewording them changes both
    // windows.
    buildKeyPanel({.prompt = texts::kPrepaymentPrompt,
                   .label = texts::kPrepaymentSourceBox,
                   .titleBoxName = QStringLiteral("Edit2"),
                   .pickList = ui::windowName(ui::WindowId::SourceList),
                   .pickMode = QStringLiteral("TForm10.Button21")},
                  nullptr);
}

// The empty result stands for "nothing to print"; the progress callback stays unnamed because no
// rows are walked.
std::optional<ui::ReportPrint> ProjectPrepaymentBalanceWindow::compute(const ui::ReportProgress &) {
    ui::showInformation(this, texts::kProjectPrepaymentNotComputed);
    return std::nullopt;
}

} // namespace vartash::expenses

#include "moc_project_prepayment_balance_window.cpp"
