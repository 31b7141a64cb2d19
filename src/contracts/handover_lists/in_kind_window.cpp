#include "contracts/handover_lists/in_kind_window.h"

#include "contracts/contract_lists.h"
#include "contracts/handover_lists/handover_lists_texts.h"
#include "report/report_preview.h"
#include "ui/message_box.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

InKindAccountWindow::InKindAccountWindow(ui::WindowContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(kName);
    setWindowTitle(texts::kInKindCaption);
}

bool InKindAccountWindow::runCommand(const QString &command) {
    if (command == kAllProjects) return run(InKindRun::AllProjects);
    if (command == kRemaining) return run(InKindRun::Remaining);
    return false;
}

bool InKindAccountWindow::run(InKindRun which) {
    QWidget *parent = QApplication::activeWindow();
    const InKindAccount account = runInKindAccount(m_context.perYear(), m_context.contracts(), which);
    QString error = account.error;
    std::optional<ui::ReportPrint> print;
    if (account.ok()) {
        const QStringList columns = {u"onvan_sharkat"_s, u"garardad"_s, u"cod_proje"_s, u"onvan_proje"_s,
                                     u"atbar"_s,         u"takhsis"_s,  u"daryafti"_s};
        print = ui::makeReportPrint(m_context.perYear(), contractTemplate(u"in_kind_account"_s),
                                    contractDataset(account.rows, columns), {}, &error);
    }
    if (!print) {
        ui::showWarning(parent, error);
        return false;
    }
    if (m_context.preview)
        m_context.preview(print->reportTemplate, print->data, parent);
    else
        report::ReportPreview::preview(print->reportTemplate, print->data, parent);
    return true;
}

} // namespace vartash::contracts
