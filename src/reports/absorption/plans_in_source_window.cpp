/*
 * Lets the user type or pick a source code and prints that source's plans under one of five
 * layouts. compute() first resolves the typed text to a known source, then runs the rules with the
 * found code and builds the print. chosenPrint() is the single reading of the layout options: the
 * rules use it to check the totals line, and chosenTemplate() maps it to the template name, so the
 * two agree as long as both go through it.
 */
#include "reports/absorption/plans_in_source_window.h"

#include "common/amount.h"
#include "reports/absorption/absorption_templates.h"
#include "reports/absorption/absorption_texts.h"
#include "reports/absorption/plan_rows.h"
#include "ui/message_box.h"
#include "ui/window_catalogue.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::reports {

namespace {

// The button type has to be named by the caller, since no argument reveals it. The parent decides
// which radio buttons exclude one another.
template <class Button> Button *option(QWidget *parent, QLayout *layout, const char *name, const QString &text) {
    auto *button = new Button(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

} // namespace

PlansInSourceWindow::PlansInSourceWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kPlansInSourceWindow, texts::kPlansInSourceCaption, std::move(context), parent) {
    auto *options = new QWidget;
    auto *layout = new QVBoxLayout(options);
    // Each row of options is its own exclusive group.
    auto *rowsBox = new QWidget(options);
    // Qt makes radio buttons exclusive per parent widget. With one shared parent, checking a
    // remainder option would uncheck the choice of rows.
    auto *rowsLayout = new QHBoxLayout(rowsBox);
    m_withCredit = option<QRadioButton>(rowsBox, rowsLayout, "RadioButton1", texts::kOnlyPlansWithCredit);
    m_allRows = option<QRadioButton>(rowsBox, rowsLayout, "RadioButton2", texts::kPlansRegardlessOfCredit);
    auto *remainderBox = new QWidget(options);
    auto *remainderLayout = new QHBoxLayout(remainderBox);
    m_ofReceived = option<QRadioButton>(remainderBox, remainderLayout, "RadioButton5", texts::kRemainderOfReceived);
    m_ofCredit = option<QRadioButton>(remainderBox, remainderLayout, "RadioButton3", texts::kRemainderOfCredit);
    m_ofAllocation = option<QRadioButton>(remainderBox, remainderLayout, "RadioButton4", texts::kRemainderOfAllocation);
    auto *layoutBox = new QWidget(options);
    auto *layoutLayout = new QHBoxLayout(layoutBox);
    // Check boxes are independent of each other, so the spreadsheet box can be ticked alone;
    // chosenPrint() then ignores it.
    m_treasury = option<QCheckBox>(layoutBox, layoutLayout, "CheckBox1", texts::kTreasuryLayout);
    m_spreadsheet = option<QCheckBox>(layoutBox, layoutLayout, "CheckBox2", texts::kSpreadsheetLayout);
    for (QWidget *box : {rowsBox, remainderBox, layoutBox}) layout->addWidget(box);
    // One button of each radio group starts checked, with-credit rows and the remainder of
    // received, so neither group is ever read empty at the start.
    m_withCredit->setChecked(true);
    m_ofReceived->setChecked(true);

    KeyPanel panel;
    panel.prompt = texts::kSourcePrompt;
    panel.label = texts::kSourceLabel;
    panel.pickList = ui::windowName(ui::WindowId::SourceList);
    panel.pickMode = QStringLiteral("TForm10.Button4");
    buildKeyPanel(panel, options);
}

// Showing the window starts with an empty code and title, so a title found for an earlier code
// does not linger beside a new one.
void PlansInSourceWindow::showEvent(QShowEvent *event) {
    keyBox()->clear();
    titleBox()->clear();
    ui::ReportWindow::showEvent(event);
}

void PlansInSourceWindow::mousePressEvent(QMouseEvent *event) {
    // A click on the bare background leaves the window, as users of this report are used to.
    if (childAt(event->position().toPoint()) == nullptr) {
        // Returns at once, so the base class does not handle a press that has already closed the
        // window. A press on a child that ignores it also arrives here, but childAt() finds that
        // child and the base class takes it.
        reject();
        return;
    }
    ui::ReportWindow::mousePressEvent(event);
}

PlansInSourceRules::Print PlansInSourceWindow::chosenPrint() const {
    using Print = PlansInSourceRules::Print;
    // The treasury box outranks the remainder buttons, and the spreadsheet box counts only
    // together with it. With spreadsheet and remainder of credit checked but treasury not, the
    // answer is OfCredit.
    if (m_treasury->isChecked()) return m_spreadsheet->isChecked() ? Print::Spreadsheet : Print::Treasury;
    if (m_ofCredit->isChecked()) return Print::OfCredit;
    if (m_ofAllocation->isChecked()) return Print::OfAllocation;
    return Print::OfReceived;
}

QString PlansInSourceWindow::chosenTemplate() const {
    using Print = PlansInSourceRules::Print;
    // The received layout leaves the switch and is returned below it, which also gives the
    // function a return value on every path.
    switch (chosenPrint()) {
    case Print::Spreadsheet:
        return QStringLiteral("plans_in_source_spreadsheet");
    case Print::Treasury:
        return QStringLiteral("plans_in_source_treasury");
    case Print::OfCredit:
        return QStringLiteral("plans_in_source_credit");
    case Print::OfAllocation:
        return QStringLiteral("plans_in_source_allocation");
    case Print::OfReceived:
        break;
    }
    return QStringLiteral("plans_in_source_received");
}

std::optional<ui::ReportPrint> PlansInSourceWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = context().perYear();
    const QString typed = keyBox()->text();
    QString error;
    const auto source = PlansInSourceRules::findSource(db, typed, &error);
    // findSource() returns nullopt both for an unknown code and for a database failure; only the
    // error text tells them apart.
    if (!source) {
        if (error.isEmpty())
            ui::showWarning(this, texts::kUnknownSource);
        else
            showDatabaseError(error);
        return std::nullopt;
    }
    // Set before the run, so the user sees which source was found even if the run is then refused.
    titleBox()->setText(source->title);
    // Passes the number that was found, not the typed text: "01" resolves to source 1, and the
    // rules select rows by the key they are given.
    const auto rows = PlansInSourceRules::run(db, plainAmount(source->code),
                                              m_allRows->isChecked() ? PlansInSourceRules::Rows::All
                                                                     : PlansInSourceRules::Rows::WithCredit,
                                              progress, &error, chosenPrint());
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // The heading takes the title stored with the first plan row in print order. With no rows to
    // take it from, the source list's own title is used.
    const QString sourceTitle = rows->isEmpty() ? source->title : rows->first().onvanManb;
    return makePrint(absorptionTemplate(chosenTemplate()), planRowsDataset(*rows),
                     {{QStringLiteral("source_title"), sourceTitle}});
}

} // namespace vartash::reports

#include "moc_plans_in_source_window.cpp"
