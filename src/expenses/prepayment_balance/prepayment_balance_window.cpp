/*
 * Lets the user choose a source and a plan, then computes, stores and prints the contracts'
 * prepayment balances. acceptChoices decides whether there is a report to run: one special plan
 * text leads to the creation of contract rows, and an empty source is turned away. compute hands
 * the ticked criteria to PrepaymentBalanceRules, writes the returned figures into the contract
 * table and builds the print, in that order. A failed step shows its error and ends without a
 * print.
 */
#include "expenses/prepayment_balance/prepayment_balance_window.h"

#include "expenses/petty_cash_templates.h"
#include "expenses/prepayment_balance/prepayment_balance_rules.h"
#include "expenses/prepayment_balance/prepayment_balance_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"

#include <QGridLayout>
#include <QLineEdit>

namespace vartash::expenses {

namespace {

// The plan text that turns the window's accept into the creation of missing contract rows.
const QString kCreateContractsWord = QStringLiteral("qwix");

} // namespace

PrepaymentBalanceWindow::PrepaymentBalanceWindow(ui::WindowContext context, ExpensesContext expenses, QWidget *parent)
    : ui::ReportWindow(kPrepaymentBalanceWindowName, texts::kPrepaymentCaption, std::move(context), parent),
      m_expenses(std::move(expenses)) {
    const CriteriaPanel panel = makeCriteriaPanel(texts::kPrepaymentPrompt);
    QWidget *inputs = panel.widget;
    QGridLayout *grid = panel.grid;
    const CriterionStyle kept{.emptyWhenUnticked = false, .off = QColor(0xe0, 0xe0, 0xe0)};
    // The callback runs after the constructor's `context` parameter has been moved from and is
    // gone, so it asks the window through this->context().
    m_source =
        addCriterionBox(inputs, grid, "CheckBox1", texts::kPrepaymentSourceBox, {"Edit1", "Edit2"}, kept,
                        [this] { pickIntoWindow(this->context().registry, this, QStringLiteral("TForm10.Button27")); });
    m_plan = addCriterionBox(inputs, grid, "CheckBox2", texts::kPrepaymentPlanBox, {"Edit3"}, kept, [this] {
        pickIntoWindow(this->context().registry, this, QStringLiteral("TForm9.Button21"));
    });
    buildInputPanel(inputs, texts::kPrepaymentAccept, texts::kPrepaymentCancel);
}

bool PrepaymentBalanceWindow::acceptChoices() {
    // Tested before the source, so contract rows can be created with the source box empty. The
    // text must match exactly, and the tick of the plan box plays no part.
    if (m_plan.text() == kCreateContractsWord) {
        createMissingContracts();
        return false;
    }
    // The source code is asked for whether or not its box is ticked.
    if (m_source.text().isEmpty()) {
        ui::showWarning(this, texts::kPrepaymentNoSource);
        return false;
    }
    return true;
}

void PrepaymentBalanceWindow::createMissingContracts() {
    // The insert right is settled before the databases are touched. Of the refusals, two show the
    // restriction notice here; the others return without a message from this method.
    const ui::RightsOutcome outcome = m_expenses.rights({ui::Right::Insert, ui::RightsVariant::Common});
    if (!ui::allowsWrite(outcome)) {
        if (outcome == ui::RightsOutcome::RefusedNotice || outcome == ui::RightsOutcome::ReadOnly)
            ui::showAccessRestricted(m_expenses.registry, this);
        return;
    }
    QString error;
    const int created =
        PrepaymentBalanceRules::createMissingContracts(m_expenses.perYear(), m_expenses.contracts(), &error);
    if (created < 0)
        showDatabaseError(error);
    else
        ui::showInformation(this, texts::kContractsCreated);
}

std::optional<ui::ReportPrint> PrepaymentBalanceWindow::compute(const ui::ReportProgress &progress) {
    // Each run selects by the boxes ticked now, with their texts of now.
    const PrepaymentSelection selection{m_source.ticked() ? m_source.text() : QString(),
                                        m_plan.ticked() ? m_plan.text() : QString()};
    const QSqlDatabase contracts = m_expenses.contracts();
    QString error;
    const std::optional<PrepaymentRun> run =
        PrepaymentBalanceRules::run(context().perYear(), contracts, selection, progress, &error);
    if (!run) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // Comes after the whole run has succeeded, so an amount out of range changes no contract row.
    const absorption::WriteBackResult written =
        absorption::writeBack(contracts, QStringLiteral("gharardadha"), run->writes);
    if (!written.ok()) {
        showDatabaseError(written.error);
        return std::nullopt;
    }
    // The name resolves to ":/expenses/templates/prepayment_balance.json".
    return makePrint(balanceReportTemplate(QStringLiteral("prepayment_balance")), run->printed, {});
}

} // namespace vartash::expenses

#include "moc_prepayment_balance_window.cpp"
