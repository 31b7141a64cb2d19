/*
 * Turns three database runs into printouts, each behind its own window. In each window compute()
 * calls the matching run, stops with a message on its error, and otherwise hands the returned
 * rows, a template name and a column list to makePrint. The choices live in widgets that are read
 * only when compute() runs, so whatever fills them has to act before that. One window also queues
 * its own closing after a successful run, and another checks its typed dates before accepting
 * them.
 */
#include "contracts/handover_lists/handover_lists_windows.h"

#include "contracts/contract_lists.h"
#include "contracts/handover_lists/handover_lists_texts.h"
#include "ui/date_edit.h"
#include "ui/date_range.h"
#include "ui/message_box.h"
#include "ui/window_timer.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

// The order matters: 15/7 prints all ten columns, while 15/6 takes the first eight by position and
// so leaves out `t3` and `t_vazyat`. A column inserted before `t3` would push
// `onvan_vazeyat_proje` out of the 15/6 list.
const QStringList kPrintedColumns = {
    u"proje"_s,         u"barname"_s,          u"onvan_proje"_s,         u"garardad"_s, u"t_garardad"_s,
    u"onvan_sharkat"_s, u"onvan_shahrestan"_s, u"onvan_vazeyat_proje"_s, u"t3"_s,       u"t_vazyat"_s};

QRadioButton *choice(const QString &name, const QString &text, QWidget *parent) {
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The worker component the list windows hold; its end-of-work handler would start the computation, so the
// component never calls it.
void holdWorker(QObject *owner, std::function<void()> compute) {
    auto *worker = new ThreadWorker(owner);
    worker->setObjectName(u"ThreadWorker12"_s);
    worker->setSpeed(ThreadWorker::Priority::TimeCritical);
    // For 15/6 this handler would click the accept button, for 15/7 it would call run(); 15/11
    // holds no worker.
    worker->onEndExecute = std::move(compute);
}

// The returned function is never empty, even when the caller gave no progress, so the emptiness
// test has to sit inside it. The callback is captured by value and does not depend on the
// reference staying alive.
ContractProgress forward(const ui::ReportProgress &progress) {
    return [progress](qint64 done, qint64 total) {
        if (progress) progress(done, total);
    };
}

} // namespace

// ---------------------------------------------------------------- 15/6

UndeliveredListWindow::UndeliveredListWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kName, QString(), context, parent) {
    auto *inputs = new QGroupBox(texts::kChoiceQuestion);
    auto *layout = new QVBoxLayout(inputs);
    // Neither button starts checked, unlike in the works list, so compute() has to cope with no
    // choice at all.
    m_print = choice(u"RadioButton1"_s, texts::kChoicePrint, inputs);
    m_sheet = choice(u"RadioButton2"_s, texts::kChoiceSheet, inputs);
    layout->addWidget(m_print);
    layout->addWidget(m_sheet);
    buildInputPanel(inputs, texts::kAccept, texts::kCancel);
    holdWorker(this, [this] { acceptButton()->click(); });
}

std::optional<ui::ReportPrint> UndeliveredListWindow::compute(const ui::ReportProgress &progress) {
    const HandoverListRun run = runUndeliveredList(context().contracts(), context().perYear(), forward(progress));
    // An error returns before the closing is queued, so this path does not close the window.
    if (!run.ok()) {
        showDatabaseError(run.error);
        return std::nullopt;
    }
    // The window closes once the run is over, whatever was shown.
    ui::runLaterWhileShown(this, 0, [this] { reject(); });
    // Tested only after the run, so with no choice made the list's marker columns are already
    // written and the window still closes; only the printout is dropped.
    if (!m_print->isChecked() && !m_sheet->isChecked()) return std::nullopt;
    const QString name = m_print->isChecked() ? u"undelivered_list"_s : u"undelivered_list_sheet"_s;
    return makePrint(contractTemplate(name), contractDataset(run.rows, kPrintedColumns.mid(0, 8)), {});
}

// ---------------------------------------------------------------- 15/7

PrepaymentDebtWindow::PrepaymentDebtWindow(ui::WindowContext context, QWidget *parent)
    : ui::SelfRunningReport(kName, std::move(context), kStartDelayMs, ui::kSelfRunningCaption, parent),
      m_order(new QLineEdit(this)) {
    // This name is also the key under which applyOpenOptions looks up the requested order.
    m_order->setObjectName(u"Edit1"_s);
    m_order->hide();
    holdWorker(this, [this] { run(); });
}

// Without an `Edit1` entry the box keeps its text. With the value "2" the list comes out by
// company, provided the options arrive before compute() reads the box.
void PrepaymentDebtWindow::applyOpenOptions(const ui::OpenOptions &options) {
    const QVariantMap values = options.values.value(ui::openkeys::kValues).toMap();
    if (values.contains(m_order->objectName())) m_order->setText(values.value(m_order->objectName()).toString());
}

std::optional<ui::ReportPrint> PrepaymentDebtWindow::compute(const ui::ReportProgress &progress) {
    const HandoverListRun run = runPrepaymentDebtList(context().contracts(), context().perYear(),
                                                      debtOrderOf(m_order->text()), forward(progress));
    if (!run.ok()) {
        ui::showWarning(this, run.error);
        return std::nullopt;
    }
    return makePrint(contractTemplate(u"prepayment_debts"_s), contractDataset(run.rows, kPrintedColumns), {});
}

// ---------------------------------------------------------------- 15/11

WorksListWindow::WorksListWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kName, texts::kWorksCaption, context, parent) {
    auto *inputs = new QWidget;
    auto *grid = new QGridLayout(inputs);
    auto *kind = new QGroupBox(texts::kWorksChoiceLabel, inputs);
    auto *kindLayout = new QHBoxLayout(kind);
    m_normal = choice(u"RadioButton1"_s, texts::kWorksNormal, kind);
    m_sheet = choice(u"RadioButton2"_s, texts::kWorksSheet, kind);
    // With one button checked from the start, compute() needs to test only the spreadsheet button.
    m_normal->setChecked(true);
    kindLayout->addWidget(m_normal);
    kindLayout->addWidget(m_sheet);
    grid->addWidget(kind, 0, 0, 1, 4);
    m_from = new ui::PersianDateEdit(inputs);
    m_from->setObjectName(u"Edit1"_s);
    m_to = new ui::PersianDateEdit(inputs);
    m_to->setObjectName(u"Edit2"_s);
    grid->addWidget(new QLabel(texts::kWorksFrom, inputs), 1, 0);
    grid->addWidget(m_from, 1, 1);
    grid->addWidget(new QLabel(texts::kWorksTo, inputs), 1, 2);
    grid->addWidget(m_to, 1, 3);
    buildInputPanel(inputs, texts::kAccept, texts::kExit);
    // Enter leads from the first date to the second and then to the accept button, which is asked
    // for only after the panel has been built.
    ui::moveFocusOnEnter(m_from, m_to);
    ui::moveFocusOnEnter(m_to, acceptButton());
}

void WorksListWindow::showEvent(QShowEvent *event) {
    ui::ReportWindow::showEvent(event);
    // Set after the base class has handled the event, so that this focus is the one that stays.
    m_from->setFocus();
}

bool WorksListWindow::acceptChoices() {
    // The order check runs only once both boxes pass their own check; it returns true when it
    // refuses the range, hence the negation.
    return ui::checkDateBoxes({m_from, m_to}) && !ui::refuseReversedRange(this, m_from, m_to);
}

std::optional<ui::ReportPrint> WorksListWindow::compute(const ui::ReportProgress &progress) {
    // The typed dates are compared as text, as the contract rows store them.
    const HandoverListRun run =
        runWorksList(context().contracts(), context().perYear(), m_from->text(), m_to->text(), forward(progress));
    if (!run.ok()) {
        showDatabaseError(run.error);
        return std::nullopt;
    }
    const QStringList columns = {u"onvan_paymankar"_s, u"onvan_shahrestan"_s, u"onvan_proje"_s, u"garardad"_s,
                                 u"t_garardad"_s,      u"jam_kol_peyman"_s,   u"t_1"_s};
    const QString name = m_sheet->isChecked() ? u"works_list_sheet"_s : u"works_list"_s;
    // With 83/01/01 and 83/12/29 typed, the line reads as the from label, 83/01/01, a space, the
    // to label, 83/12/29.
    const QString range = texts::kRangeFrom + m_from->text() + u" "_s + texts::kRangeTo + m_to->text();
    return makePrint(contractTemplate(name), contractDataset(run.rows, columns), {{u"range"_s, range}});
}

} // namespace vartash::contracts

#include "moc_handover_lists_windows.cpp"
