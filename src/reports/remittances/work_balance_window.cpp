/*
 * Two report windows let the user choose what to print and turn the choice into a page. In both,
 * acceptChoices() judges the boxes, and compute() reads them again, gets its rows from
 * WorkBalanceRules and pairs them with a template and named values. compute() does not repeat the
 * checks, so it counts on acceptChoices() having passed. The boxes are reached by their place in a
 * list, so the order in which a constructor builds them matters to the other methods.
 */
#include "reports/remittances/work_balance_window.h"

#include "reports/remittances/period_inputs.h"
#include "reports/remittances/remittance_templates.h"
#include "reports/remittances/remittance_texts.h"
#include "reports/remittances/work_balance_rules.h"
#include "ui/date_edit.h"
#include "ui/date_range.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/code_box.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vartash::reports::remittances {

WorkBalanceWindow::WorkBalanceWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kWorkBalanceWindow, texts::kWorkBalanceCaption, std::move(context), parent),
      m_sort(new QComboBox) {
    // CustomizeWindowHint turns off the default title bar buttons and only the title is asked
    // back, so the bar offers no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto *inputs = new QWidget;
    auto *layout = new QVBoxLayout(inputs);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        buildLabelledBoxes({{QStringLiteral("Edit1"), texts::kFromDate}, {QStringLiteral("Edit2"), texts::kToDate}},
                           &m_dates, texts::kWorkBalancePrompt, BoxKind::Date));
    auto *sortRow = new QGridLayout;
    m_sort->setObjectName(QStringLiteral("ComboBox1"));
    m_sort->setEditable(true);
    m_sort->addItems(WorkBalanceRules::sortChoices());
    // Set after the items, because filling an empty combo box selects its first item and would
    // replace this text.
    m_sort->setEditText(texts::kSortByDate);
    sortRow->addWidget(new QLabel(texts::kSortChoice, inputs), 0, 0);
    sortRow->addWidget(m_sort, 0, 1);
    // Adding the row to the layout of inputs also gives m_sort its parent; until here it has none.
    layout->addLayout(sortRow);
    for (QLineEdit *box : m_dates) {
        box->installEventFilter(this);
        // Focus events come only later, so the unfocused colours are set once by hand.
        paintDateBox(box, false);
    }
    buildInputPanel(inputs, texts::kAccept, texts::kCancel);
}

void WorkBalanceWindow::paintDateBox(QLineEdit *box, bool focused) {
    box->setStyleSheet(focused ? QStringLiteral("QLineEdit { background: blue; color: yellow; }")
                               : QStringLiteral("QLineEdit { background: white; color: green; }"));
}

// Only recolours on the way through: the event still goes to the base class, whose answer decides
// whether the box receives it.
bool WorkBalanceWindow::eventFilter(QObject *watched, QEvent *event) {
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && m_dates.contains(box) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        paintDateBox(box, event->type() == QEvent::FocusIn);
    return ui::ReportWindow::eventFilter(watched, event);
}

void WorkBalanceWindow::showEvent(QShowEvent *event) {
    // Dates are emptied at each showing, while the sort text and m_lastOrder stay from the run
    // before.
    for (QLineEdit *box : m_dates) box->clear();
    ui::ReportWindow::showEvent(event);
    m_dates.first()->setFocus();
}

bool WorkBalanceWindow::acceptChoices() {
    if (m_dates.at(0)->text().isEmpty() || m_dates.at(1)->text().isEmpty()) {
        ui::showWarning(this, texts::kWorkBalanceEnterDate);
        m_dates.first()->setFocus();
        return false;
    }
    // The range is compared only once both dates have passed their own check.
    // refuseReversedRange() answers true for a refusal, hence the negation.
    return ui::checkDateBoxes(m_dates) && !ui::refuseReversedRange(this, m_dates.at(0), m_dates.at(1));
}

std::optional<ui::ReportPrint> WorkBalanceWindow::compute(const ui::ReportProgress &progress) {
    // Stored before the query, so a recognised order is kept even when the run fails. Until a text
    // has been recognised, m_lastOrder is passed on as the empty string it began as.
    if (const auto column = WorkBalanceRules::sortColumn(m_sort->currentText())) m_lastOrder = *column;
    // Read once, so the query and the printed t and t2 carry the same dates.
    const QString from = m_dates.at(0)->text(), to = m_dates.at(1)->text();
    QString error;
    progress(0, 1);
    const auto balance = WorkBalanceRules::compute(context().perYear(), from, to, m_lastOrder, &error);
    if (!balance) {
        showDatabaseError(error);
        return std::nullopt;
    }
    progress(1, 1);
    return makePrint(remittanceTemplate(QStringLiteral("work_balance")), balance->rows,
                     {{QStringLiteral("t"), from},
                      {QStringLiteral("t2"), to},
                      {QStringLiteral("t3"), QString::number(balance->fundedRemittances)}});
}

VatListWindow::VatListWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kVatListWindow, texts::kVatCaption, std::move(context), parent) {
    auto *inputs = new QWidget;
    auto *layout = new QVBoxLayout(inputs);
    layout->setContentsMargins(0, 0, 0, 0);
    QList<QLineEdit *> county;
    auto *countyRow = new QHBoxLayout;
    countyRow->addWidget(
        buildLabelledBoxes({{QStringLiteral("Edit2"), texts::kVatCounty}}, &county, texts::kVatPrompt));
    auto *pick = new QPushButton(QStringLiteral("F1"), inputs);
    pick->setObjectName(QStringLiteral("BitBtn1"));
    // Qt dialogs press an auto-default button on Enter, which in the county box has to lead to the
    // first date instead.
    pick->setAutoDefault(false);
    connect(pick, &QPushButton::clicked, this, &VatListWindow::pickCounty);
    countyRow->addWidget(pick, 0, Qt::AlignBottom);
    layout->addLayout(countyRow);
    QList<QLineEdit *> dates;
    layout->addWidget(
        buildLabelledBoxes({{QStringLiteral("Edit3"), texts::kVatFrom}, {QStringLiteral("Edit4"), texts::kVatTo}},
                           &dates, {}, BoxKind::Date));
    ui::readAsColumn(county.first(), QStringLiteral("zir_form_sabt_hazina"), QStringLiteral("giranda"));
    // Fixes the places used below: 0 is the county, 1 the start date, 2 the end date.
    m_boxes = county + dates;
    ui::moveFocusOnEnter(county.first(), dates.first());
    buildInputPanel(inputs, texts::kAccept, texts::kCancel);
    // F1 in the county box asks the county list, as its button does.
    auto *f1 = new QAction(this);
    f1->setShortcut(Qt::Key_F1);
    // With the default window-wide context, F1 would open the county list from the date boxes too.
    f1->setShortcutContext(Qt::WidgetShortcut);
    // A widget shortcut works through the widget that holds the action; being a child of the
    // window only settles who deletes it.
    county.first()->addAction(f1);
    connect(f1, &QAction::triggered, this, &VatListWindow::pickCounty);
}

void VatListWindow::pickCounty() {
    if (!context().registry) return;
    // The target lives on the stack, so the pointer handed over is good only until this method
    // returns.
    ui::WidgetPickTarget target(this);
    ui::askPickList(*context().registry, {.mode = QStringLiteral("TForm11.Button12"), .target = &target});
}

bool VatListWindow::acceptChoices() {
    // mid(1) leaves out the county, which is no date; its text goes to the query as typed, even
    // when empty.
    return ui::checkDateBoxes(m_boxes.mid(1)) && !ui::refuseReversedRange(this, m_boxes.at(1), m_boxes.at(2));
}

std::optional<ui::ReportPrint> VatListWindow::compute(const ui::ReportProgress &progress) {
    const QString county = m_boxes.at(0)->text(), from = m_boxes.at(1)->text(), to = m_boxes.at(2)->text();
    QString error;
    progress(0, 1);
    const auto rows = WorkBalanceRules::vatLines(context().perYear(), county, from, to, &error);
    // Only a missing result is a failure; one that holds no rows still goes on to makePrint().
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    progress(1, 1);
    return makePrint(remittanceTemplate(QStringLiteral("vat_list")), *rows,
                     {{QStringLiteral("county"), county}, {QStringLiteral("from"), from}, {QStringLiteral("to"), to}});
}

} // namespace vartash::reports::remittances

#include "moc_work_balance_window.cpp"
