/*
 * Collects a start and an end date, checks them, and turns the payments between them into a report
 * print. The two boxes lie in m_dates with the start first, and both the check and the computation
 * read them by position. The computation runs in two halves, the rows and then the work table, and
 * a database error in either is shown and leaves no print.
 */
#include "reports/remittances/company_payments_window.h"

#include "reports/remittances/company_payments_rules.h"
#include "reports/remittances/period_inputs.h"
#include "reports/remittances/remittance_templates.h"
#include "reports/remittances/remittance_texts.h"
#include "ui/date_edit.h"
#include "ui/date_range.h"
#include "ui/message_box.h"
#include "ui/report_window_texts.h"

#include <QLineEdit>

namespace vartash::reports::remittances {

CompanyPaymentsWindow::CompanyPaymentsWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kCompanyPaymentsWindow, texts::kCompanyCaption, std::move(context), parent) {
    QWidget *inputs = buildLabelledBoxes(
        {{QStringLiteral("Edit7"), texts::kCompanyFrom}, {QStringLiteral("Edit8"), texts::kCompanyTo}}, &m_dates, {},
        BoxKind::Date);
    buildInputPanel(inputs, InputPanel{.acceptCaption = texts::kCompanyAccept,
                                       .cancelCaption = ui::texts::kReportCancel,
                                       .acceptName = QStringLiteral("BitBtn18"),
                                       .cancelName = QStringLiteral("BitBtn19")});
}

// Stops at the first empty box, so there is one warning and the focus goes where the date is
// wanted. The order of the two dates is tested only once checkDateBoxes has passed.
bool CompanyPaymentsWindow::acceptChoices() {
    for (QLineEdit *box : m_dates) {
        if (box->text().isEmpty()) {
            ui::showWarning(this, texts::kCompanyEnterDate);
            box->setFocus();
            return false;
        }
    }
    return ui::checkDateBoxes(m_dates) && !ui::refuseReversedRange(this, m_dates.at(0), m_dates.at(1));
}

std::optional<ui::ReportPrint> CompanyPaymentsWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = context().perYear();
    const QString from = m_dates.at(0)->text(), to = m_dates.at(1)->text();
    QString error;
    progress(0, 2);
    const auto rows = CompanyPaymentsRules::compute(db, from, to, &error);
    // Only a missing result is a failure: a period without payments gives an empty list, which
    // still goes on to empty the work table and make a print.
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    progress(1, 2);
    // The work table keeps the run for the screens that read it; the print comes from the computation itself.
    if (!CompanyPaymentsRules::store(db, *rows, &error)) {
        showDatabaseError(error);
        return std::nullopt;
    }
    progress(2, 2);
    return makePrint(remittanceTemplate(QStringLiteral("company_payments")), CompanyPaymentsRules::printRows(*rows),
                     {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}});
}

} // namespace vartash::reports::remittances

#include "moc_company_payments_window.cpp"
