/*
 * Builds and runs report dialogs: a panel takes the input, accept() checks it, startRun() calls
 * compute() for the data and a preview shows the result. One of three panels is built once after
 * construction: a date panel, a key panel with a pick button, or a caller's own inputs. The date
 * panel arms a single-shot timer before its run, while the others run straight from accept(). One
 * state field ties these steps together, and accepting, clearing, picking and closing are ignored
 * unless it is Idle. Free functions load the template and pack rows, organisation record and
 * parameters into what the preview needs.
 */
#include "ui/report_window.h"

#include "common/persian_date.h"
#include "db/condition.h"
#include "db/transaction.h"
#include "report/report_preview.h"
#include "ui/code_box.h"
#include "ui/date_edit.h"
#include "ui/date_range.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/report_window_texts.h"
#include "ui/window_registry.h"
#include "ui/window_timer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace vartash::ui {

namespace {

const QColor kDateBoxOn(0xff, 0xff, 0xff);
const QColor kDateBoxOff(0xc0, 0xc0, 0xc0);

// Base is the palette role behind the text of an entry field, so only the box's background changes
// and its text colour stays.
void paintBox(QLineEdit *box, const QColor &colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// Enter in the from box moves on to the to box instead of accepting.
class EnterMovesOn : public QObject {
public:
    EnterMovesOn(QWidget *next, QObject *parent) : QObject(parent), m_next(next) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_next->setFocus();
                // Returning true ends the key press here; passed on, it would reach the dialog and
                // press the default accept button.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned: the widget must outlive the box this filter is installed on.
    QWidget *m_next;
};

} // namespace

// The filter is a child of the from widget, so it is deleted with the widget it watches.
void moveFocusOnEnter(QWidget *from, QWidget *to) {
    from->installEventFilter(new EnterMovesOn(to, from));
}

// Makes a one-row dataset from the organisation record and the parameters. A parameter that
// matches a field shares its column, whatever the case: with a field "Name" and a parameter "name"
// there is one column, spelt "Name". Returns nullopt when the record can't be read.
std::optional<report::ReportDataset> organisationDataset(const QSqlDatabase &db, const QVariantMap &parameters,
                                                         QString *error) {
    const std::optional<QSqlRecord> record = db::organisationRecord(db, error);
    if (!record) return std::nullopt;
    QStringList columns;
    for (int i = 0; i < record->count(); ++i) columns << record->fieldName(i);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        if (!columns.contains(it.key(), Qt::CaseInsensitive)) columns << it.key();
    report::ReportDataset dataset(columns);
    QVariantMap row;
    for (int i = 0; i < record->count(); ++i) row.insert(record->fieldName(i), record->value(i));
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        const int at = dataset.columnIndex(it.key());
        // Written after the record's own values, so a parameter replaces the field of the same
        // name. The key is taken from the column list, which keeps the record's spelling.
        row.insert(columns.at(at), it.value());
    }
    dataset.addRow(row);
    return dataset;
}

report::ReportTemplate loadReportTemplate(const QString &resourcePath) {
    QString error;
    report::ReportTemplate loaded = report::ReportTemplate::load(resourcePath, &error);
    // qFatal ends the program, so callers get a valid template and need no check of their own.
    if (!loaded.isValid()) qFatal("report template %s: %s", qPrintable(resourcePath), qPrintable(error));
    return loaded;
}

// Leaves the window empty: a build method must follow, and just once, because each installs the
// window's top-level layout. The window flags give a title bar without asking for a close button.
ReportWindow::ReportWindow(const QString &windowName, const QString &caption, WindowContext context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_context(std::move(context)), m_startTimer(new WindowTimer(this)) {
    setObjectName(windowName);
    setWindowTitle(caption);
    setModal(false);
    m_startTimer->setObjectName(QStringLiteral("Timer1"));
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(kStartDelayMs);
    connect(m_startTimer, &QTimer::timeout, this, &ReportWindow::startRun);
}

ReportDates ReportWindow::dates() const {
    // The date widgets are created by the walk-all panel alone, so the other panels must leave
    // here before the pointers are used.
    if (!m_walkAll) return {};
    // The bounds in their stored form, whatever digits or year form they were typed in.
    return {m_dateBox->isChecked(), m_from->date(), m_to->date()};
}

QPushButton *ReportWindow::makeButton(const QString &name, const QString &text) {
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    // In a dialog a focused auto-default button takes over Enter. Turning that off keeps Enter on
    // the accept button, which the panels set as default.
    button->setAutoDefault(false);
    return button;
}

void ReportWindow::addGauge(QVBoxLayout *layout) {
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    // A range of 0 to 1 at value 0 reads as empty; Qt draws a range of 0 to 0 as a busy bar
    // instead.
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    m_gauge->setTextVisible(true);
    layout->addWidget(m_gauge);
}

// Everything the user can change goes inside m_inputs, so disabling that one widget locks the
// whole panel during a run.
void ReportWindow::buildWalkAllPanel(QWidget *choices, MissingBound missingBound) {
    m_walkAll = true;
    m_missingBound = missingBound;
    auto *layout = new QVBoxLayout(this);
    m_inputs = new QWidget(this);
    auto *inputs = new QVBoxLayout(m_inputs);
    inputs->setContentsMargins(0, 0, 0, 0);

    m_prompt = new QLabel(texts::kReportDatePrompt, m_inputs);
    m_prompt->setObjectName(QStringLiteral("Label1"));
    inputs->addWidget(m_prompt);

    auto *dateRow = new QHBoxLayout;
    m_dateBox = new QCheckBox(texts::kReportDateBox, m_inputs);
    m_dateBox->setObjectName(QStringLiteral("CheckBox1"));
    m_from = new PersianDateEdit(m_inputs);
    m_from->setObjectName(QStringLiteral("Edit7"));
    m_toLabel = new QLabel(texts::kReportDateTo, m_inputs);
    m_toLabel->setObjectName(QStringLiteral("Label4"));
    m_to = new PersianDateEdit(m_inputs);
    m_to->setObjectName(QStringLiteral("Edit8"));
    dateRow->addWidget(m_dateBox);
    dateRow->addWidget(m_from);
    dateRow->addWidget(m_toLabel);
    dateRow->addWidget(m_to);
    inputs->addLayout(dateRow);
    moveFocusOnEnter(m_from, m_to);
    connect(m_dateBox, &QCheckBox::toggled, this, &ReportWindow::tickDate);
    // A new check box is already unticked and sends no toggled signal, so the greyed start state
    // is set by hand, once both date boxes exist.
    tickDate(false);

    if (choices) {
        choices->setParent(m_inputs);
        inputs->addWidget(choices);
    }

    auto *buttons = new QHBoxLayout;
    m_acceptButton = makeButton(QStringLiteral("BitBtn3"), texts::kReportAccept);
    m_newButton = makeButton(QStringLiteral("BitBtn1"), texts::kReportNew);
    m_cancelButton = makeButton(QStringLiteral("BitBtn4"), texts::kReportCancel);
    m_acceptButton->setDefault(true);
    buttons->addWidget(m_acceptButton);
    buttons->addWidget(m_newButton);
    buttons->addWidget(m_cancelButton);
    inputs->addLayout(buttons);
    connect(m_acceptButton, &QPushButton::clicked, this, &ReportWindow::accept);
    connect(m_newButton, &QPushButton::clicked, this, &ReportWindow::newRun);
    connect(m_cancelButton, &QPushButton::clicked, this, &ReportWindow::reject);

    layout->addWidget(m_inputs);
    // The gauge sits outside m_inputs and so is not greyed while the inputs are disabled.
    addGauge(layout);
    // Taken last, when the size hint covers all the contents. The width is at least 420: a hint of
    // 380 by 200 gives 420 by 200.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

// The key box made here is what accept() tests for and showEvent() focuses. An empty pick list
// leaves the pick button and F1 without effect.
void ReportWindow::buildKeyPanel(const KeyPanel &panel, QWidget *options) {
    m_walkAll = false;
    m_requiresKey = panel.requiresKey;
    m_pickList = panel.pickList;
    m_pickMode = panel.pickMode;
    auto *layout = new QVBoxLayout(this);
    m_inputs = new QWidget(this);
    auto *inputs = new QVBoxLayout(m_inputs);
    inputs->setContentsMargins(0, 0, 0, 0);

    m_prompt = new QLabel(panel.prompt, m_inputs);
    m_prompt->setObjectName(QStringLiteral("Label1"));
    inputs->addWidget(m_prompt);

    auto *keyRow = new QHBoxLayout;
    auto *label = new QLabel(panel.label, m_inputs);
    label->setObjectName(QStringLiteral("Label2"));
    m_keyBox = new QLineEdit(m_inputs);
    m_keyBox->setObjectName(QStringLiteral("Edit1"));
    m_keyBox->setMaxLength(50);
    if (panel.keyIsCode) readCodeDigits(m_keyBox);
    QPushButton *pickButton = makeButton(QStringLiteral("BitBtn12"), texts::kReportPick);
    pickButton->setParent(m_inputs);
    m_titleBox = new QLineEdit(m_inputs);
    m_titleBox->setObjectName(panel.titleBoxName);
    m_titleBox->setReadOnly(!panel.titleEditable);
    m_titleBox->setMaxLength(150);
    keyRow->addWidget(label);
    keyRow->addWidget(m_keyBox);
    keyRow->addWidget(pickButton);
    // The stretch of 1 gives the title box the width left over in the row.
    keyRow->addWidget(m_titleBox, 1);
    inputs->addLayout(keyRow);
    connect(pickButton, &QPushButton::clicked, this, &ReportWindow::pick);
    // F1 is the pick button's key wherever the focus is in the panel.
    auto *f1 = new QAction(this);
    f1->setShortcut(Qt::Key_F1);
    addAction(f1);
    connect(f1, &QAction::triggered, this, &ReportWindow::pick);

    if (options) {
        options->setParent(m_inputs);
        inputs->addWidget(options);
    }

    auto *buttons = new QHBoxLayout;
    m_acceptButton = makeButton(QStringLiteral("BitBtn3"), texts::kReportKeyAccept);
    m_cancelButton = makeButton(QStringLiteral("BitBtn4"), texts::kReportKeyCancel);
    m_acceptButton->setDefault(true);
    buttons->addWidget(m_acceptButton);
    buttons->addWidget(m_cancelButton);
    inputs->addLayout(buttons);
    connect(m_acceptButton, &QPushButton::clicked, this, &ReportWindow::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &ReportWindow::reject);

    layout->addWidget(m_inputs);
    if (panel.gauge) addGauge(layout);
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

void ReportWindow::buildInputPanel(QWidget *inputs, const QString &acceptCaption, const QString &cancelCaption) {
    // Options not named here keep the defaults declared in InputPanel.
    buildInputPanel(inputs, InputPanel{.acceptCaption = acceptCaption, .cancelCaption = cancelCaption});
}

// Creates neither date boxes nor a key box, so accept() goes straight to acceptChoices() and then
// the run.
void ReportWindow::buildInputPanel(QWidget *inputs, const InputPanel &options) {
    m_walkAll = false;
    m_requiresKey = false;
    auto *layout = new QVBoxLayout(this);
    m_inputs = new QWidget(this);
    auto *panel = new QVBoxLayout(m_inputs);
    panel->setContentsMargins(0, 0, 0, 0);
    if (inputs) {
        inputs->setParent(m_inputs);
        panel->addWidget(inputs);
    }
    auto *buttons = new QHBoxLayout;
    m_acceptButton = makeButton(options.acceptName, options.acceptCaption);
    m_cancelButton = makeButton(options.cancelName, options.cancelCaption);
    m_acceptButton->setDefault(true);
    buttons->addWidget(m_acceptButton);
    buttons->addWidget(m_cancelButton);
    panel->addLayout(buttons);
    connect(m_acceptButton, &QPushButton::clicked, this, &ReportWindow::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &ReportWindow::reject);
    layout->addWidget(m_inputs);
    if (options.gauge) addGauge(layout);
    if (!options.resizable) setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

// Text in the boxes survives unticking, so dates typed earlier are there again when the box is
// ticked.
void ReportWindow::tickDate(bool ticked) {
    m_from->setEnabled(ticked);
    m_to->setEnabled(ticked);
    paintBox(m_from, ticked ? kDateBoxOn : kDateBoxOff);
    paintBox(m_to, ticked ? kDateBoxOn : kDateBoxOff);
    if (ticked) m_from->setFocus();
}

void ReportWindow::showEvent(QShowEvent *event) {
    // Set at each showing, as the layout may have been changed since the last one.
    keyboard::activate(keyboard::kPersianLayout);
    if (m_gauge) m_gauge->setValue(0);
    // Closed before its run started: the run was dropped with the window.
    if (m_state == State::Armed && !m_startTimer->isActive()) setState(State::Idle);
    if (!m_walkAll && m_keyBox) m_keyBox->setFocus();
    QDialog::showEvent(event);
}

// Checks run from the cheapest input rule to acceptChoices(), and each refusal leaves the state
// Idle so the user can correct and accept again.
void ReportWindow::accept() {
    if (m_state != State::Idle) return;
    if (m_walkAll) {
        if (refuseUnreadableDates()) return;
        const ReportDates typed = dates();
        // True when exactly one bound is filled; both empty or both filled give false.
        const bool oneMissing = typed.from.isEmpty() != typed.to.isEmpty();
        // With only the from date typed, Refuse and RefuseOne both stop here. With both boxes
        // empty, Refuse stops but RefuseOne lets the run go on.
        if (typed.ticked && !typed.inForce() &&
            (m_missingBound == MissingBound::Refuse || (m_missingBound == MissingBound::RefuseOne && oneMissing))) {
            // Afterwards the focus goes to the from box if that is empty, which includes both
            // being empty, otherwise to the to box.
            showWarning(this, texts::kReportDatePrompt);
            (typed.from.isEmpty() ? m_from : m_to)->setFocus();
            return;
        }
        if (typed.ticked && refuseReversedRange(this, typed.from, typed.to, m_from)) return;
        if (!acceptChoices()) return;
        // Leaving Idle before the timer starts makes a second accept during the delay return at
        // once, so one run is queued.
        setState(State::Armed);
        m_startTimer->start();
        return;
    }
    if (m_keyBox) {
        // startRun() remembers the focused widget, so focusing the key box here also brings the
        // focus back to it after the run. A required key left empty stops the run without a
        // message.
        m_keyBox->setFocus();
        if (m_requiresKey && m_keyBox->text().isEmpty()) return;
    }
    if (!acceptChoices()) return;
    startRun();
}

// Returns true when the run must stop. The from box is checked first, and the to box is not
// checked if that one is refused.
bool ReportWindow::refuseUnreadableDates() {
    // A ticked window's bounds are read before anything runs: a date the check refuses stops the run with its
    // message, the typed text kept for correcting.
    if (!m_dateBox->isChecked()) return false;
    for (PersianDateEdit *bound : {m_from, m_to})
        if (!bound->check()) return true;
    return false;
}

// Runs to the end on the calling thread, moving the state from Computing to Previewing, if there
// is a print, and back to Idle.
void ReportWindow::startRun() {
    setState(State::Computing);
    // Disabling the panel takes the focus away; the user finds it where it was after the run.
    const QPointer<QWidget> focused = focusWidget();
    setInputsEnabled(false);
    const ReportProgress progress = [this](qint64 done, qint64 total) {
        if (!m_gauge) return;
        // The total is held between 1 and INT_MAX: 0 would turn the bar into a busy indicator, and
        // 5000000000 would not fit an int, so it becomes 2147483647.
        m_gauge->setRange(0, int(std::clamp<qint64>(total, 1, INT_MAX)));
        m_gauge->setValue(int(std::clamp<qint64>(done, 0, INT_MAX)));
        // Paints at once, since compute() holds the thread and a queued update would wait until it
        // returns.
        m_gauge->repaint();
    };
    // An empty result means there is nothing to preview; the clean-up below still runs.
    std::optional<ReportPrint> print = compute(progress);
    if (print) {
        setState(State::Previewing);
        if (m_context.preview)
            m_context.preview(print->reportTemplate, print->data, dialogParent());
        else
            report::ReportPreview::preview(print->reportTemplate, print->data, dialogParent());
    }
    if (m_gauge) {
        m_gauge->setRange(0, 1);
        m_gauge->setValue(0);
    }
    // Must come before the focus is restored, because a disabled widget can't take it.
    setInputsEnabled(true);
    if (focused) focused->setFocus();
    setState(State::Idle);
}

void ReportWindow::untickDates() {
    // Changing the tick emits toggled, so tickDate() greys the boxes too. Panels without a date
    // box are left alone.
    if (m_dateBox) m_dateBox->setChecked(false);
}

// Only changes what is seen: a hidden box keeps its tick and text, and dates() still reads them.
void ReportWindow::setDateControlsVisible(bool visible) {
    for (QWidget *control : std::initializer_list<QWidget *>{m_dateBox, m_from, m_to, m_toLabel})
        if (control) control->setVisible(visible);
}

// Empties the dates but leaves the tick and the window's own choices as they are. It uses the date
// boxes unchecked, so it belongs to the walk-all panel.
void ReportWindow::newRun() {
    if (m_state != State::Idle) return;
    m_from->clear();
    m_to->clear();
    if (m_gauge) m_gauge->setValue(0);
    if (m_from->isEnabled()) m_from->setFocus();
}

void ReportWindow::reject() {
    // Keeps the window open while a run is armed, computing or previewing; Escape comes through
    // here as well.
    if (m_state != State::Idle) return;
    if (m_walkAll) {
        m_from->clear();
        m_to->clear();
    }
    QDialog::reject();
}

void ReportWindow::pick() {
    if (!m_pickList.isEmpty()) pickWhileIdle({.list = m_pickList, .mode = m_pickMode});
}

std::optional<PickChoice> ReportWindow::pickWhileIdle(PickRequest request) {
    // The state test is needed even though the panel is disabled during a run: the F1 action
    // belongs to the window, not to m_inputs, and still fires.
    if (m_state != State::Idle || !m_context.registry) return std::nullopt;
    // Lives on the stack for the length of the askPickList() call, and is used only when the
    // caller gave no target.
    WidgetPickTarget target(this);
    if (!request.target) request.target = &target;
    return askPickList(*m_context.registry, request);
}

// Returns nullopt, with the error filled by the database read, when the organisation record is
// missing. That is tried first, so no template is loaded for a print that can't be made.
std::optional<ReportPrint> makeReportPrint(const QSqlDatabase &db, const QString &templatePath,
                                           const report::ReportDataset &rows, const QVariantMap &parameters,
                                           QString *error) {
    const auto organisation = organisationDataset(db, parameters, error);
    if (!organisation) return std::nullopt;
    ReportPrint print{loadReportTemplate(templatePath), {}};
    // The rows take the name the template gives its master dataset, or "rows" when it names none.
    print.data.setDataset(print.reportTemplate.masterDataset.isEmpty() ? QStringLiteral("rows")
                                                                       : print.reportTemplate.masterDataset,
                          rows);
    print.data.setDataset(QStringLiteral("masolin"), *organisation);
    // The parameters are passed twice: as columns of the organisation row above and here as
    // parameters in their own right.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) print.data.setParameter(it.key(), it.value());
    return print;
}

// Reports a failure to the user itself, so compute() can return the empty result without showing a
// second message.
std::optional<ReportPrint> ReportWindow::makePrint(const QString &templatePath, const report::ReportDataset &rows,
                                                   const QVariantMap &parameters) {
    QString error;
    std::optional<ReportPrint> print = makeReportPrint(m_context.perYear(), templatePath, rows, parameters, &error);
    if (!print) showDatabaseError(error);
    return print;
}

void ReportWindow::showDatabaseError(const QString &message) {
    // A stopped run is not shown as done while its message is read.
    if (m_gauge) {
        m_gauge->setRange(0, 1);
        m_gauge->setValue(0);
    }
    showWarning(dialogParent(), db::reportFailureText(message));
}

QWidget *ReportWindow::dialogParent() {
    // A window run by a command without being shown puts its preview and messages over the window the user is in.
    return isVisible() ? this : QApplication::activeWindow();
}

// A walk-all run goes Idle, Armed, Computing, Previewing, Idle. The other panels skip Armed, and a
// run without a print skips Previewing.
void ReportWindow::setState(State state) {
    m_state = state;
}

void ReportWindow::setInputsEnabled(bool enabled) {
    if (m_inputs) m_inputs->setEnabled(enabled);
}

} // namespace vartash::ui

#include "moc_report_window.cpp"
