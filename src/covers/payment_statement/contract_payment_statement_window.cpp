/*
 * Asks for two dates and, on accept, computes the statement, stores its figures if the user has
 * the insert right, and opens the preview. The steps run in that order and a refusal at any of
 * them ends the run with a message, so a failed store also means no preview. Storing and printing
 * use the same computed result.
 */
#include "covers/payment_statement/contract_payment_statement_window.h"

#include "covers/payment_statement/contract_payment_statement.h"
#include "covers/payment_statement/contract_payment_statement_texts.h"
#include "ui/date_range.h"
#include "ui/message_box.h"

#include <QLineEdit>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace vartash::covers {

ContractPaymentStatementWindow::ContractPaymentStatementWindow(CoverContext context, QWidget *parent)
    : PrintWindow(ui::WindowId::ContractPaymentStatement, parent), m_cover(std::move(context)) {
    m_from = addField(statement_texts::kFrom, u"Edit1"_s, FieldKind::Date);
    m_to = addFieldBeside(statement_texts::kTo, u"Edit2"_s, FieldKind::Date);
    addButtons({statement_texts::kAccept, u"acceptButton"_s}, {statement_texts::kCancel, u"cancelButton"_s},
               CloseAs::Reject, LastEnter::FocusesRun);
}

void ContractPaymentStatementWindow::runPrint() {
    progress()->setValue(0);
    // The computation checks only the form of each date, so their order is checked here.
    if (ui::refuseReversedRange(this, m_from, m_to)) return;
    const QSqlDatabase perYear = m_cover.perYear();
    const StatementResult result =
        ContractPaymentStatement::compute(perYear, m_cover.contracts(), m_from->text(), m_to->text());
    if (!result.ok()) {
        ui::showWarning(this, result.error);
        return;
    }
    // `QProgressBar` shows a busy indicator when its range is 0 to 0, so an empty result gets a
    // maximum of 1 and can still be shown as finished.
    progress()->setRange(0, qMax(1, int(result.sheets.size())));
    // The figures are stored only for a user who may write; the print shows them either way.
    if (!result.sheets.isEmpty() &&
        m_cover.rights({ui::Right::Insert, ui::RightsVariant::Silent}) == ui::RightsOutcome::Allowed) {
        if (const QString error = ContractPaymentStatement::store(perYear, result.sheets); !error.isEmpty()) {
            ui::showWarning(this, error);
            return;
        }
    }
    progress()->setValue(progress()->maximum());
    // A range without covers reaches this point too and is previewed with no rows.
    previewWithOrganisation(perYear, {}, ContractPaymentStatement::reportData(result.sheets),
                            ContractPaymentStatement::templatePath());
}

void registerContractPaymentStatement(ui::WindowRegistry &registry, const CoverContext &context) {
    // The context is captured by value, because the factory runs after this function has returned.
    registry.registerWindow(kContractPaymentStatementWindow, [context](ui::WindowRegistry &) -> QWidget * {
        return new ContractPaymentStatementWindow(context);
    });
}

} // namespace vartash::covers

#include "moc_contract_payment_statement_window.cpp"
