/*
 * Builds a form over the notes table, narrowed to a single project, and lets the user read, write
 * and delete that project's notes. The constructor binds the grid, the fields and the command
 * buttons to one cursor, m_notes. The opener's values then arrive in receiveOpenValues, which
 * points that cursor at the project, and afterOpen starts a new note when none is found. The first
 * showing puts such a new note into typing mode, and validate decides whether a save may go ahead.
 */
#include "expenses/browser/notes_window.h"

#include "db/condition.h"
#include "expenses/browser/expense_browser_window.h"
#include "expenses/expense_texts.h"
#include "ui/data_grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

// The base class receives context before it is moved from, and m_expenses is declared before
// m_notes, so it is already filled when m_notes asks it for the per-year database. Reordering
// those members would break this.
NotesWindow::NotesWindow(ExpensesContext context, QWidget *parent)
    : RecordForm(context, parent), m_expenses(std::move(context)),
      m_notes(new db::RecordCursor(m_expenses.perYear(), u"payam"_s, this)), m_note(new QPlainTextEdit(this)) {
    setObjectName(kNotesWindowName);
    setWindowTitle(texts::kNotesCaption);
    m_notes->setOrderBy({u"proje"_s});
    setRecordCursor(m_notes);
    // Notes carry no audit stamp of this window's writing.
    setAuditStampEnabled(false);
    setPleaseWaitOnSave(true);
    setDeleteNeedsCode(true);
    // Deleting asks for the insert right, the same one validate asks for before a save.
    setRightsRequest(Command::Delete, ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common});
    setDeleteQuestion(texts::kDeleteNoteQuestion);
    // An empty note is let go before the rights are asked (see validate).
    setRightsRequest(Command::Save, std::nullopt);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new ui::DataGrid(this);
    grid->setObjectName(u"DBGrid1"_s);
    grid->setRecordCursor(m_notes);
    grid->setReadOnly(true);
    grid->setColumns({{u"proje"_s, texts::kColProject}, {u"onvan_proje"_s, texts::kColProjectTitle}});
    addGrid(grid);
    layout->addWidget(grid);
    layout->addLayout(buildFields({
        {.objectName = u"DBEdit1"_s, .column = u"proje"_s, .label = texts::kColProject, .editable = false},
        {.objectName = u"DBEdit2"_s, .column = u"onvan_proje"_s, .label = texts::kColProjectTitle, .editable = false},
    }));
    m_note->setObjectName(u"DBMemo1"_s);
    bindField(m_note, u"payam"_s);
    layout->addWidget(m_note, 1);
    auto *buttons = new QHBoxLayout;
    const QList<std::tuple<Command, QString, QString>> commands{{Command::New, u"BitBtn1"_s, texts::kNotesNew},
                                                                {Command::Edit, u"BitBtn2"_s, texts::kNotesEdit},
                                                                {Command::Save, u"BitBtn3"_s, texts::kNotesSave},
                                                                {Command::Delete, u"BitBtn4"_s, texts::kNotesDelete},
                                                                {Command::Close, u"BitBtn5"_s, texts::kExitButton}};
    for (const auto &[command, name, caption] : commands) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        // Auto-default is switched off so that Enter pressed in a field of a dialog does not set
        // off one of these commands.
        button->setAutoDefault(false);
        attachButton(command, button);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

void NotesWindow::receiveOpenValues(const QVariantMap &values) {
    m_project = values.value(handover::kProject).toString();
    m_projectTitle = values.value(handover::kProjectTitle).toString();
    // The cursor is closed before its database and filter change, and the database is asked for
    // again so that the notes come from whatever perYear() returns at this opening.
    m_notes->close();
    m_notes->setDatabase(m_expenses.perYear());
    m_notes->setFilter(db::Condition::equals(u"proje"_s, m_project));
    // A new note takes the project's title from the project list.
    const QString listTitle = db::firstValue(m_expenses.perYear(), u"list_proje"_s, u"onvan_proje"_s,
                                             db::Condition::equals(u"cod_proje"_s, m_project))
                                  .value_or(QVariant())
                                  .toString();
    m_notes->setDefaultValues({{u"proje"_s, m_project}, {u"onvan_proje"_s, listTitle}});
}

void NotesWindow::afterOpen() {
    if (m_notes->first()) return;
    // No note yet: a new one with the project's number and title, which is written only when saved.
    m_notes->append();
    // This has to follow append, since it writes into the new row; the title handed over by the
    // opener replaces the default one there.
    m_notes->setValue(u"onvan_proje"_s, m_projectTitle);
}

bool NotesWindow::validate() {
    // An empty note is not saved, without a word; any other needs the insert right.
    if (m_note->toPlainText().isEmpty()) return false;
    // The constructor took the rights request off the Save command, so the question is put here,
    // after the empty check.
    return rightsAllow(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common});
}

void NotesWindow::showEvent(QShowEvent *event) {
    RecordForm::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored, and must not change the mode or move the focus.
    if (event->spontaneous()) return;
    if (m_note->toPlainText().isEmpty() && m_notes->state() == db::RecordCursor::State::Insert) {
        setMode(Mode::Edit);
        m_note->setFocus();
    }
}

} // namespace vartash::expenses

#include "moc_notes_window.cpp"
