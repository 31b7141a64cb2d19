#include "covers/contractual/contractual_cover_print_window.h"

#include "covers/contractual/cover_texts.h"
#include "covers/contractual_cover_print.h"
#include "ui/message_box.h"

#include <QLineEdit>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace vartash::covers {

ContractualCoverPrintWindow::ContractualCoverPrintWindow(std::function<QSqlDatabase()> perYear,
                                                         std::function<QSqlDatabase()> contracts, QWidget *parent)
    : PrintWindow(ui::WindowId::ContractualCoverPrint, parent), m_perYear(std::move(perYear)),
      m_contracts(std::move(contracts)) {
    addPrompt(texts::kPrintPrompt);
    m_remittance = addField(texts::kPrintRemittanceLabel, u"Edit1"_s);
    m_date = addField(texts::kPrintDateLabel, u"Edit2"_s);
    addButtons({texts::kPrintShow, u"showButton"_s}, {texts::kExitCommand, u"exitButton"_s});
    m_remittance->setFocus();
}

void ContractualCoverPrintWindow::setCover(const QString &remittance, const QString &date) {
    m_remittance->setText(remittance);
    m_date->setText(date);
}

void ContractualCoverPrintWindow::runPrint() {
    const QSqlDatabase perYear = m_perYear();
    ContractualCoverPrintResult found = ContractualCoverPrint::load(
        perYear, m_contracts ? m_contracts() : QSqlDatabase(), m_remittance->text(), m_date->text());
    const QVariant sheetId = m_sheet.value(u"ID"_s);
    if (found.outcome == ContractualCoverPrintResult::Outcome::Found && !sheetId.isNull() &&
        found.data.cover.value(u"ID"_s).toLongLong() == sheetId.toLongLong()) {
        for (const QString &column : {u"jam_kosorat"_s, u"mablag_gabel_pardakht"_s})
            found.data.cover.insert(column, m_sheet.value(column));
    }
    if (found.outcome == ContractualCoverPrintResult::Outcome::NotFound) {
        ui::showWarning(this, texts::kPrintNotFound);
        return;
    }
    if (found.outcome == ContractualCoverPrintResult::Outcome::Failed) {
        ui::showWarning(this, found.error);
        return;
    }
    progress()->setValue(100);
    // The cover has room for three sources; the others are named rather than dropped silently.
    if (const QString warning = ContractualCoverPrint::sourcesLeftOutWarning(found.data.status); !warning.isEmpty())
        ui::showWarning(this, warning);
    const QVariantMap figures = ContractualCoverPrint::figures(found.data);
    for (const QString &path : ContractualCoverPrint::templatesFor(found.data)) {
        report::ReportData data;
        ContractualCoverPrint::addDatasets(data, found.data);
        if (!previewWithOrganisation(perYear, figures, data, path)) break;
    }
    progress()->setValue(0);
}

} // namespace vartash::covers

#include "moc_contractual_cover_print_window.cpp"
