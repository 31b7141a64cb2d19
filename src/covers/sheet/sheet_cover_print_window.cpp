/*
 * Asks for a remittance number and a date, finds the trust or temporary cover they name, and
 * previews its reports. The constructor lays out the two boxes, which the user types into or
 * applyOpenOptions fills, and runPrint carries out the rest. Each step of runPrint can end it with
 * a message: reading the date, loading the cover, then computing the figures. The window kind
 * fixed at construction selects the window identity, the table searched and the templates shown.
 */
#include "covers/sheet/sheet_cover_print_window.h"

#include "covers/contractual_cover_print.h"
#include "covers/sheet/sheet_cover_texts.h"
#include "common/typed_date.h"
#include "db/column_contents.h"
#include "ui/amount_edit.h"
#include "ui/message_box.h"
#include "ui/code_box.h"

#include <QLineEdit>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace vartash::covers {

// `perYear` is kept as a function and called in each run, so a print uses the connection it
// returns at that moment.
SheetCoverPrintWindow::SheetCoverPrintWindow(SheetKind kind, std::function<QSqlDatabase()> perYear, QWidget *parent)
    : PrintWindow(kind == SheetKind::Trust ? ui::WindowId::TrustCoverPrint : ui::WindowId::TemporaryCoverPrint, parent),
      m_kind(kind), m_perYear(std::move(perYear)) {
    // These two stay above the cover windows they print from.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(293, 199);
    addPrompt(sheet_texts::kPrintPrompt);
    m_remittance = addField(sheet_texts::kPrintRemittanceLabel, u"Edit1"_s);
    ui::readCodeDigits(m_remittance);
    m_date = addField(sheet_texts::kPrintDateLabel, u"Edit3"_s);
    addButtons({sheet_texts::kPrintShow, u"showButton"_s}, {sheet_texts::kExit, u"exitButton"_s});
}

void SheetCoverPrintWindow::setCover(const QString &remittance, const QString &date) {
    m_remittance->setText(remittance);
    m_date->setText(date);
}

// The remittance number decides whether the boxes are touched. If it comes without `t_havala`, the
// date box is emptied, so a date from an earlier cover is not paired with the new number.
void SheetCoverPrintWindow::applyOpenOptions(const ui::OpenOptions &options) {
    if (options.values.contains(u"havala"_s))
        setCover(options.values.value(u"havala"_s).toString(), options.values.value(u"t_havala"_s).toString());
}

void SheetCoverPrintWindow::runPrint() {
    // A date that reads by the date rule finds the cover by its stored form first, then by the text as typed.
    const QStringList dates = dateLookupTexts(m_date->text());
    if (dates.isEmpty()) {
        // A refused date names its box and what was typed.
        ui::showInformation(this, db::dateRefusalText(ui::fieldTitleFromLabel(sheet_texts::kPrintDateLabel),
                                                      m_date->text(), readTypedDate(m_date->text()).check));
        return;
    }
    const QSqlDatabase perYear = m_perYear();
    SheetCoverPrintResult found;
    // Only NotFound goes on to the next date text. A failure ends the search too, so its error is
    // not replaced by a later NotFound.
    for (const QString &date : dates) {
        found = SheetCoverPrint::load(perYear, m_kind, m_remittance->text(), date);
        if (found.outcome != SheetCoverPrintResult::Outcome::NotFound) break;
    }
    if (found.outcome != SheetCoverPrintResult::Outcome::Found) {
        ui::showWarning(this, found.outcome == SheetCoverPrintResult::Outcome::Failed ? found.error
                                                                                      : sheet_texts::kPrintNotFound);
        return;
    }
    QString refusal;
    // The figures are worked out before any preview opens, so a refused figure leaves no part of
    // the set shown.
    const QVariantMap figures = SheetCoverPrint::figures(m_kind, found.data, &refusal);
    if (!refusal.isEmpty()) {
        ui::showWarning(this, refusal);
        progress()->setValue(0);
        return;
    }
    // The covers have room for three sources; the others are named rather than dropped silently.
    if (const QString warning = ContractualCoverPrint::sourcesLeftOutWarning(found.data.status); !warning.isEmpty())
        ui::showWarning(this, warning);
    // The templates run in the order given, each with datasets built afresh from the one loaded
    // cover. The first preview that returns false ends the series.
    for (const QString &path : SheetCoverPrint::templatesFor(m_kind)) {
        report::ReportData data;
        SheetCoverPrint::addDatasets(data, m_kind, found.data);
        if (!previewWithOrganisation(perYear, figures, data, path)) break;
    }
    progress()->setValue(0);
}

// Both factories hold their own copy of `perYear`. Moving it into the first would leave the second
// empty, and each factory must be able to build a window more than once.
void registerSheetCoverPrints(ui::WindowRegistry &registry, std::function<QSqlDatabase()> perYear) {
    for (SheetKind kind : {SheetKind::Trust, SheetKind::Temporary})
        registry.registerWindow(
            kind == SheetKind::Trust ? kTrustCoverPrintWindow : kTemporaryCoverPrintWindow,
            [kind, perYear](ui::WindowRegistry &) -> QWidget * { return new SheetCoverPrintWindow(kind, perYear); });
}

} // namespace vartash::covers

#include "moc_sheet_cover_print_window.cpp"
