/*
 * Base of the dialogs that ask for a few values and then print. The add methods fill a grid from
 * the top down, with m_row as the next free row, and m_fields records the boxes in the order Enter
 * walks through them. Boxes and a second run button have to be added before addButtons, which lays
 * out the button row and wires the Enter chain from what exists at that moment. Clicking the run
 * button, or Enter in the last box where so chosen, goes through print(), which checks the dates
 * before runPrint().
 */
#include "ui/print_window.h"

#include "report/report_preview.h"
#include "ui/date_edit.h"
#include "ui/message_box.h"
#include "ui/report_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::ui {

// The data is taken by value, so the organisation dataset joins a copy and the caller's own stays
// as it was. A non-empty hook takes the place of the preview and receives the same three
// arguments.
bool previewWithOrganisation(const QSqlDatabase &perYear, const QVariantMap &organisationValues,
                             report::ReportData data, const QString &templatePath, const PreviewHook &hook,
                             QWidget *parent) {
    QString error;
    const auto organisation = organisationDataset(perYear, organisationValues, &error);
    if (!organisation) {
        showWarning(parent, error);
        return false;
    }
    data.setDataset(u"masolin"_s, *organisation);
    const report::ReportTemplate reportTemplate = loadReportTemplate(templatePath);
    if (hook)
        hook(reportTemplate, data, parent);
    else
        report::ReportPreview::preview(reportTemplate, data, parent);
    return true;
}

// CustomizeWindowHint with only the title hint leaves out the system menu and close button, so the
// dialog is left through its own buttons or Esc. The grid, built on `this`, becomes the dialog's
// layout.
PrintWindow::PrintWindow(WindowId id, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_grid(new QGridLayout(this)) {
    const WindowRow &row = windowRow(id);
    setObjectName(row.objectName);
    setWindowTitle(row.title);
}

void PrintWindow::addPrompt(const QString &text) {
    // A column span of -1 reaches the right edge of the grid, also when later fields widen it.
    m_grid->addWidget(new QLabel(text, this), m_row++, 0, 1, -1);
}

void PrintWindow::print() {
    // A refused date box ends the run here, before anything is read or printed.
    if (!checkDateBoxes(m_fields)) return;
    runPrint();
}

QLineEdit *PrintWindow::makeField(const QString &objectName, FieldKind kind) {
    QLineEdit *field = kind == FieldKind::Date ? new PersianDateEdit(this) : new QLineEdit(this);
    field->setObjectName(objectName);
    return field;
}

QLineEdit *PrintWindow::addField(const QString &label, const QString &objectName, FieldKind kind) {
    QLineEdit *field = makeField(objectName, kind);
    m_grid->addWidget(new QLabel(label, this), m_row, 0);
    m_grid->addWidget(field, m_row, 1);
    ++m_row;
    m_fields.append(field);
    return field;
}

QLineEdit *PrintWindow::addFieldBeside(const QString &label, const QString &objectName, FieldKind kind) {
    QLineEdit *field = makeField(objectName, kind);
    // Goes on the row filled last, so at least one field or prompt has to come before it.
    const int row = m_row - 1;
    // columnCount() is that of the whole grid, not of this row. After one addField it is 2, so the
    // label goes to column 2, the field to 3, and m_columns becomes at least 4. A further call,
    // even on another row, starts at column 4.
    const int column = m_grid->columnCount();
    m_grid->addWidget(new QLabel(label, this), row, column);
    m_grid->addWidget(field, row, column + 1);
    m_columns = qMax(m_columns, column + 2);
    m_fields.append(field);
    return field;
}

QVBoxLayout *PrintWindow::addPanel() {
    auto *panel = new QVBoxLayout;
    // The panel's row takes the spare height when the dialog grows, and the rows of fields keep
    // theirs. addLayout gives the grid ownership of the panel.
    m_grid->setRowStretch(m_row, 1);
    m_grid->addLayout(panel, m_row++, 0, 1, -1);
    return panel;
}

// Only creates the button; addButtons puts it in the row, ahead of the run button. Its click is
// left for the caller to connect.
QPushButton *PrintWindow::addSecondRun(const Button &button) {
    m_secondRun = new QPushButton(button.caption, this);
    m_secondRun->setObjectName(button.objectName);
    m_secondRun->setAutoDefault(false);
    return m_secondRun;
}

void PrintWindow::addButtons(const Button &run, const Button &close, CloseAs closeAs, LastEnter lastEnter) {
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setValue(0);
    // m_columns is read now, so a field placed beside another after this call would not widen the
    // bar or the button row.
    m_grid->addWidget(m_progress, m_row++, 0, 1, m_columns);
    auto *runButton = new QPushButton(run.caption, this);
    runButton->setObjectName(run.objectName);
    // Push buttons in a QDialog are auto-default, and Enter in a line edit would click one of
    // them. Turning that off on every button leaves Enter to the chain below.
    runButton->setAutoDefault(false);
    auto *closeButton = new QPushButton(close.caption, this);
    closeButton->setObjectName(close.objectName);
    closeButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    if (m_secondRun) buttons->addWidget(m_secondRun);
    buttons->addWidget(runButton);
    buttons->addWidget(closeButton);
    m_grid->addLayout(buttons, m_row++, 0, 1, m_columns);
    // Enter in a date box goes on only once the box holds a date; the box keeps a refused text and the focus.
    const auto onEnter = [this](QLineEdit *field, auto &&then) {
        if (auto *date = qobject_cast<PersianDateEdit *>(field))
            connect(date, &PersianDateEdit::dateConfirmed, this, then);
        else
            connect(field, &QLineEdit::returnPressed, this, then);
    };
    // Stops one short of the end: with three fields it links 0 to 1 and 1 to 2, and the last is
    // wired separately below. An empty list fails the test at once, as does a single field.
    for (qsizetype i = 0; i + 1 < m_fields.size(); ++i) {
        QLineEdit *next = m_fields.at(i + 1);
        onEnter(m_fields.at(i), [next] { next->setFocus(); });
    }
    if (!m_fields.isEmpty()) {
        // Calls the same print() as the run button, so the date check applies on this path too.
        if (lastEnter == LastEnter::Runs)
            onEnter(m_fields.constLast(), [this] { print(); });
        else
            onEnter(m_fields.constLast(), [runButton] { runButton->setFocus(); });
    }
    connect(runButton, &QPushButton::clicked, this, &PrintWindow::print);
    // The close button can end the dialog as accepted, so for such a window the result of exec()
    // does not tell whether anything was printed.
    connect(closeButton, &QPushButton::clicked, this, closeAs == CloseAs::Accept ? &QDialog::accept : &QDialog::reject);
}

bool PrintWindow::previewWithOrganisation(const QSqlDatabase &perYear, const QVariantMap &organisationValues,
                                          report::ReportData data, const QString &templatePath) {
    // The ui:: prefix is needed: inside the class the plain name finds this member and hides the
    // free function.
    return ui::previewWithOrganisation(perYear, organisationValues, std::move(data), templatePath, previewReport, this);
}

void PrintWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; it
    // must not reset the progress or move the focus from the box the user was in. Each show by the
    // program starts afresh at the first field.
    if (event->spontaneous()) return;
    if (m_progress) m_progress->setValue(0);
    if (!m_fields.isEmpty()) m_fields.constFirst()->setFocus();
}

} // namespace vartash::ui

#include "moc_print_window.cpp"
