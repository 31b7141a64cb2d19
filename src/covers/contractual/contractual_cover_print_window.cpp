/*
 * Looks up one contractual cover by remittance number and date, then previews it through one or
 * more report templates. The constructor builds the two input boxes and keeps two connection
 * factories, which are called only when a print runs. A run goes through date reading, lookup,
 * figures and previews in that order, and a refused date, a failed lookup or refused figures ends
 * it with a message.
 */
#include "covers/contractual/contractual_cover_print_window.h"

#include "common/typed_date.h"
#include "covers/contractual/cover_texts.h"
#include "covers/contractual_cover_print.h"
#include "db/column_contents.h"
#include "ui/amount_edit.h"
#include "ui/message_box.h"
#include "ui/code_box.h"

#include <QLineEdit>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace vartash::covers {

// perYear must hold a callable because runPrint calls it unchecked; contracts may be empty, and a
// default-constructed QSqlDatabase then takes its place.
ContractualCoverPrintWindow::ContractualCoverPrintWindow(std::function<QSqlDatabase()> perYear,
                                                         std::function<QSqlDatabase()> contracts, QWidget *parent)
    : PrintWindow(ui::WindowId::ContractualCoverPrint, parent), m_perYear(std::move(perYear)),
      m_contracts(std::move(contracts)) {
    addPrompt(texts::kPrintPrompt);
    m_remittance = addField(texts::kPrintRemittanceLabel, u"Edit1"_s);
    ui::readCodeDigits(m_remittance);
    m_date = addField(texts::kPrintDateLabel, u"Edit2"_s);
    addButtons({texts::kPrintShow, u"showButton"_s}, {texts::kExitCommand, u"exitButton"_s});
    m_remittance->setFocus();
}

void ContractualCoverPrintWindow::setCover(const QString &remittance, const QString &date) {
    m_remittance->setText(remittance);
    m_date->setText(date);
}

void ContractualCoverPrintWindow::runPrint() {
    // A date that reads by the date rule finds the cover by its stored form first, then by the text as typed.
    const QStringList dates = dateLookupTexts(m_date->text());
    if (dates.isEmpty()) {
        // A refused date names its box and what was typed.
        ui::showInformation(this, db::dateRefusalText(ui::fieldTitleFromLabel(texts::kPrintDateLabel), m_date->text(),
                                                      readTypedDate(m_date->text()).check));
        return;
    }
    const QSqlDatabase perYear = m_perYear();
    ContractualCoverPrintResult found;
    // Only NotFound moves on to the next date text. Found and Failed both stop the loop, so a
    // database error is not hidden by a later miss. The list is not empty here, so found is always
    // assigned.
    for (const QString &date : dates) {
        found = ContractualCoverPrint::load(perYear, m_contracts ? m_contracts() : QSqlDatabase(), m_remittance->text(),
                                            date);
        if (found.outcome != ContractualCoverPrintResult::Outcome::NotFound) break;
    }
    const QVariant sheetId = m_sheet.value(u"ID"_s);
    // The two amounts held in m_sheet replace the loaded ones only when both carry the same ID; a
    // sheet without an ID changes nothing. This has to come before figures(), which works from
    // found.data.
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
    QString refusal;
    const QVariantMap figures = ContractualCoverPrint::figures(found.data, &refusal);
    if (!refusal.isEmpty()) {
        ui::showWarning(this, refusal);
        // The bar was already set to 100, so this early exit must reset it too.
        progress()->setValue(0);
        return;
    }
    // The cover has room for three sources; the others are named rather than dropped silently.
    if (const QString warning = ContractualCoverPrint::sourcesLeftOutWarning(found.data.status); !warning.isEmpty())
        ui::showWarning(this, warning);
    // Each template gets its own freshly filled ReportData. A preview that returns false skips the
    // remaining templates, but the bar is still reset below.
    for (const QString &path : ContractualCoverPrint::templatesFor(found.data)) {
        report::ReportData data;
        ContractualCoverPrint::addDatasets(data, found.data);
        if (!previewWithOrganisation(perYear, figures, data, path)) break;
    }
    progress()->setValue(0);
}

} // namespace vartash::covers

#include "moc_contractual_cover_print_window.cpp"
