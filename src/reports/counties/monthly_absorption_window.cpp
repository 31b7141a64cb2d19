/*
 * Takes three date ranges from the user and prints the monthly absorption for them. The six boxes
 * lie in m_boxes as pairs, range r starting at r * 2 and ending at r * 2 + 1, and the filling,
 * checking and reading of the boxes all lean on that order. showEvent fills them and acceptChoices
 * refuses empty, invalid or reversed input; compute does no checking of its own, so it needs
 * acceptChoices to have passed first.
 */
#include "reports/counties/monthly_absorption_window.h"

#include "db/condition.h"
#include "reports/counties/county_templates.h"
#include "reports/county_texts.h"
#include "ui/date_edit.h"
#include "ui/date_range.h"
#include "ui/message_box.h"
#include "ui/report_window_texts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>

namespace vartash::reports {

MonthlyAbsorptionWindow::MonthlyAbsorptionWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kMonthlyAbsorptionWindow, QString(), std::move(context), parent) {
    auto *inputs = new QWidget;
    auto *grid = new QGridLayout(inputs);
    const char *names[] = {"Edit7", "Edit8", "Edit1", "Edit2", "Edit3", "Edit4"};
    const QString labels[] = {county_texts::kRange1, county_texts::kRange2, county_texts::kRange3};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(labels[row], inputs), row, 0);
        for (int end = 0; end < 2; ++end) {
            auto *edit = new ui::PersianDateEdit(inputs);
            // The names run row by row: row 1 with end 0 takes index 2, Edit1.
            edit->setObjectName(QString::fromLatin1(names[row * 2 + end]));
            m_boxes << edit;
            if (end == 1) grid->addWidget(new QLabel(county_texts::kRangeTo, inputs), row, 2);
            grid->addWidget(edit, row, end == 0 ? 1 : 3);
        }
    }
    // Six boxes make five links; the last box has no next one to move to.
    for (int i = 0; i + 1 < m_boxes.size(); ++i) ui::moveFocusOnEnter(m_boxes[i], m_boxes[i + 1]);
    buildInputPanel(inputs, ui::texts::kReportAccept, ui::texts::kReportCancel);
}

void MonthlyAbsorptionWindow::showEvent(QShowEvent *event) {
    // Every showing starts from the months before the date of the day.
    QString dateOfDay;
    QString error;
    if (const std::optional<QSqlRecord> organisation = db::organisationRecord(context().perYear(), &error))
        dateOfDay = organisation->value(QStringLiteral("date")).toString();
    else
        showDatabaseError(error);
    // A date that cannot be used gives empty ranges, so the boxes are cleared and acceptChoices
    // will ask for dates.
    const std::array<DateRange, 3> months = MonthlyAbsorptionRules::defaultRanges(dateOfDay);
    for (int r = 0; r < 3; ++r) {
        m_boxes[r * 2]->setText(months[size_t(r)].from);
        m_boxes[r * 2 + 1]->setText(months[size_t(r)].to);
    }
    ui::ReportWindow::showEvent(event);
}

std::array<DateRange, 3> MonthlyAbsorptionWindow::ranges() const {
    std::array<DateRange, 3> typed;
    for (int r = 0; r < 3; ++r) typed[size_t(r)] = {m_boxes[r * 2]->text(), m_boxes[r * 2 + 1]->text()};
    return typed;
}

bool MonthlyAbsorptionWindow::acceptChoices() {
    // An empty box gets its own message before the dates are checked, and the first one found
    // takes the focus.
    for (QLineEdit *box : m_boxes) {
        if (box->text().isEmpty()) {
            ui::showWarning(this, county_texts::kEnterDate);
            box->setFocus();
            return false;
        }
    }
    // The order of a range is tested last, because comparing its ends makes sense only when both
    // are dates.
    if (!ui::checkDateBoxes(m_boxes)) return false;
    for (int r = 0; r < 3; ++r)
        if (ui::refuseReversedRange(this, m_boxes[r * 2], m_boxes[r * 2 + 1])) return false;
    return true;
}

std::optional<ui::ReportPrint> MonthlyAbsorptionWindow::compute(const ui::ReportProgress &progress) {
    QString error, notice;
    const auto counties = MonthlyAbsorptionRules::run(context().perYear(), ranges(), progress, &error, &notice);
    if (!counties) {
        showDatabaseError(error);
        return std::nullopt;
    }
    if (!notice.isEmpty()) ui::showInformation(this, notice);
    return makePrint(countyTemplate(QStringLiteral("monthly_absorption")), MonthlyAbsorptionRules::printRows(*counties),
                     {});
}

} // namespace vartash::reports

#include "moc_monthly_absorption_window.cpp"
