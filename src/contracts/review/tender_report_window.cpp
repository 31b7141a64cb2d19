/*
 * Takes a project number, typed or picked, and turns it into a printed tender report. The
 * constructor lays out the inputs and hands them to the base window; `compute` passes the box's
 * text to `runTenderReport` and puts the result into one dataset for the template. The run comes
 * before the print, so a database error ends in a message and no page.
 */
#include "contracts/review/tender_report_window.h"

#include "contracts/review/consolidated_review_rules.h"
#include "contracts/review/consolidated_review_texts.h"
#include "contracts/review/consolidated_review_window.h"
#include "contracts/review/tender_report_rules.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/print_report.h"
#include "ui/code_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vartash::contracts {

// The base class gets copies of the context before the member initialiser moves it into
// `m_contracts`; bases are initialised first, so the move cannot empty what they receive.
TenderReportWindow::TenderReportWindow(ContractsContext context, QWidget *parent)
    : ui::ReportWindow(kName, review_texts::kTenderCaption, contractReportContext(context), parent),
      m_contracts(std::move(context)) {
    auto *inputs = new QWidget;
    auto *grid = new QGridLayout(inputs);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *prompt = new QLabel(review_texts::kTenderPrompt, inputs);
    prompt->setObjectName(QStringLiteral("Label4"));
    auto *label = new QLabel(review_texts::kTenderProjectLabel, inputs);
    label->setObjectName(QStringLiteral("Label3"));
    m_project = new QLineEdit(inputs);
    ui::readCodeDigits(m_project);
    m_project->setObjectName(QStringLiteral("Edit3"));
    auto *pick = new QPushButton(review_texts::kPick, inputs);
    pick->setObjectName(QStringLiteral("BitBtn2"));
    // Without this, a dialog could let the pick button take the Enter typed in the project box.
    pick->setAutoDefault(false);
    grid->addWidget(prompt, 0, 0, 1, 3);
    grid->addWidget(label, 1, 0);
    grid->addWidget(m_project, 1, 1);
    grid->addWidget(pick, 1, 2);
    connect(pick, &QPushButton::clicked, this, [this] { pickWhileIdle({.mode = QStringLiteral("TForm13.Button17")}); });
    buildInputPanel(inputs, review_texts::kTenderAccept, review_texts::kTenderCancel);
}

std::optional<ui::ReportPrint> TenderReportWindow::compute(const ui::ReportProgress &progress) {
    const TenderReportRun run =
        runTenderReport(m_contracts.contracts(), m_contracts.perYear(), m_project->text(), progress);
    if (!run.ok()) {
        showDatabaseError(run.error);
        return std::nullopt;
    }
    report::ReportData data;
    data.setDataset(QStringLiteral("rows"), tenderReportDataset(run));
    // Printed through the kit, which adds the organisation record and shows the preview.
    ui::printReport(this, m_contracts, reviewTemplatePath(QStringLiteral("tender_report")), data);
    // Success also returns nothing, because the report was already printed above. An empty result
    // here is therefore no sign of failure.
    return std::nullopt;
}

void registerTenderReportWindow(ui::WindowRegistry &registry, const ContractsContext &context) {
    registerContractReportWindow<TenderReportWindow>(registry, context);
}

} // namespace vartash::contracts

#include "moc_tender_report_window.cpp"
