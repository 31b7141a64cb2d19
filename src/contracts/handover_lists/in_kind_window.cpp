/*
 * Runs the in-kind account on a named command instead of a visible button. runCommand picks the
 * kind of run and clicks the hidden accept button; compute() then does the work and records in
 * m_printed whether a print was made. That flag is the command's answer, so the click has to
 * finish the computation before it returns.
 */
#include "contracts/handover_lists/in_kind_window.h"

#include "contracts/contract_lists.h"
#include "contracts/handover_lists/handover_lists_texts.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

InKindAccountWindow::InKindAccountWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kName, texts::kInKindCaption, std::move(context), parent) {
    // The runs are fired by name from the main window; the panel's own buttons are never offered.
    buildInputPanel(nullptr, InputPanel{.gauge = false});
    // Hidden but still needed: runCommand clicks it from code.
    acceptButton()->hide();
    cancelButton()->hide();
}

bool InKindAccountWindow::runCommand(const QString &command) {
    if (command == kAllProjects)
        m_which = InKindRun::AllProjects;
    else if (command == kRemaining)
        m_which = InKindRun::Remaining;
    else
        return false;
    // Cleared first because compute() leaves the flag untouched on an error, and an earlier
    // success would otherwise be reported again.
    m_printed = false;
    acceptButton()->click();
    return m_printed;
}

std::optional<ui::ReportPrint> InKindAccountWindow::compute(const ui::ReportProgress &) {
    const InKindAccount account = runInKindAccount(context().perYear(), context().contracts(), m_which);
    if (!account.ok()) {
        showDatabaseError(account.error);
        return std::nullopt;
    }
    const QStringList columns = {u"onvan_sharkat"_s, u"garardad"_s, u"cod_proje"_s, u"onvan_proje"_s,
                                 u"atbar"_s,         u"takhsis"_s,  u"daryafti"_s};
    std::optional<ui::ReportPrint> print =
        makePrint(contractTemplate(u"in_kind_account"_s), contractDataset(account.rows, columns), {});
    m_printed = print.has_value();
    return print;
}

} // namespace vartash::contracts

#include "moc_in_kind_window.cpp"
