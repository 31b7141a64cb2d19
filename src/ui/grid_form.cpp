/*
 * Joins a record cursor, an editable grid and optional boxes so that rows typed into one table are
 * stored through runSave(), whether the user saves or the cursor stores a row on a move. Keys
 * arrive as actions in run(), which asks the rights and then calls the window's handler or the
 * default work. The grid and the boxes do not call each other: both write into the cursor's row
 * and follow its signals. Two flags break the loops this could cause: m_saving turns away a save
 * inside a save, and m_showing stops a box from writing back what it was just shown.
 */
#include "ui/grid_form.h"

#include "ui/command_keys.h"
#include "common/amount.h"
#include "db/column_contents.h"
#include "ui/grid_editor.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace vartash::ui {

using db::RecordCursor;

GridForm::GridForm(WindowContext context, const QString &table, QWidget *parent)
    : QDialog(parent), m_context(std::move(context)), m_cursor(new RecordCursor(QSqlDatabase(), table, this)),
      m_grid(new GridEditor(this)) {
    // Close has no key of its own here because QDialog already turns Esc into reject(), which runs
    // the command.
    const QList<QPair<Command, QKeySequence>> keys{
        {Command::Save, QKeySequence(Qt::Key_F2)},   {Command::Refresh, QKeySequence(Qt::Key_F5)},
        {Command::Delete, QKeySequence(Qt::Key_F7)}, {Command::Search, QKeySequence(Qt::Key_F9)},
        {Command::Sort, QKeySequence(Qt::Key_F10)},  {Command::Close, QKeySequence()},
    };
    m_actions = addCommandKeys<Command>(this, keys, [this](Command command) { run(command); });
    // A command without an entry yields an empty optional from m_rights.value(), the same as one
    // set to nullopt.
    m_rights.insert(Command::Save, RightsRequest{Right::Insert, RightsVariant::Common});
    m_rights.insert(Command::Delete, RightsRequest{Right::Delete, RightsVariant::Common});

    // Every store of a typed row, also the ones the cursor makes when the user moves on, runs the save path.
    m_cursor->setSaveHandler([this](RecordCursor &) { return runSave(false) == SaveOutcome::Saved; });
    connect(m_cursor, &RecordCursor::errorOccurred, this,
            [this](const QString &message) { showWarning(this, message); });
    connect(m_cursor, &RecordCursor::stateChanged, this, [this] { announceMode(); });
    m_grid->setRecordCursor(m_cursor);
}

GridForm::~GridForm() {
    // The cursor is a child object and outlives this destructor's body, while the handler captures
    // the form and calls its virtual hooks. Clearing it keeps a late store from reaching a form
    // that is already half destroyed.
    m_cursor->setSaveHandler({});
}

// ---------------------------------------------------------------- modes

GridForm::Mode GridForm::mode() const {
    // Read-only wins over whatever state the cursor reports.
    if (isReadOnly()) return Mode::ReadOnly;
    switch (m_cursor->state()) {
    case RecordCursor::State::Insert:
        return Mode::Insert;
    case RecordCursor::State::Edit:
        return Mode::Edit;
    default:
        return Mode::Browse;
    }
}

bool GridForm::isReadOnly() const {
    return m_cursor->isReadOnly();
}

// Going read-only drops the row being typed instead of storing it: the open editor is closed
// first, then the pending row is cancelled, and only then is the cursor locked. A caller that
// wants the row kept must save before this.
void GridForm::setReadOnly(bool readOnly) {
    if (readOnly) {
        m_grid->commitCell();
        if (m_cursor->state() == RecordCursor::State::Insert || m_cursor->state() == RecordCursor::State::Edit)
            m_cursor->cancel();
    }
    m_cursor->setReadOnly(readOnly);
    announceMode();
}

// Emits only on a real change, so it may be called after any step that could alter the mode; a
// change from Insert to Insert stays silent.
void GridForm::announceMode() {
    const Mode now = mode();
    if (now == m_lastMode) return;
    m_lastMode = now;
    emit modeChanged(now);
}

// Options are applied on top of what an earlier opening left: controls are only locked, disabled
// or hidden here, never given back. The window's own hook runs last and so sees the final modes
// and controls.
void GridForm::applyOpenOptions(const OpenOptions &options) {
    const QVariantMap &values = options.values;
    // This locks the grid alone; boxes and commands can still write, unlike with setReadOnly(),
    // which locks the cursor.
    if (values.contains(openkeys::kGridReadOnly)) m_grid->setEditable(!values.value(openkeys::kGridReadOnly).toBool());
    // The guarded table follows the opener's rights test each time it says; other openings leave it as it was.
    if (values.contains(openkeys::kReadOnlyTable))
        setReadOnly(values.value(openkeys::kTableReadOnly).toBool());
    else if (options.readOnly)
        setReadOnly(true);
    // Stands after the opener's wish so that a guest stays read-only even when the opener has just
    // made the table writable.
    if (values.value(openkeys::kGuest).toBool() || m_context.guestSignedIn()) setReadOnly(true);
    // A line edit comes first because read-only still lets its text be selected and copied; other
    // widgets can only be disabled.
    for (const QString &name : values.value(openkeys::kReadOnlyControls).toStringList()) {
        if (auto *edit = findChild<QLineEdit *>(name))
            edit->setReadOnly(true);
        else if (auto *widget = findChild<QWidget *>(name))
            widget->setEnabled(false);
    }
    for (const QString &name : values.value(openkeys::kDisabledControls).toStringList()) {
        if (auto *widget = findChild<QWidget *>(name)) widget->setEnabled(false);
    }
    for (const QString &name : values.value(openkeys::kHiddenControls).toStringList()) {
        if (auto *widget = findChild<QWidget *>(name)) widget->hide();
    }
    receiveOpenValues(values);
}

// ---------------------------------------------------------------- commands

void GridForm::setCommandHandler(Command command, std::function<void()> handler) {
    m_handlers.insert(command, std::move(handler));
}

void GridForm::setCommandKey(Command command, const QKeySequence &key) {
    ui::setCommandKey(m_actions, command, key);
}

void GridForm::setCommandScope(Command command, QWidget *scope) {
    // The action has to leave the form as well: a shortcut with this context answers for each
    // widget the action is attached to, so the whole window would keep reacting.
    QAction *action = m_actions.value(command);
    removeAction(action);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    scope->addAction(action);
}

QAction *GridForm::commandAction(Command command, const QString &objectName, const QString &caption) {
    QAction *action = m_actions.value(command);
    action->setObjectName(objectName);
    action->setText(caption);
    return action;
}

void GridForm::setRightsRequest(Command command, std::optional<RightsRequest> request) {
    m_rights.insert(command, request);
}

bool GridForm::rightsAllow(const std::optional<RightsRequest> &request) {
    return rightsAllowWrite(m_context, request, this);
}

// Asks the session directly, so no notice is shown; use it to decide what to offer, and
// rightsAllow() before the write itself.
bool GridForm::rightsGranted(const RightsRequest &request) const {
    return allowsWrite(m_context.rights(request));
}

// True means that the command was let through and its work was called, not that the work
// succeeded: F2 on a row that is refused still gives true. Call save() where the outcome matters.
bool GridForm::run(Command command) {
    // Closing asks nothing; the save path asks the save's rights itself, for the cursor's own stores as well.
    const bool asksFirst = command != Command::Close && command != Command::Save;
    if (asksFirst && !rightsAllow(m_rights.value(command))) return false;
    // The handler is a copy, so it may replace itself through setCommandHandler() while it runs.
    if (auto handler = m_handlers.value(command)) {
        handler();
        return true;
    }
    runDefault(command);
    return true;
}

void GridForm::runDefault(Command command) {
    switch (command) {
    case Command::Save:
        save();
        return;
    case Command::Refresh:
        reread();
        return;
    case Command::Delete:
        if (!m_cursor->isOpen()) return;
        // The editor is closed first, so that no open cell is left to write into a row that is
        // gone.
        m_grid->commitCell();
        if (m_cursor->state() == RecordCursor::State::Insert)
            m_cursor->cancel(); // an unwritten row has nothing to delete
        else if (m_cursor->position() >= 0)
            m_cursor->remove();
        return;
    // There is no general search; the key does nothing until the window sets a handler.
    case Command::Search:
        return;
    case Command::Sort: {
        // The column is taken from the grid's current cell, so F10 sorts by where the user stands;
        // without a current cell nothing changes.
        const QString field = m_grid->currentField();
        if (field.isEmpty()) return;
        m_grid->commitCell();
        m_cursor->setOrderBy({field});
        if (m_cursor->isOpen()) reread();
        return;
    }
    case Command::Close:
        closeTable();
        return;
    }
}

void GridForm::closeTable() {
    // Closing drops the row being typed, as closing the table always did; the rows are read again at the next
    // opening.
    m_grid->commitCell();
    m_cursor->cancel();
    m_cursor->close();
    // Calls done() and not reject(): reject() runs the Close command, which would come back here
    // without end. A window's own Close handler must likewise end in closeTable().
    QDialog::done(QDialog::Rejected);
}

void GridForm::reject() {
    // Going through run() gives a window's Close handler its say for Esc and for the title bar's
    // close button, which QDialog also sends here.
    run(Command::Close);
}

// ---------------------------------------------------------------- the save path

SaveOutcome GridForm::save() {
    return runSave(true);
}

// Gives Saved when the row is written or nothing was pending, Refused when a check stops it before
// the transaction, and otherwise the outcome of the transaction. Code that moves the cursor relies
// on this, since the save handler lets a move go on only for Saved.
SaveOutcome GridForm::runSave(bool explicitSave) {
    if (m_saving || !m_cursor->isOpen() || isReadOnly()) return SaveOutcome::Refused;
    // A cell still being typed in belongs to the row that is saved. A text it refuses stops a save the user asked
    // for where it stands; a store on the way to another row goes on without it, as leaving the cell would.
    if (!m_grid->commitCell(explicitSave ? GridEditor::Refused::Kept : GridEditor::Refused::Dropped) && explicitSave)
        return SaveOutcome::Refused;
    // Read after commitCell(), because the text just taken from the open cell may be what makes
    // the row pending. With nothing pending, neither the rights nor validate() is asked.
    const bool pending =
        m_cursor->state() == RecordCursor::State::Insert || m_cursor->state() == RecordCursor::State::Edit;
    if (!pending) return SaveOutcome::Saved;
    if (!rightsAllow(m_rights.value(Command::Save)) || !validate()) return SaveOutcome::Refused;

    // Holds to the end of the function on every return, so a save() called from beforePost(), the
    // transaction hooks or afterSave() is refused.
    QScopedValueRollback saving(m_saving, true);
    beforePost();
    WideAmount tooWide = 0;
    // Null means that every total fitted. Otherwise the first figure its column cannot hold is
    // named by its title, or by its column when it has none, and nothing has been sent to the
    // database yet.
    if (const RowTotal *total = writeRowTotals(*m_cursor, m_rowTotals, &tooWide)) {
        showWarning(
            this, amountOutOfRangeText(total->title.isEmpty() ? total->column : total->title, windowTitle(), tooWide));
        return SaveOutcome::Refused;
    }
    if (m_stamp != Stamp::None && m_context.auditStamp) {
        AuditStamp stamp = m_context.auditStamp();
        // Only the date is replaced; the user and the time stay as the session gave them.
        if (m_stamp == Stamp::Gregorian) stamp.date = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        writeAuditStamp(*m_cursor, stamp);
    }
    // Taken after the computed columns, totals and stamp but before the code, so a restored row
    // keeps those values and loses the number taken in the failed transaction.
    const RecordCursor::Snapshot before = m_cursor->snapshot();
    QString error;
    // The steps stop at the first false. The code comes first so that the window's check and the
    // post both see the number the row will carry; extra rows follow only a row that was posted.
    const SaveOutcome outcome = writeInOneTransaction(
        m_cursor->database(),
        [this](const QSqlDatabase &db, QString *failure, bool *refused) {
            // The cursor shows the driver's message of a failed post itself.
            return takeNextCode(db, failure) && checkInTransaction(db, failure, refused) && m_cursor->post() &&
                   writeExtraRows(db, failure);
        },
        [this, &before] { m_cursor->restore(before); }, &error);
    if (outcome != SaveOutcome::Saved) {
        if (!error.isEmpty()) showWarning(this, error);
        return outcome;
    }
    // Forgotten only after success: following a failed save the number on screen must still count
    // as proposed, so that the next try reads a fresh one.
    m_proposedCode.reset();
    afterSave();
    emit saved();
    return SaveOutcome::Saved;
}

bool GridForm::checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) {
    Q_UNUSED(db);
    Q_UNUSED(error);
    Q_UNUSED(refused);
    return true;
}

bool GridForm::writeExtraRows(const QSqlDatabase &db, QString *error) {
    Q_UNUSED(db);
    Q_UNUSED(error);
    return true;
}

void GridForm::setNextCode(const QString &column, const QStringList &scopeColumns) {
    m_nextCodeColumn = column;
    m_nextCodeScope = scopeColumns;
}

// The number is read outside any save, so another workstation may take it meanwhile; it is a
// preview that takeNextCode() reads again. False without a message means that no code column is
// set or no new row is being typed.
bool GridForm::proposeNextCode() {
    if (m_nextCodeColumn.isEmpty() || m_cursor->state() != RecordCursor::State::Insert) return false;
    QString error;
    const std::optional<qint64> next =
        nextNumber(m_cursor->database(), *m_cursor, m_nextCodeColumn, m_nextCodeScope, &error);
    if (!next) {
        showWarning(this, error);
        return false;
    }
    m_proposedCode = next;
    // A positive width marks a text column, which gets the number as text, such as "12" and not
    // 12.
    const bool text = textColumnWidth(m_cursor->table(), m_nextCodeColumn) > 0;
    return m_cursor->setValue(m_nextCodeColumn, text ? QVariant(QString::number(*next)) : QVariant(*next));
}

bool GridForm::takeNextCode(const QSqlDatabase &db, QString *error) {
    if (m_nextCodeColumn.isEmpty() || m_cursor->state() != RecordCursor::State::Insert) return true;
    // A number the user typed himself stays; an empty one, or the one proposed, is taken as it is now.
    const QString current = m_cursor->text(m_nextCodeColumn).trimmed();
    // With 12 proposed, a row still showing 12 is numbered again and gets 13 if 12 was saved
    // elsewhere meanwhile, while a typed 40 stays. A 12 typed by hand cannot be told from the
    // proposal and is renumbered too.
    const bool proposed = m_proposedCode && current == QString::number(*m_proposedCode);
    if (!current.isEmpty() && !proposed) return true;
    return writeNextNumber(db, *m_cursor, m_nextCodeColumn, m_nextCodeScope, error);
}

// ---------------------------------------------------------------- shared steps

bool GridForm::reread() {
    if (!m_cursor->isOpen()) return false;
    m_grid->commitCell();
    // Row positions can shift when others add or delete rows, so the identity is noted before the
    // refresh. A new row has none and is not looked for, and a row deleted meanwhile does not make
    // the re-read fail.
    const QVariant keep = m_cursor->identity();
    if (!m_cursor->refresh()) return false;
    if (!keep.isNull()) m_cursor->locate(m_cursor->identityColumn(), keep);
    return true;
}

bool GridForm::stepToNextRow() {
    // A new row being typed counts as past the last one, so Enter there starts another. With three
    // rows, Enter on the second moves to the third, and Enter on the third appends. If the cursor
    // refuses the move, the user stays on his row.
    const bool pastLast = m_cursor->state() == RecordCursor::State::Insert || m_cursor->atLast();
    if (pastLast ? !m_cursor->append() : !m_cursor->next()) return false;
    const QVariant keep = m_cursor->state() == RecordCursor::State::Insert ? QVariant() : m_cursor->identity();
    if (!m_cursor->refresh()) return false;
    if (!keep.isNull()) return m_cursor->locate(m_cursor->identityColumn(), keep);
    // Re-reading drops the blank row appended above, so it is started again after the last row
    // read.
    m_cursor->last();
    return m_cursor->append();
}

QPushButton *GridForm::addButton(const QString &objectName, const QString &caption, std::function<void()> command,
                                 QWidget *parent) {
    auto *button = new QPushButton(caption, parent ? parent : this);
    button->setObjectName(objectName);
    // Enter belongs to the grid and the boxes, never to whichever button happens to be the default.
    button->setAutoDefault(false);
    if (command) connect(button, &QPushButton::clicked, this, std::move(command));
    return button;
}

// The layout is returned without a parent; the caller must add it to the window's own layout.
QHBoxLayout *GridForm::addRowCountLine(const QString &valueName) {
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(texts::kRowCountLabel, this));
    auto *value = new QLabel(QStringLiteral("0"), this);
    value->setObjectName(valueName);
    line->addWidget(value);
    line->addStretch();
    // The label is the context object of the connections below, so they end with it and the
    // captured pointer is not used after its death. The format groups thousands: 12345 shows as
    // 12,345.
    const auto count = [this, value] { value->setText(formatAmount(m_cursor->rowCount(), u"#,##0")); };
    QAbstractItemModel *rows = m_grid->model();
    connect(rows, &QAbstractItemModel::modelReset, value, count);
    connect(rows, &QAbstractItemModel::layoutChanged, value, count);
    connect(rows, &QAbstractItemModel::rowsInserted, value, count);
    connect(rows, &QAbstractItemModel::rowsRemoved, value, count);
    return line;
}

// ---------------------------------------------------------------- boxes beside the grid

RowBoxes *GridForm::addBoxes() {
    return new RowBoxes(m_cursor, this);
}

// One change of the row may raise several of these signals; showRow() can run repeatedly because
// it touches only boxes whose text differs.
RowBoxes::RowBoxes(RecordCursor *cursor, QObject *parent) : QObject(parent), m_cursor(cursor) {
    connect(cursor, &RecordCursor::currentChanged, this, &RowBoxes::showRow);
    connect(cursor, &RecordCursor::rowsReloaded, this, &RowBoxes::showRow);
    connect(cursor, &RecordCursor::posted, this, &RowBoxes::showRow);
    connect(cursor, &RecordCursor::stateChanged, this, &RowBoxes::showRow);
    connect(cursor, &RecordCursor::fieldChanged, this, &RowBoxes::showRow);
}

void RowBoxes::bind(QLineEdit *box, const QString &column) {
    m_bindings.append({box, column, {}});
    box->installEventFilter(this);
    // textEdited comes only from the user's typing, not from the setText() in showRow().
    connect(box, &QLineEdit::textEdited, this, [this, column](const QString &text) { write(column, text); });
    showRow();
}

void RowBoxes::bind(QComboBox *box, const QString &column) {
    m_bindings.append({box, column, {}});
    box->installEventFilter(this);
    // A combo box reports changes made by code as well, so here it is m_showing that keeps
    // showRow() from writing into the row.
    connect(box, &QComboBox::currentTextChanged, this, [this, column](const QString &text) { write(column, text); });
    showRow();
}

// Call it after bind(); a box that is not bound yet gets no check.
void RowBoxes::setEnterCheck(QWidget *box, std::function<bool()> check) {
    for (Binding &binding : m_bindings) {
        if (binding.box == box) binding.check = check;
    }
}

void RowBoxes::setEditable(QWidget *box, bool editable) {
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setReadOnly(!editable);
    else if (box)
        box->setEnabled(editable);
}

void RowBoxes::setAllEditable(bool editable) {
    for (const Binding &binding : std::as_const(m_bindings)) setEditable(binding.box, editable);
}

bool RowBoxes::isEditable(QWidget *box) const {
    if (auto *edit = qobject_cast<QLineEdit *>(box)) return !edit->isReadOnly();
    return box && box->isEnabled();
}

void RowBoxes::showRow() {
    if (m_showing) return;
    QScopedValueRollback showing(m_showing, true);
    // Without a current row the boxes are emptied, so they do not go on showing a row that was
    // left.
    const bool onRow =
        m_cursor->isOpen() && (m_cursor->position() >= 0 || m_cursor->state() == RecordCursor::State::Insert);
    for (const Binding &binding : std::as_const(m_bindings)) {
        const QString text = onRow ? m_cursor->text(binding.column) : QString();
        if (auto *edit = qobject_cast<QLineEdit *>(binding.box.data())) {
            // setText() would move the text cursor to the end and clear the undo history, so an
            // equal text is left alone.
            if (edit->text() != text) edit->setText(text);
        } else if (auto *combo = qobject_cast<QComboBox *>(binding.box.data())) {
            if (combo->currentText() != text) combo->setCurrentText(text);
        }
    }
}

void RowBoxes::write(const QString &column, const QString &text) {
    if (m_showing || !m_cursor->isOpen() ||
        (m_cursor->position() < 0 && m_cursor->state() != RecordCursor::State::Insert))
        return;
    // A code is held as it is stored from the first key on, so the window's own checks of the row see the code the
    // row will hold; a date is read when the row is written.
    const QString value = db::lookupText(m_cursor->table(), column, text);
    // Compared in stored form, so typing that comes to the same value does not touch the row.
    if (m_cursor->text(column) == value) return;
    QScopedValueRollback showing(m_showing, true); // the box already shows what it wrote
    // An emptied box writes a null, not an empty text.
    m_cursor->setValue(column, value.isEmpty() ? QVariant() : QVariant(value));
}

bool RowBoxes::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < m_bindings.size(); ++i) {
                if (m_bindings.at(i).box == watched) {
                    enter(i);
                    // Enter is consumed here, so it does not reach the dialog, where it could
                    // press a default button.
                    return true;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// With three boxes and the second hidden, Enter in the first goes to the third, and Enter in the
// third runs the walk's end. Only visibility counts, so a read-only box is still visited.
void RowBoxes::enter(int index) {
    // A copy, so that the check stays valid even if it changes the bindings while it runs.
    const Binding binding = m_bindings.at(index);
    if (binding.check && !binding.check()) return;
    for (int next = index + 1; next < m_bindings.size(); ++next) {
        QWidget *box = m_bindings.at(next).box;
        if (box && box->isVisible()) {
            box->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (m_walkEnd) m_walkEnd();
}

} // namespace vartash::ui

#include "moc_grid_form.cpp"
