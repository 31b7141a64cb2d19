/*
 * Keeps a window's boxes and the current row of a record cursor in step and takes the stores of
 * that row through one save path. Row values reach the boxes through loadField and typed text goes
 * back through writeField, with m_loading marking the form's own changes so that neither direction
 * answers the other. Keys, buttons and menu items meet in run(), which asks isAvailable and then
 * calls the window's handler or the built-in step. A save runs the box checks, the window's
 * preparations and the totals, then writes main row and details in one transaction, with snapshots
 * to go back to. The cursor should be set before fields are built or bound, because date boxes and
 * width guards are chosen from its table at that moment.
 */
#include "ui/record_form.h"

#include "common/amount.h"
#include "db/column_contents.h"
#include "db/condition.h"
#include "db/number_columns.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "ui/amount_edit.h"
#include "ui/box_caption.h"
#include "ui/code_box.h"
#include "ui/command_keys.h"
#include "ui/data_grid.h"
#include "ui/confirmation_prompt.h"
#include "ui/date_edit.h"
#include "ui/keyboard_layout.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/save_transaction.h"
#include "ui/width_guard.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QTableView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>

namespace vartash::ui {

using db::RecordCursor;

namespace {
// The text a figure is read from when a running total adds up its sources. A widget of another
// kind, such as a check box, and a null pointer both give an empty text.
QString sourceText(const QWidget *widget) {
    if (auto *edit = qobject_cast<const QLineEdit *>(widget)) return edit->text();
    if (auto *label = qobject_cast<const QLabel *>(widget)) return label->text();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget)) return plain->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(widget)) return combo->currentText();
    return QString();
}

// A line edit that is neither the kit's amount box nor its date box: what it holds is read by its column's contents.
QLineEdit *plainLineEdit(QWidget *widget) {
    auto *edit = qobject_cast<QLineEdit *>(widget);
    // Both kit boxes pass the QLineEdit cast as well, so they have to be ruled out one by one. A
    // null widget gives null, which lets callers hand in a binding whose editor is gone.
    if (!edit || qobject_cast<AmountEdit *>(edit) || qobject_cast<PersianDateEdit *>(edit)) return nullptr;
    return edit;
}

// The keypad's Enter arrives with the keypad modifier set, so that one is masked out. Enter with
// Shift, Ctrl or Alt does not count and stays with the widget.
bool isEnterKey(const QKeyEvent *event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Same stored value: nulls and empty texts count alike, other values by their text.
bool sameValue(const QVariant &a, const QVariant &b) {
    const bool aEmpty = a.isNull() || a.toString().isEmpty();
    const bool bEmpty = b.isNull() || b.toString().isEmpty();
    // With one side empty the two are the same only if the other is empty too: null against "" is
    // the same, null against "0" is not. Below this, the number 5 and the text "5" are the same,
    // while "05" and "5" differ.
    if (aEmpty || bEmpty) return aEmpty == bEmpty;
    return a.toString() == b.toString();
}
} // namespace

// Next and Previous start without a key but still take part in the command table, so setCommandKey
// can give them one later.
RecordForm::RecordForm(WindowContext context, QWidget *parent) : QDialog(parent), m_context(std::move(context)) {
    const QList<QPair<Command, QKeySequence>> defaults{
        {Command::Edit, QKeySequence(Qt::Key_F6)},
        {Command::Save, QKeySequence(Qt::Key_F2)},
        {Command::New, QKeySequence(Qt::Key_F5)},
        {Command::Delete, QKeySequence(Qt::Key_F7)},
        {Command::Search, QKeySequence(Qt::Key_F9)},
        {Command::Close, QKeySequence(Qt::Key_Escape)},
        {Command::Next, QKeySequence()},
        {Command::Previous, QKeySequence()},
    };
    m_actions = addCommandKeys<Command>(this, defaults, [this](Command command) { run(command); });
    // Editing, starting and saving a row ask for the insert right alike. Commands without an entry
    // here have an empty request, and setRightsRequest replaces an entry for one window.
    m_rights.insert(Command::Edit, RightsRequest{Right::Insert, RightsVariant::Common});
    m_rights.insert(Command::New, RightsRequest{Right::Insert, RightsVariant::Common});
    m_rights.insert(Command::Save, RightsRequest{Right::Insert, RightsVariant::Common});
    m_rights.insert(Command::Delete, RightsRequest{Right::Delete, RightsVariant::Common});
}

// The cursors can outlive the window, and the handlers installed on them capture this. The main
// cursor gets back the handler it came with; a detail is left with an empty one.
RecordForm::~RecordForm() {
    if (m_cursor) m_cursor->setSaveHandler(m_cursorsOwnSaveHandler);
    for (const QPointer<RecordCursor> &detail : std::as_const(m_details)) {
        if (detail) detail->setSaveHandler({});
    }
    // Qt would cut these connections only in the QObject destructor, after this class's members
    // are gone. Cutting them here keeps a late cursor signal from running a lambda over destroyed
    // members.
    for (const auto &connection : std::as_const(m_cursorConnections)) disconnect(connection);
}

// ---------------------------------------------------------------- data

void RecordForm::setRecordCursor(RecordCursor *cursor, bool closeOnExit) {
    // Taking a new cursor first undoes the hold on the former one, so setting cursors one after
    // another leaves no stray connection or handler. A null cursor is accepted and leaves the
    // boxes empty.
    for (const auto &connection : std::as_const(m_cursorConnections)) disconnect(connection);
    m_cursorConnections.clear();
    // This has to happen before m_cursor is overwritten, while the former cursor can still be
    // reached.
    if (m_cursor) m_cursor->setSaveHandler(m_cursorsOwnSaveHandler);
    m_cursorsOwnSaveHandler = {};
    m_cursor = cursor;
    m_closeCursorOnExit = closeOnExit;
    if (m_cursor) {
        // Remembered before this window's handler goes in; read afterwards, it would be the
        // window's own and the cursor could never be given its first one back.
        m_cursorsOwnSaveHandler = m_cursor->saveHandler();
        // Stores the cursor makes on its own (moving, appending, re-reading) run this window's save path.
        m_cursor->setSaveHandler([this](RecordCursor &) { return savePath(false); });
        // setReadOnly may have been called before there was a cursor, so the state is handed on
        // here.
        m_cursor->setReadOnly(m_readOnly);
        connectCursor();
    }
    // How a box reads its text depends on the cursor's table, so the readers are set before the
    // first row is shown.
    applyContentReaders();
    loadFields();
    updateCommandStates();
}

// The connections are collected so that a change of cursor or the end of the window can cut
// exactly these.
void RecordForm::connectCursor() {
    RecordCursor *cursor = m_cursor;
    m_cursorConnections << connect(cursor, &RecordCursor::currentChanged, this, [this] {
        loadFields();
        updateCommandStates();
    });
    m_cursorConnections << connect(cursor, &RecordCursor::rowsReloaded, this, [this] {
        loadFields();
        updateCommandStates();
    });
    // A change of state alters no value, so the commands are refreshed and the boxes are left
    // alone.
    m_cursorConnections << connect(cursor, &RecordCursor::stateChanged, this, [this] { updateCommandStates(); });
    m_cursorConnections << connect(cursor, &RecordCursor::fieldChanged, this,
                                   [this](const QString &field, const QVariant &) {
                                       // A rule may read any value of the row, so a changed field
                                       // asks them again. Without rules the commands depend on
                                       // nothing a field holds.
                                       if (!m_stateRules.isEmpty()) updateCommandStates();
                                       // This stands before the m_loading test on purpose:
                                       // writeField stores a typed value with m_loading set, and
                                       // the totals built from that column must follow it all the
                                       // same.
                                       if (isRowTotalPart(m_rowTotals, field)) followRowTotals();
                                       if (m_loading) return;
                                       for (const Binding &binding : std::as_const(m_bindings)) {
                                           // A value set from elsewhere, for instance by a
                                           // window's own code, is shown only if the box does not
                                           // already say the same. Setting an equal text again
                                           // would move the caret of a box being typed in.
                                           if (binding.column == field && binding.editor &&
                                               !sameValue(editorValue(binding), m_cursor->value(field)))
                                               loadField(binding);
                                       }
                                   });
    m_cursorConnections << connect(cursor, &RecordCursor::pendingDropped, this, [this](const QString &) {
        // dropPending sets this flag around its own cancel, since there the user has already
        // decided or is told by the caller.
        if (m_droppingOnPurpose) return;
        loadFields();
        showInformation(this, texts::kPendingEditDropped);
    });
    m_cursorConnections << connect(cursor, &RecordCursor::errorOccurred, this,
                                   [this](const QString &message) { showWarning(this, message); });
}

// Bindings are appended, never replaced: one column may have several boxes, and fieldFor then
// answers with the first. The box shows the current row at once, or nothing when there is no row.
void RecordForm::bindField(QWidget *editor, const QString &column, const FieldOptions &options) {
    if (!editor || editor == m_writingEditor) return;
    // The title is recorded first because the kit boxes below take it for their messages. They get
    // one only if it was given, not the caption or column name fieldTitle would fall back to.
    if (!options.title.isEmpty()) m_titles.insert(column, options.title);
    m_bindings.append(Binding{editor, column, options});
    if (auto *amount = qobject_cast<AmountEdit *>(editor); amount && m_titles.contains(column))
        amount->setFieldTitle(fieldTitle(column));
    if (auto *date = qobject_cast<PersianDateEdit *>(editor); date && m_titles.contains(column))
        date->setFieldTitle(fieldTitle(column));
    watchEditor(editor);
    editor->installEventFilter(this);
    applyContentReaders();
    loadField(m_bindings.constLast());
    applyColumnLimits();
    applyFieldStates();
}

// Without a cursor there is no table to ask, so the column counts as free text and neither the
// date rule nor the code rule applies to it.
db::ColumnContents RecordForm::contentsOf(const QString &column) const {
    return m_cursor ? db::columnContents(m_cursor->table(), column) : db::ColumnContents::Free;
}

void RecordForm::applyContentReaders() {
    // Whatever box a window bound to a code column reads the code as it is stored; a date column's plain box is read
    // and refused by the date rule in editorValue and runFieldCheck.
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (QLineEdit *edit = plainLineEdit(binding.editor);
            edit && contentsOf(binding.column) == db::ColumnContents::Code)
            readCodeDigits(edit);
    }
}

// The text the table holds for the current row, not the pending one. The checks compare a box with
// it to let an untouched older value through. A row still being inserted has none, so there only
// an empty box matches.
QString RecordForm::heldText(const QString &column) const {
    if (!m_cursor || !m_cursor->isOpen() || m_cursor->position() < 0 ||
        m_cursor->state() == RecordCursor::State::Insert)
        return QString();
    const QVariant held = m_cursor->valueAt(m_cursor->position(), column);
    return held.isNull() ? QString() : held.toString();
}

// Date columns give None as well as code columns, since only a free column can be one of numbers.
// editorValue and runFieldCheck both ask here, so a column is read and refused by the same rule.
db::NumberKind RecordForm::typedNumberKind(const QString &column) const {
    // A code is read as a code, whatever column holds it.
    if (!m_cursor || contentsOf(column) != db::ColumnContents::Free) return db::NumberKind::None;
    return db::numberKind(m_cursor->table(), column);
}

bool RecordForm::checkTypedNumber(QLineEdit *edit, const QString &column) {
    const QString text = edit->text();
    // An untouched figure passes without being read. A row that already holds an unusual text can
    // therefore still be saved after a change to another box; once the text is altered, it has to
    // read as a number.
    if (text == heldText(column)) return true;
    QString why;
    if (db::readTypedNumberAs(typedNumberKind(column), text, &why)) return true;
    // The typed text stays, so the user corrects it.
    showWarning(this, texts::kAmountRefusedInField.arg(fieldTitle(column), text, why));
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool RecordForm::checkTypedDate(QLineEdit *edit, const QString &column) {
    const QString text = edit->text();
    // A blank date is no error here; whether the column needs one is decided by
    // checkRequiredFields.
    if (text.trimmed().isEmpty()) return true;
    // A date kept from an older row in another shape stays as it stands until the user changes it.
    if (text == heldText(column)) return true;
    const db::TypedValue typed = db::readTyped(contentsOf(column), text);
    if (typed.ok()) {
        // An accepted date is shown as it will be stored, for example "1402/05/10" becomes
        // "02/05/10" for an eight-letter column. Setting the text runs onEditorChanged, so the row
        // goes along with the box.
        if (text != typed.stored) edit->setText(typed.stored);
        return true;
    }
    // The typed text stays, so the user corrects it.
    showInformation(this, db::dateRefusalText(fieldTitle(column), text, typed.check));
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

// Runs over the whole list after a binding is added, and hasWidthGuard keeps a box from getting a
// second guard. Without a cursor no width is known and nothing is installed until a later
// bindField.
void RecordForm::applyColumnLimits() {
    if (!m_cursor) return;
    for (const Binding &binding : std::as_const(m_bindings)) {
        auto *edit = qobject_cast<QLineEdit *>(binding.editor.data());
        if (!edit || qobject_cast<AmountEdit *>(edit) || qobject_cast<PersianDateEdit *>(edit)) continue;
        // A date is stored in its column's form whatever form it was typed in ("1402/05/10" in an eight-letter
        // column is "02/05/10"): its box takes the longer forms too.
        if (db::isDate(contentsOf(binding.column))) continue;
        // A width of 0 or less means the column sets no limit, here as in checkColumnWidths.
        const int width = textColumnWidth(m_cursor->table(), binding.column);
        if (width <= 0 || hasWidthGuard(edit)) continue;
        // Typing past the column's width is stopped and said once per typing; a longer paste is refused whole and
        // said each time, never cut to what fits.
        const QString column = binding.column;
        guardWidth(edit, width, [this, edit, column, width](WidthRefusal refusal) {
            if (refusal == WidthRefusal::Typed &&
                (edit->property("vartashToldTooLong").toBool() || edit->text().size() < width))
                return;
            // Take a width of 20: the first key refused at 20 letters warns and sets the flag,
            // further keys are refused silently, and going back to 19 letters clears it so that
            // the next overflow warns again. A refused paste clears the flag and warns regardless
            // of it.
            edit->setProperty("vartashToldTooLong", refusal == WidthRefusal::Typed);
            showWarning(this, texts::kTextTooLong.arg(fieldTitle(column)).arg(width));
        });
        connect(edit, &QLineEdit::textChanged, edit, [edit, width](const QString &text) {
            if (text.size() < width) edit->setProperty("vartashToldTooLong", false);
        });
    }
}

// The name messages use for a column: the title given, else the box's caption, else the column
// name itself, so a message never goes without one.
QString RecordForm::fieldTitle(const QString &column) const {
    if (const QString title = m_titles.value(column); !title.isEmpty()) return title;
    // A box the window laid out itself goes by its caption as the window shows it.
    if (const QString caption = boxCaption(fieldFor(column)); !caption.isEmpty()) return caption;
    return column;
}

// Builds the boxes from a list and binds them. The editors belong to the form, while the grid is
// returned without a parent for the caller to put into a layout. Set the cursor first: a text
// field becomes a date box only if the cursor's table says the column is a date.
QGridLayout *RecordForm::buildFields(const QList<FieldShape> &fields) {
    auto *grid = new QGridLayout;
    int row = -1;
    int column = 1;
    for (const FieldShape &fieldShape : fields) {
        QWidget *editor = nullptr;
        switch (fieldShape.kind) {
        case FieldKind::Text:
            // A box for a date column is a date box whatever the list says.
            if (contentsOf(fieldShape.column) == db::ColumnContents::Date)
                editor = new PersianDateEdit(this);
            else
                editor = new QLineEdit(this);
            break;
        case FieldKind::Amount:
            editor = new AmountEdit(this);
            break;
        case FieldKind::Date:
            editor = new PersianDateEdit(this);
            break;
        case FieldKind::Check:
            editor = new QCheckBox(fieldShape.label, this);
            break;
        case FieldKind::ShownOnly:
            editor = new QLabel(this);
            break;
        case FieldKind::Pick: {
            auto *combo = new QComboBox(this);
            combo->addItems(fieldShape.choices);
            editor = combo;
            break;
        }
        }
        editor->setObjectName(fieldShape.objectName);
        // A label serves as the title when none is given. This also covers a box set beside
        // another, whose label is not laid out in the grid but still names it in messages.
        if (!fieldShape.title.isEmpty())
            m_titles.insert(fieldShape.column, fieldShape.title);
        else if (!fieldShape.label.isEmpty())
            m_titles.insert(fieldShape.column, fieldTitleFromLabel(fieldShape.label));
        // Three fields, the second beside the first, land at row 0 column 1, row 0 column 2 and
        // row 1 column 1. A first field that asks to stand beside another has no row yet and
        // starts one.
        if (fieldShape.besideThePrevious && row >= 0) {
            grid->addWidget(editor, row, ++column);
        } else {
            ++row;
            column = 1;
            // Right to left: column 0 stands at the right edge, so the label comes first.
            if (fieldShape.kind != FieldKind::Check && !fieldShape.label.isEmpty())
                grid->addWidget(new QLabel(fieldShape.label, this), row, 0);
            grid->addWidget(editor, row, column);
        }
        FieldOptions options;
        options.editable = fieldShape.editable;
        options.checkedText = fieldShape.checkedText;
        options.uncheckedText = fieldShape.uncheckedText;
        bindField(editor, fieldShape.column, options);
        // The required mark lives on the binding, not in its options. The editor is new and not
        // null, so bindField is sure to have appended it and the last binding is this one.
        m_bindings.last().required = fieldShape.required;
    }
    return grid;
}

// This is only one of the conditions for an enabled box: applyFieldStates still wants edit mode, a
// writable form and no rule of the opener against it.
void RecordForm::setFieldEditable(QWidget *editor, bool editable) {
    for (Binding &binding : m_bindings) {
        if (binding.editor == editor) binding.options.editable = editable;
    }
    applyFieldStates();
}

// The first binding of the column wins, and the result is null for a column without a box.
QWidget *RecordForm::fieldFor(const QString &column) const {
    for (const Binding &binding : m_bindings) {
        if (binding.column == column) return binding.editor;
    }
    return nullptr;
}

QStringList RecordForm::boundColumns() const {
    QStringList columns;
    for (const Binding &binding : m_bindings) columns << binding.column;
    return columns;
}

void RecordForm::watchEditor(QWidget *editor) {
    // An editor can be bound, bound again and also be the source of a total. The mark on the
    // widget keeps it to one connection, otherwise a single key would run onEditorChanged several
    // times.
    if (editor->property("vartashWatched").toBool()) return;
    editor->setProperty("vartashWatched", true);
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        connect(edit, &QLineEdit::textChanged, this, [this, editor] { onEditorChanged(editor); });
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        connect(plain, &QPlainTextEdit::textChanged, this, [this, editor] { onEditorChanged(editor); });
    else if (auto *box = qobject_cast<QCheckBox *>(editor))
        connect(box, &QCheckBox::toggled, this, [this, editor] { onEditorChanged(editor); });
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        connect(combo, &QComboBox::currentTextChanged, this, [this, editor] { onEditorChanged(editor); });
}

// Runs for each change of a watched box. Texts set by loadField come through here too and stop at
// m_loading, otherwise showing a row would write it back.
void RecordForm::onEditorChanged(QWidget *editor) {
    if (m_loading) return;
    if (m_mode == Mode::Edit && !m_readOnly && m_cursor && m_cursor->isOpen()) {
        for (const Binding &binding : std::as_const(m_bindings)) {
            if (binding.editor == editor && !qobject_cast<QLabel *>(editor)) writeField(binding);
        }
    }
    // Totals follow in view mode as well, because a source need not be bound to a column. One call
    // recomputes the whole list, so the first match is enough.
    for (const RunningTotal &total : std::as_const(m_totals)) {
        if (total.sources.contains(editor)) {
            recomputeTotals();
            break;
        }
    }
}

// Gives what the box would put into its column, with null rather than an empty text for an empty
// box. The kit boxes are asked first, as they are line edits too and would otherwise be read as
// plain text.
QVariant RecordForm::editorValue(const Binding &binding) const {
    QWidget *editor = binding.editor;
    if (auto *amount = qobject_cast<AmountEdit *>(editor)) return amount->checkedValue();
    if (auto *date = qobject_cast<PersianDateEdit *>(editor))
        return date->date().isEmpty() ? QVariant() : QVariant(date->date());
    // The column holds one of two texts. An empty text for the unchecked state counts as no value
    // in sameValue and in checkRequiredFields.
    if (auto *box = qobject_cast<QCheckBox *>(editor))
        return box->isChecked() ? binding.options.checkedText : binding.options.uncheckedText;
    if (QLineEdit *edit = plainLineEdit(editor); edit && db::isDate(contentsOf(binding.column))) {
        const QString text = edit->text();
        if (text.trimmed().isEmpty()) return QVariant();
        // Returned exactly as held, blanks included, so that an untouched older date does not look
        // like a change.
        if (text == heldText(binding.column)) return text;
        const db::TypedValue typed = db::readTyped(contentsOf(binding.column), text);
        // A half-typed date goes on as plain text, so the row's buffer follows the typing. It is
        // runFieldCheck that refuses it, on Enter or at the save.
        return typed.ok() ? typed.stored : text.trimmed();
    }
    // A box of a column of numbers gives the row the number its text reads as; a text that is none is refused by the
    // box's check and never stored as it stands.
    if (QLineEdit *edit = plainLineEdit(editor); edit && typedNumberKind(binding.column) != db::NumberKind::None) {
        const QString text = edit->text();
        if (text == heldText(binding.column)) return text.isEmpty() ? QVariant() : QVariant(text);
        const std::optional<QVariant> number = db::readTypedNumberAs(typedNumberKind(binding.column), text);
        // An unreadable figure is passed on as trimmed text instead of null; it then differs from
        // the row's value and counts as a change.
        return number ? *number : QVariant(text.trimmed());
    }
    // A code box keeps blanks typed after the code until it is left; the code is saved without them.
    const QString text = plainLineEdit(editor) && contentsOf(binding.column) == db::ColumnContents::Code
                             ? db::codeAsStored(sourceText(editor))
                             : sourceText(editor);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Takes one typed change into the row's buffer. onEditorChanged calls it only in edit mode with an
// open cursor, so the cursor is not tested again here.
void RecordForm::writeField(const Binding &binding) {
    // A refused amount never reaches the row: the row holds what the box held before it was typed.
    const QVariant value = editorValue(binding);
    // Showing a row must not start an edit; only a real change reaches the buffer.
    if (sameValue(value, m_cursor->value(binding.column))) return;
    // The fieldChanged signal this store raises must not reload boxes from the row. The row totals
    // are still followed, as that handler does them before it looks at m_loading.
    QScopedValueRollback loading(m_loading, true);
    // The first key typed into an empty table starts a new row, which the fields then show: the box typed into keeps
    // what was typed, which goes into the new row.
    QScopedValueRollback writing(m_writingEditor, binding.editor.data());
    m_cursor->setValue(binding.column, value);
}

// The way back from writeField: shows the row's value in the box, or empties the box when there is
// no row. The box being typed into is passed over, so a reload cannot replace the text under the
// user's hands.
void RecordForm::loadField(const Binding &binding) {
    QWidget *editor = binding.editor;
    if (!editor || editor == m_writingEditor) return;
    const bool onRow = m_cursor && m_cursor->isOpen() &&
                       (m_cursor->position() >= 0 || m_cursor->state() == RecordCursor::State::Insert);
    const QVariant value = onRow ? m_cursor->value(binding.column) : QVariant();
    // shownText changes only what is displayed and is never called for a null. Nothing turns its
    // result back, so in an editable box it has to give a text that editorValue reads as the
    // stored value.
    const QString text = value.isNull()              ? QString()
                         : binding.options.shownText ? binding.options.shownText(value)
                                                     : value.toString();
    // Setting a text or a check mark raises the same signals as typing. Without this the change
    // would go through onEditorChanged and could put the row into edit.
    QScopedValueRollback loading(m_loading, true);
    if (auto *amount = qobject_cast<AmountEdit *>(editor)) {
        if (text.isEmpty())
            amount->clear();
        else
            amount->setAmount(amountFromVariant(value));
    } else if (auto *date = qobject_cast<PersianDateEdit *>(editor)) {
        // What the row holds in its table, not what is pending in it: only a date nobody typed is kept unchecked.
        const bool stored = onRow && m_cursor->position() >= 0 && m_cursor->state() != RecordCursor::State::Insert;
        // The date box needs both texts: the one held in the table, which it accepts as it stands,
        // and the one to show, which may be a pending change.
        const QVariant held = stored ? m_cursor->valueAt(m_cursor->position(), binding.column) : QVariant();
        date->setStoredDate(held.isNull() ? QString() : held.toString(), text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        plain->setPlainText(text);
    } else if (auto *box = qobject_cast<QCheckBox *>(editor)) {
        // Only the exact checked text ticks the box; a null or an unknown text shows as unchecked.
        box->setChecked(text == binding.options.checkedText);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A fixed list cannot show a value it does not contain: findText gives -1 and the box
        // stands without a choice. The row keeps its value, since m_loading stops the change from
        // being written.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto *label = qobject_cast<QLabel *>(editor)) {
        label->setText(text);
    }
}

// The order matters: the running totals are read from the boxes, so they come after these have
// been filled.
void RecordForm::loadFields() {
    for (const Binding &binding : std::as_const(m_bindings)) loadField(binding);
    showRowTotals();
    // Totals follow the shown texts; the loaded row is not changed by it.
    recomputeTotals();
}

// Has to run after a change to any of the four conditions below. Labels are left out, as disabling
// them would grey out values that are only shown.
void RecordForm::applyFieldStates() {
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.editor || qobject_cast<QLabel *>(binding.editor)) continue;
        binding.editor->setEnabled(m_mode == Mode::Edit && !m_readOnly && binding.options.editable &&
                                   !m_forcedDisabled.contains(binding.editor));
    }
}

// ---------------------------------------------------------------- modes and commands

void RecordForm::setReadOnly(bool readOnly) {
    // Both the form and its cursor carry the flag, so a store is refused whichever of them is
    // asked.
    m_readOnly = readOnly;
    if (m_cursor) m_cursor->setReadOnly(readOnly);
    // Going read-only in the middle of an edit gives up what was typed, without asking. The fields
    // could not be saved any more.
    if (readOnly && m_mode == Mode::Edit) {
        dropPending();
        setMode(Mode::View);
    }
    applyFieldStates();
    updateCommandStates();
}

// Boxes and commands are refreshed even when the mode stays the same, because callers also use
// this after a save or a new row. The signal goes out only for a real change, and last, so
// listeners find the new state in place.
void RecordForm::setMode(Mode mode) {
    const bool changed = m_mode != mode;
    m_mode = mode;
    applyFieldStates();
    updateCommandStates();
    if (changed) emit modeChanged(mode);
}

void RecordForm::setCommandKey(Command command, const QKeySequence &key) {
    // The qualifier is needed: the member has the same name and would hide the free function.
    ui::setCommandKey(m_actions, command, key);
}

// A command may have several buttons, all brought up to date together. The form does not own them,
// and one that has been deleted is skipped.
void RecordForm::attachButton(Command command, QAbstractButton *button, ButtonStyle style) {
    if (!button) return;
    m_buttons.append(AttachedButton{command, button, style});
    // Enter belongs to the field chain, never to whichever button happens to be the default.
    if (auto *push = qobject_cast<QPushButton *>(button)) push->setAutoDefault(false);
    connect(button, &QAbstractButton::clicked, this, [this, command] { run(command); });
    updateCommandStates();
}

// The rule runs at once and again on later state and field changes. What it reads must therefore
// exist already, and it must not itself cause a refresh of the commands.
void RecordForm::addStateRule(QWidget *widget, std::function<bool()> enabledWhen) {
    m_stateRules.append({widget, std::move(enabledWhen)});
    updateCommandStates();
}

// The handler takes the place of the whole built-in step, including its confirmation code and
// question. run() still checks availability and, except for closing, the right.
void RecordForm::setCommandHandler(Command command, std::function<void()> handler) {
    m_handlers.insert(command, std::move(handler));
}

void RecordForm::setRightsRequest(Command command, std::optional<RightsRequest> request) {
    m_rights.insert(command, request);
}

// Answers from the state of form and cursor alone. Rights are asked when the command runs, so a
// command can be enabled and still be refused.
bool RecordForm::isAvailable(Command command) const {
    const bool open = m_cursor && m_cursor->isOpen();
    const bool onRow = open && m_cursor->position() >= 0;
    switch (command) {
    case Command::Close:
        return true;
    case Command::Search:
        return open;
    case Command::Edit:
        return onRow && !m_readOnly && m_mode == Mode::View;
    case Command::Save:
        // An edit typed into the window's grid is saved with the same key as the fields' edit.
        return open && !m_readOnly && (m_mode == Mode::Edit || hasPendingEdit());
    case Command::New:
        // Also offered in the middle of an edit, because appending has the cursor store the
        // pending row first.
        return open && !m_readOnly;
    case Command::Delete:
        // Both conditions are needed: a row typed into through a grid is pending in the cursor
        // while the form is still in view mode, and such a row must be saved or dropped before it
        // can be deleted.
        return onRow && !m_readOnly && m_mode == Mode::View && m_cursor->state() == RecordCursor::State::Browse;
    case Command::Next:
        return onRow && !m_cursor->atLast();
    case Command::Previous:
        return onRow && !m_cursor->atFirst();
    }
    return false;
}

// The one place that enables actions and attached buttons, so anything that changes an answer of
// isAvailable has to end in a call to it.
void RecordForm::updateCommandStates() {
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        // The save key stays live while a grid can be typed into, since a cell's typing changes no state first.
        const bool live =
            it.key() == Command::Save && m_cursor && m_cursor->isOpen() && !m_readOnly && hasEditableGrid();
        // An enabled key does not mean there is something to save. run() first takes over the cell
        // being typed in and then asks isAvailable again, so with nothing changed the key does
        // nothing.
        it.value()->setEnabled(isAvailable(it.key()) || live);
    }
    for (const AttachedButton &attached : std::as_const(m_buttons)) {
        if (!attached.button) continue;
        const bool available = isAvailable(attached.command);
        if (attached.style == ButtonStyle::HideWhenUnavailable) attached.button->setVisible(available);
        attached.button->setEnabled(available && !m_forcedDisabled.contains(attached.button.data()));
    }
    // The rules come last, so for a widget that is also an attached button the rule has the final
    // word.
    for (const auto &[widget, enabledWhen] : std::as_const(m_stateRules)) {
        if (widget) widget->setEnabled(enabledWhen());
    }
    emit commandStatesChanged();
}

// Keys, buttons, menu items and Enter in the last box all arrive here. False means the command was
// not available or a step refused it.
bool RecordForm::run(Command command) {
    // A cell still being typed in is part of what the save or the close acts on.
    if (command == Command::Save || command == Command::Close) {
        for (const QPointer<DataGrid> &grid : std::as_const(m_grids)) {
            if (grid) grid->commitTypedCell();
        }
    }
    // Asked after the typed cell is taken over, since that cell may be the only pending change and
    // thus what makes Save available.
    if (!isAvailable(command)) return false;
    if (auto handler = m_handlers.value(command)) {
        // Leaving the window never depends on a right. For a handler the result is true once it
        // has been called, whatever it did.
        if (command != Command::Close && !rightsAllow(m_rights.value(command))) return false;
        handler();
        return true;
    }
    switch (command) {
    case Command::Edit:
        return startEdit();
    case Command::Save:
        return savePath(true);
    case Command::New:
        return startNew();
    case Command::Delete:
        return deleteCurrent();
    case Command::Search:
        emit searchRequested();
        return true;
    case Command::Close:
        // The user may still choose to stay, so the true below says only that the command was
        // carried out.
        closeWindow();
        return true;
    case Command::Next:
        return moveBy(1);
    case Command::Previous:
        return moveBy(-1);
    }
    return false;
}

bool RecordForm::rightsAllow(const std::optional<RightsRequest> &request) {
    return rightsAllowWrite(m_context, request, this);
}

// The code, the right and the cursor are asked in this order, and the first refusal leaves the
// form in view mode with nothing changed.
bool RecordForm::startEdit() {
    if (m_editNeedsCode && !confirmCode(this, m_context.confirmationCodeMatches)) return false;
    if (!rightsAllow(m_rights.value(Command::Edit))) return false;
    // The cursor goes first. If the mode changed before a refusal here, the boxes would be open
    // for a row that is not being edited.
    if (!m_cursor->edit()) return false;
    setMode(Mode::Edit);
    // Must follow setMode: the chain's start is the first enabled box, and in view mode the bound
    // boxes are disabled.
    focusChainStart();
    return true;
}

bool RecordForm::startNew() {
    if (!rightsAllow(m_rights.value(Command::New))) return false;
    // A pending edit is stored by the cursor through this window's save path first.
    if (!m_cursor->append()) return false;
    setMode(Mode::Edit);
    // Shows what the new row starts with instead of the row that was current before.
    loadFields();
    focusChainStart();
    return true;
}

// The question to the user comes after code and right, so nobody is asked about a deletion they
// may not make. An empty question text means none is asked.
bool RecordForm::deleteCurrent() {
    if (m_deleteNeedsCode && !confirmCode(this, m_context.confirmationCodeMatches)) return false;
    if (!rightsAllow(m_rights.value(Command::Delete))) return false;
    if (!m_deleteQuestion.isEmpty() && !askYesNo(this, m_deleteQuestion)) return false;
    if (!m_cursor->remove()) return false;
    loadFields();
    updateCommandStates();
    return true;
}

// Only the sign of step counts; it moves by one row whatever its size.
bool RecordForm::moveBy(int step) {
    const bool moved = step > 0 ? m_cursor->next() : m_cursor->previous();
    // The boxes are loaded even if the move failed, so that they show the row the cursor really
    // stands on.
    loadFields();
    updateCommandStates();
    return moved;
}

// Gives up pending changes in the details and the main row, then shows the row as stored. Cursors
// that are only browsing are not cancelled, so this can be called with nothing pending.
void RecordForm::dropPending() {
    for (const QPointer<RecordCursor> &detail : std::as_const(m_details)) {
        if (detail && (detail->state() == RecordCursor::State::Edit || detail->state() == RecordCursor::State::Insert))
            detail->cancel();
    }
    if (!m_cursor || !m_cursor->isOpen()) return;
    if (m_cursor->state() == RecordCursor::State::Edit || m_cursor->state() == RecordCursor::State::Insert) {
        QScopedValueRollback dropping(m_droppingOnPurpose, true);
        m_cursor->cancel();
    }
    loadFields();
}

namespace {
// A row opened for editing but not changed is not pending, so pressing Edit and then Esc raises no
// question.
bool isPending(const RecordCursor *cursor) {
    return cursor && cursor->isOpen() && cursor->isModified() &&
           (cursor->state() == RecordCursor::State::Edit || cursor->state() == RecordCursor::State::Insert);
}
} // namespace

// A changed detail row counts even if the main row is untouched, since both belong to the same
// save.
bool RecordForm::hasPendingEdit() const {
    if (isPending(m_cursor)) return true;
    for (const QPointer<RecordCursor> &detail : m_details) {
        if (isPending(detail)) return true;
    }
    return false;
}

bool RecordForm::hasEditableGrid() const {
    for (const QPointer<DataGrid> &grid : m_grids) {
        if (grid && grid->acceptsTyping()) return true;
    }
    return false;
}

bool RecordForm::closeWithPendingGridEdit() {
    // Typed into a grid without the edit command: the save path runs; a check's refusal drops the edit and says
    // so, a database error keeps it and the window open.
    for (const QPointer<DataGrid> &grid : std::as_const(m_grids)) {
        if (grid) grid->commitTypedCell();
    }
    // In edit mode this leaves the decision to settleTypedEdits, which asks the user. Only changes
    // made through a grid in view mode are saved here unasked.
    if (m_mode == Mode::Edit || !hasPendingEdit()) return true;
    switch (runSave(false)) {
    case SaveOutcome::Saved:
        return true;
    case SaveOutcome::Refused:
        dropPending();
        showInformation(this, texts::kPendingEditDropped);
        return true;
    case SaveOutcome::Failed:
        return false;
    }
    return false;
}

// True lets the caller go on with closing; it does not mean the changes were saved.
bool RecordForm::settleTypedEdits() {
    // Typed changes are never dropped unseen: the user saves them, drops them, or stays with them.
    bool refusedAmount = false; // typed, but kept out of the row until it reads
    for (const Binding &binding : std::as_const(m_bindings)) {
        auto *amount = qobject_cast<AmountEdit *>(binding.editor.data());
        // An amount that does not read never reaches the row, so hasPendingEdit cannot see it and
        // the box has to be asked directly. A disabled box is not waiting for the user and does
        // not count.
        refusedAmount = refusedAmount || (amount && amount->isEnabled() && !amount->hasValidAmount());
    }
    if (!m_askBeforeDropping || m_mode != Mode::Edit || m_readOnly || !(hasPendingEdit() || refusedAmount)) return true;
    switch (askSaveDiscardStay(this, texts::kUnsavedChangesQuestion)) {
    case UnsavedAnswer::Save:
        // If a check refuses the save or the database fails, the window stays open with the typed
        // values in it.
        return runSave(true) == SaveOutcome::Saved;
    case UnsavedAnswer::Discard:
        // Nothing is dropped here; both callers go on to dropPending.
        return true;
    case UnsavedAnswer::Stay:
        return false;
    }
    return false;
}

// Settles the edit first and leaves afterwards. closeEvent takes the same steps for the title bar,
// so a change to this order belongs in both.
void RecordForm::closeWindow() {
    if (!closeWithPendingGridEdit() || !settleTypedEdits()) return;
    dropPending();
    setMode(Mode::View);
    // With this switched off, Esc ends the edit and returns to view mode but keeps the window
    // open.
    if (!m_closeOnEscape) return;
    // The window's own last word. By now the edit is settled and the form is back in view mode, so
    // a refusal here leaves it open for looking only.
    if (!leaving()) return;
    // Tells reject and closeEvent that the questions have been answered, so that neither asks them
    // again while the dialog goes away.
    QScopedValueRollback closing(m_closing, true);
    if (m_cursor && m_closeCursorOnExit) m_cursor->close();
    QDialog::reject();
}

// For a visible dialog QDialog's closeEvent calls reject as well. m_closing is set by then, and
// that second pass goes straight to the base class.
void RecordForm::reject() {
    // Esc and the title bar's close end up here: both drop what was not saved.
    if (m_closing)
        QDialog::reject();
    else
        closeWindow();
}

// ---------------------------------------------------------------- the save path

bool RecordForm::save() {
    return savePath(true);
}

// For callers that have to tell a refusal by a check from a failure of the database.
RecordForm::SaveOutcome RecordForm::saveWithOutcome() {
    return runSave(true);
}

// The save path itself: checks first, then the last changes to the row, then the write.
// explicitSave is the user's own save; false is a store asked for on the way, which leaves mode
// and boxes as they are.
RecordForm::SaveOutcome RecordForm::runSave(bool explicitSave) {
    // A store that comes back here while a save is running is refused instead of starting a second
    // one over the same rows.
    if (m_saving || !m_cursor || !m_cursor->isOpen() || m_readOnly) return SaveOutcome::Refused;
    // A cell still being typed in belongs to the row that is saved.
    for (const QPointer<DataGrid> &grid : std::as_const(m_grids)) {
        if (grid) grid->commitTypedCell();
    }
    if (!rightsAllow(m_rights.value(Command::Save))) return SaveOutcome::Refused;
    const QList<QPointer<QWidget>> chain = chainOrBindings();
    // Stops at the first box that fails, so the user gets one message at a time.
    for (const QPointer<QWidget> &field : chain) {
        if (field && !runFieldCheck(field)) return SaveOutcome::Refused;
    }
    // Bound boxes the Enter chain leaves out are checked all the same, and a refused amount never saves, even from
    // a box disabled since it was typed into (its last readable text may still be in the row's buffer).
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.editor) continue;
        auto *amount = qobject_cast<AmountEdit *>(binding.editor.data());
        // Amount boxes go to checkAmount directly, because runFieldCheck lets a disabled box pass
        // and a check set by the window would stand in for the amount's own. Other boxes are
        // checked here only if the chain did not already do it.
        if (amount ? !amount->checkAmount() : !chain.contains(binding.editor) && !runFieldCheck(binding.editor))
            return SaveOutcome::Refused;
    }
    // The window's own validate runs last and can rely on the required fields being filled.
    if (!checkRequiredFields() || !validate()) return SaveOutcome::Refused;

    // Stays set until this function returns, so a save started from beforePost, afterSave or a
    // slot of saved() is refused.
    QScopedValueRollback saving(m_saving, true);
    bool detailsPending = false;
    for (const QPointer<RecordCursor> &detail : std::as_const(m_details))
        detailsPending = detailsPending || (detail && detail->isModified());
    // A row that has been started counts as pending even if nothing was typed into it. With
    // nothing pending the write is skipped, but afterSave and the saved signal still follow.
    const bool pending = m_cursor->state() != RecordCursor::State::Browse || m_cursor->isModified() || detailsPending;
    if (pending) {
        // Calculated before beforePost so that the window's preparations find current figures, and
        // again further down because they may have changed the parts.
        recomputeTotals();
        beforePost();
        // The stamp is written after beforePost, so the row carries the stamp's values even if the
        // preparations touched those columns.
        if (m_stampEnabled && m_context.auditStamp) {
            writeAuditStamp(*m_cursor, m_context.auditStamp(), {m_stampUser, m_stampDate, m_stampTime});
        }
        // The figures follow what the window's preparations put into the row, as it is written.
        recomputeTotals();
        // These look at the finished row, after preparations and stamp. A refusal leaves the row
        // pending with nothing written to the table.
        if (!checkColumnWidths() || !checkRunningTotals() || !writeStoredTotals()) return SaveOutcome::Refused;
        const SaveOutcome written = writeInTransaction();
        if (written != SaveOutcome::Saved) return written;
    }
    afterSave();
    emit saved();
    if (explicitSave) {
        if (m_pleaseWaitOnSave) showPleaseWait(m_context.registry, this);
        setMode(m_stayInEditAfterSave ? Mode::Edit : Mode::View);
        loadFields();
    }
    return SaveOutcome::Saved;
}

// Looks at the boxes, not the row, and counts a text of blanks as empty. The first one missing
// gets the message and the focus.
bool RecordForm::checkRequiredFields() {
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.required || !binding.editor) continue;
        const QVariant value = editorValue(binding);
        if (value.isNull() || value.toString().trimmed().isEmpty()) {
            showWarning(this, texts::kFieldRequired.arg(fieldTitle(binding.column)));
            binding.editor->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

bool RecordForm::checkColumnWidths() {
    // Whatever put the text there (a box, a copy, the window's own preparations), the column must hold it whole.
    for (const QString &field : m_cursor->fieldNames()) {
        const int width = textColumnWidth(m_cursor->table(), field);
        const QVariant value = m_cursor->value(field);
        // A text of exactly the column's width passes: with a width of 10, ten letters are stored
        // and eleven are refused. Nothing is cut to fit.
        if (width > 0 && !value.isNull() && value.toString().size() > width) {
            showWarning(this, texts::kTextTooLong.arg(fieldTitle(field)).arg(width));
            if (QWidget *editor = fieldFor(field)) editor->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// One call is one key. Two columns in one call must be unique as a pair; two calls with one column
// each make both unique on their own.
void RecordForm::addUniqueKey(const QStringList &columns) {
    m_uniqueKeys.append(columns);
}

// A later call replaces the column and its scope. The number is filled in at the save, and only
// for a new row whose code was left empty.
void RecordForm::setNextCode(const QString &column, const QStringList &scopeColumns) {
    m_nextCodeColumn = column;
    m_nextCodeScope = scopeColumns;
}

void RecordForm::addDetailCursor(RecordCursor *detail) {
    if (!detail) return;
    m_details.append(detail);
    // A detail row the grid stores on its own (moving to another row, appending the next one) while the main row is
    // still being entered belongs to the main row's save: both are written in one transaction, the detail taking
    // the main row's link values. Without a pending main row it is stored alone.
    detail->setSaveHandler([this](RecordCursor &self) {
        const bool mainPending = m_cursor && (m_cursor->state() == RecordCursor::State::Insert ||
                                              m_cursor->state() == RecordCursor::State::Edit);
        // While m_saving is set, the main save is already writing the details, so the row is
        // posted directly; another run of the save path would be refused.
        return mainPending && !m_saving ? savePath(false) : self.post();
    });
}

// Writes the main row, its details and the window's extra rows together or not at all. The
// snapshots are taken before anything changes, so after a failure the user's pending entries are
// back and can be corrected and saved again.
RecordForm::SaveOutcome RecordForm::writeInTransaction() {
    const RecordCursor::Snapshot mainBefore = m_cursor->snapshot();
    QList<QPair<QPointer<RecordCursor>, RecordCursor::Snapshot>> detailsBefore;
    for (const QPointer<RecordCursor> &detail : std::as_const(m_details)) {
        if (!detail) continue;
        detailsBefore.append({detail, detail->snapshot()});
        // The details follow the main row again once it is written, not halfway.
        detail->setFollowsMaster(false);
    }
    auto followAgain = [&] {
        for (const auto &[detail, before] : std::as_const(detailsBefore)) {
            if (detail) detail->setFollowsMaster(true);
        }
    };

    QString error;
    // The steps stop at the first false. The next code comes before the unique keys, since it may
    // be part of one, and the main row is posted before the details, which take their link values
    // from it.
    const SaveOutcome outcome = writeInOneTransaction(
        m_cursor->database(),
        [this](const QSqlDatabase &db, QString *failure, bool *refused) {
            // The cursor shows the driver's message of a failed post itself.
            return fillNextCode(db, failure) && checkUniqueKeys(db, failure, refused) && m_cursor->post() &&
                   postDetails(failure) && writeExtraRows(db, failure);
        },
        [&] {
            // Restoring raises the cursor's change signals; with m_loading set they do not reload
            // single boxes halfway. The loadFields further down shows the restored row as a whole.
            QScopedValueRollback loading(m_loading, true);
            m_cursor->restore(mainBefore);
            for (const auto &[detail, before] : std::as_const(detailsBefore)) {
                if (detail) detail->restore(before);
            }
        },
        &error, otherDatabasesWritten());
    // Needed after success and failure alike, otherwise the details would stay on the old rows
    // when the user moves on.
    followAgain();
    if (outcome == SaveOutcome::Saved) {
        for (const auto &[detail, before] : std::as_const(detailsBefore)) {
            if (detail && detail->isOpen()) detail->refresh();
        }
        return outcome;
    }
    loadFields();
    if (!error.isEmpty()) showWarning(this, error);
    return outcome;
}

// A code the user typed is kept. The number is picked inside the transaction that writes the row,
// and if that fails the snapshot takes it out of the row again.
bool RecordForm::fillNextCode(const QSqlDatabase &db, QString *error) {
    if (m_nextCodeColumn.isEmpty() || m_cursor->state() != RecordCursor::State::Insert) return true;
    const QVariant current = m_cursor->value(m_nextCodeColumn);
    if (!current.isNull() && !current.toString().trimmed().isEmpty()) return true;
    return writeNextNumber(db, *m_cursor, m_nextCodeColumn, m_nextCodeScope, error);
}

// False with collision set is a refusal the user can correct; false with only an error text is a
// failed read.
bool RecordForm::checkUniqueKeys(const QSqlDatabase &db, QString *error, bool *collision) {
    const bool editing = m_cursor->state() == RecordCursor::State::Edit;
    for (const QStringList &key : std::as_const(m_uniqueKeys)) {
        // A row that keeps its own key does not collide with itself.
        bool changed = !editing;
        db::Condition same;
        QStringList named;
        for (const QString &column : key) {
            const QVariant value = m_cursor->value(column);
            if (editing && m_cursor->position() >= 0) {
                const QVariant stored = m_cursor->valueAt(m_cursor->position(), column);
                // Null and an empty text count as different here, unlike in sameValue, so a change
                // between them has the key looked up again.
                changed = changed || stored.isNull() != value.isNull() || stored.toString() != value.toString();
            }
            same &= db::Condition::equals(column, value);
            named << QStringLiteral("«%1» : %2").arg(fieldTitle(column), value.toString());
        }
        if (!changed) continue;
        QString readError;
        // An edited row has not been posted yet, so the table still holds it under its former key
        // while this counts.
        const qint64 found = db::countRows(db, m_cursor->table(), same, &readError);
        if (found < 0) {
            *error = readError;
            return false;
        }
        if (found > 0) {
            *error = texts::kDuplicateKey.arg(named.join(QStringLiteral("، ")));
            *collision = true;
            return false;
        }
    }
    return true;
}

bool RecordForm::postDetails(QString *error) {
    for (const QPointer<RecordCursor> &detail : std::as_const(m_details)) {
        if (!detail || !detail->isOpen()) continue;
        const bool pending =
            detail->state() == RecordCursor::State::Edit || detail->state() == RecordCursor::State::Insert;
        if (!pending) continue;
        // A row that was started but never filled, such as an empty last line, is cancelled rather
        // than stored.
        if (!detail->isModified()) {
            detail->cancel();
            continue;
        }
        // A detail row belongs to the row just written: its link fields take that row's values.
        for (const auto &[detailField, masterField] : detail->masterFields()) {
            const QVariant value = m_cursor->value(masterField);
            // The null test is separate because a null and an empty text give the same string.
            // Fields that already hold the right link are left as they are.
            if (detail->value(detailField).toString() != value.toString() || detail->value(detailField).isNull())
                detail->setValue(detailField, value);
        }
        // The first failing detail ends the write. The caller then rolls back, and the details
        // already posted are restored along with the main row.
        if (!detail->post()) {
            *error = detail->lastError();
            return false;
        }
    }
    return true;
}

void RecordForm::setAuditStampColumns(const QString &user, const QString &date, const QString &time) {
    m_stampUser = user;
    m_stampDate = date;
    m_stampTime = time;
}

// ---------------------------------------------------------------- keyboard flow and figures

void RecordForm::setEnterChain(const QList<QWidget *> &chain, bool lastSaves) {
    // Replaces any earlier chain; no entry may be null. Widgets of the former chain keep the event
    // filter, but eventFilter passes over those no longer in the list.
    m_chain.clear();
    for (QWidget *widget : chain) {
        m_chain.append(widget);
        widget->installEventFilter(this);
    }
    m_lastEnterSaves = lastSaves;
}

// Without a chain of its own a window gets its bound boxes in the order of binding. Labels are
// left out because they take no input.
QList<QPointer<QWidget>> RecordForm::chainOrBindings() const {
    if (!m_chain.isEmpty()) return m_chain;
    QList<QPointer<QWidget>> chain;
    for (const Binding &binding : m_bindings) {
        if (binding.editor && !qobject_cast<QLabel *>(binding.editor)) chain.append(binding.editor);
    }
    return chain;
}

// One check per editor. In a kit date or amount box it replaces the box's own check on Enter,
// though runSave still asks amount boxes for theirs. In a plain box the date and number rules run
// before it.
void RecordForm::setFieldCheck(QWidget *editor, std::function<bool()> check) {
    m_checks.insert(editor, std::move(check));
    editor->installEventFilter(this);
}

bool RecordForm::runFieldCheck(QWidget *editor) {
    // The user cannot correct a disabled box, so its check must not hold up Enter or a save.
    if (!editor->isEnabled()) return true;
    // The column's rule comes before the window's check, which therefore finds an accepted date
    // already in its stored form.
    if (QLineEdit *edit = plainLineEdit(editor); edit && !edit->isReadOnly()) {
        for (const Binding &binding : std::as_const(m_bindings)) {
            if (binding.editor == editor && db::isDate(contentsOf(binding.column)) &&
                !checkTypedDate(edit, binding.column))
                return false;
            if (binding.editor == editor && typedNumberKind(binding.column) != db::NumberKind::None &&
                !checkTypedNumber(edit, binding.column))
                return false;
        }
    }
    if (auto check = m_checks.value(editor)) return check();
    if (auto *date = qobject_cast<PersianDateEdit *>(editor)) return date->check();
    if (auto *amount = qobject_cast<AmountEdit *>(editor)) return amount->checkAmount();
    return true;
}

// isVisibleTo asks whether a box would be visible once the form is, so this also works before the
// window is shown.
void RecordForm::focusChainStart() {
    for (const QPointer<QWidget> &widget : chainOrBindings()) {
        if (widget && widget->isEnabled() && widget->isVisibleTo(this)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool RecordForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(event))) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const QList<QPointer<QWidget>> chain = chainOrBindings();
        const int index = chain.indexOf(widget);
        // Enter in a widget outside the chain is handled as usual. Testing widget as well keeps a
        // deleted chain member, which leaves a null entry, from matching.
        if (widget && index >= 0) {
            // A refused box keeps the focus, and the key is used up so that nothing else acts on
            // it.
            if (!runFieldCheck(widget)) return true;
            // Disabled and hidden boxes are stepped over. With boxes A, B and C and B disabled,
            // Enter in A goes to C.
            for (int next = index + 1; next < chain.size(); ++next) {
                QWidget *candidate = chain.at(next);
                if (candidate && candidate->isEnabled() && candidate->isVisibleTo(this)) {
                    candidate->setFocus(Qt::TabFocusReason);
                    return true;
                }
            }
            if (m_lastEnterSaves) run(Command::Save);
            // Used up even when the last box does not save, so that Enter never presses a default
            // button of the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecordForm::addRunningTotal(const RunningTotal &total) {
    m_totals.append(total);
    // Figures line up on the right as in every amount box of the program.
    if (auto *edit = qobject_cast<QLineEdit *>(total.display)) {
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // A source need not be bound to a column, so it is watched here as well; watchEditor ignores
    // one it already knows.
    for (QWidget *source : total.sources) watchEditor(source);
    recomputeTotals();
}

// The values reach combine in the order of the sources. Without combine they are added up: 1500
// and 200 give 1700. The sum is wider than a column of amounts, so an oversized one arrives whole
// and can be refused by name.
WideAmount RecordForm::computeTotal(const RunningTotal &total) const {
    QList<qint64> values;
    values.reserve(total.sources.size());
    // An amount box counts what it holds after its check (a refused text counts what the box held before it); any
    // other figure as its text reads.
    for (QWidget *source : total.sources) {
        const auto *amount = qobject_cast<const AmountEdit *>(source);
        values.append(amount ? amount->checkedAmount() : parseAmount(sourceText(source)));
    }
    if (total.combine) return total.combine(values);
    AmountSum sum;
    for (qint64 value : values) sum.add(value);
    return sum.wide();
}

bool RecordForm::checkRunningTotals() {
    for (const RunningTotal &total : std::as_const(m_totals)) {
        const WideAmount value = computeTotal(total);
        // Only a figure that goes into a column has to fit it; one that is merely shown may be of
        // any size.
        if (total.column.isEmpty() || !m_cursor->hasField(total.column) || fitsAmountColumn(value)) continue;
        const QString title = total.title.isEmpty() ? fieldTitle(total.column) : total.title;
        showWarning(this, amountOutOfRangeText(title, windowTitle(), value));
        return false;
    }
    return true;
}

// Unlike a running total, which reads boxes, this one is worked out from the row's fields, so it
// also follows values that have no box.
void RecordForm::addRowTotal(const RowTotal &total) {
    m_rowTotals.append(total);
    // Figures line up on the right as in every amount box of the program.
    if (auto *edit = qobject_cast<QLineEdit *>(total.display)) {
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    showRowTotals();
}

void RecordForm::followRowTotals() {
    // Writing a total changes a field, which calls this again through fieldChanged; the flag ends
    // that circle.
    if (m_followingTotals || !m_cursor || !m_cursor->isOpen()) return;
    if (m_cursor->state() == RecordCursor::State::Edit || m_cursor->state() == RecordCursor::State::Insert) {
        QScopedValueRollback following(m_followingTotals, true);
        QScopedValueRollback loading(m_loading, true);
        // A figure its column cannot hold stands empty meanwhile (the save refuses it), never an earlier figure; the
        // figures after it go on following their parts.
        QList<RowTotal> rest = m_rowTotals;
        while (!rest.isEmpty()) {
            const RowTotal *tooWide = writeRowTotals(*m_cursor, rest);
            if (!tooWide) break;
            // tooWide points into rest, so its place is worked out before rest is replaced. With
            // three totals and the second too wide, the first is written, at is 1, the second is
            // emptied and rest becomes the third alone. The list shrinks on each round, so the
            // loop ends.
            const qsizetype at = tooWide - rest.constData();
            m_cursor->setValue(tooWide->column, QVariant(QMetaType::fromType<qint64>()));
            rest = rest.mid(at + 1);
        }
    }
    showRowTotals();
}

void RecordForm::showRowTotals() {
    if (m_rowTotals.isEmpty()) return;
    for (const Binding &binding : std::as_const(m_bindings)) {
        for (const RowTotal &total : std::as_const(m_rowTotals))
            if (binding.column == total.column) loadField(binding);
    }
    const bool onRow = m_cursor && m_cursor->isOpen() &&
                       (m_cursor->position() >= 0 || m_cursor->state() == RecordCursor::State::Insert);
    for (const RowTotal &total : std::as_const(m_rowTotals)) {
        if (!total.display) continue;
        // Without a row the display is emptied, so that no figure of the last row remains.
        const std::optional<WideAmount> value = onRow ? rowTotalValue(*m_cursor, total) : std::nullopt;
        const QString shown = value ? formatWideAmount(*value, total.format) : QString();
        if (auto *edit = qobject_cast<QLineEdit *>(total.display))
            edit->setText(shown);
        else if (auto *label = qobject_cast<QLabel *>(total.display))
            label->setText(shown);
    }
}

// The strict counterpart of followRowTotals: a figure too wide for its column stops the save. A
// main row that is only browsed, as when just a detail changed, is left untouched.
bool RecordForm::writeStoredTotals() {
    if (m_rowTotals.isEmpty() || m_cursor->state() == RecordCursor::State::Browse) return true;
    WideAmount value = 0;
    const RowTotal *tooWide = nullptr;
    {
        QScopedValueRollback following(m_followingTotals, true);
        QScopedValueRollback loading(m_loading, true);
        // value receives the figure that did not fit, so the message can name it.
        tooWide = writeRowTotals(*m_cursor, m_rowTotals, &value);
    }
    // The boxes of the figures show them as written.
    showRowTotals();
    if (!tooWide) return true;
    const QString title = tooWide->title.isEmpty() ? fieldTitle(tooWide->column) : tooWide->title;
    showWarning(this, amountOutOfRangeText(title, windowTitle(), value));
    return false;
}

// Shows the running totals and, for a row being edited, stores them. The displays are refreshed in
// any state, even without a cursor.
void RecordForm::recomputeTotals() {
    const bool onRow = m_cursor && m_cursor->isOpen() &&
                       (m_cursor->position() >= 0 || m_cursor->state() == RecordCursor::State::Insert);
    for (const RunningTotal &total : std::as_const(m_totals)) {
        const WideAmount value = computeTotal(total);
        // A figure the row stores shows what the row holds, 0 as 0 as an amount box shows it; a figure only shown
        // keeps its pattern.
        const bool stored = onRow && !total.column.isEmpty() && m_cursor->hasField(total.column);
        const QString shown =
            stored && value == 0 ? QStringLiteral("0") : formatWideAmount(value, total.format); // exact, never wrapped
        if (auto *edit = qobject_cast<QLineEdit *>(total.display))
            edit->setText(shown);
        else if (auto *label = qobject_cast<QLabel *>(total.display))
            label->setText(shown);
        // Only a row being edited takes the figure; looking at a row never changes it. A figure the column cannot
        // hold leaves it empty meanwhile (the save refuses it), so that no earlier figure stands in its place.
        if (!total.column.isEmpty() && m_cursor && m_cursor->isOpen() && !m_loading &&
            (m_cursor->state() == RecordCursor::State::Edit || m_cursor->state() == RecordCursor::State::Insert) &&
            m_cursor->hasField(total.column)) {
            const bool fits = fitsAmountColumn(value);
            const bool stored = !m_cursor->value(total.column).isNull();
            // Writes only on a real difference. A column holding 1700 is left alone at 1700 and
            // written at 1900; an empty one takes even a 0. A figure that does not fit empties a
            // filled column and leaves an empty one alone.
            if (fits ? !stored || m_cursor->amount(total.column) != value : stored) {
                QScopedValueRollback loading(m_loading, true);
                const QVariant figure = fits ? QVariant(qint64(value)) : QVariant(QMetaType::fromType<qint64>());
                m_cursor->setValue(total.column, figure);
            }
        }
    }
}

// ---------------------------------------------------------------- window life

void RecordForm::afterOpen() {
    // A cursor that already stands on a row keeps it.
    if (m_cursor && m_cursor->position() < 0) m_cursor->first();
}

void RecordForm::applyOpenOptions(const OpenOptions &options) {
    // Any one of the four reasons is enough. Read-only is settled before the opener's rules and
    // values, so the window receives its values in its final state.
    setReadOnly(options.readOnly || options.values.value(openkeys::kTableReadOnly).toBool() ||
                options.values.value(openkeys::kGuest).toBool() || m_context.guestSignedIn());
    applyNavigationRules(options.values);
    receiveOpenValues(options.values);
}

void RecordForm::applyNavigationRules(const QVariantMap &values) {
    auto controls = [this, &values](const QString &key) {
        // A name that matches no widget is logged and skipped, so the opener's other rules still
        // apply.
        QList<QWidget *> found;
        for (const QString &name : values.value(key).toStringList()) {
            if (auto *widget = findChild<QWidget *>(name))
                found.append(widget);
            else
                qWarning("RecordForm %s: no control %s to apply the opener's rule to", qPrintable(objectName()),
                         qPrintable(name));
        }
        return found;
    };
    if (values.value(openkeys::kGridReadOnly).toBool()) {
        for (const QPointer<DataGrid> &grid : std::as_const(m_grids)) {
            // This rule is meant for the grid of that one name; other grids are made read-only
            // through the list of controls below.
            if (grid && grid->view()->objectName() == QLatin1String("DBGrid1")) grid->setReadOnly(true);
        }
    }
    // Widgets without a read-only mode, such as a combo box or a button, go onto the disabled list
    // instead and take effect with the refresh at the end.
    for (QWidget *widget : controls(openkeys::kReadOnlyControls)) {
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            edit->setReadOnly(true);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            plain->setReadOnly(true);
        else if (auto *grid = qobject_cast<DataGrid *>(widget))
            grid->setReadOnly(true);
        else if (!m_forcedDisabled.contains(widget))
            m_forcedDisabled.append(widget);
    }
    // Both steps are needed: the list keeps later refreshes from enabling a bound box or attached
    // button again, and the direct call covers widgets that are neither.
    for (QWidget *widget : controls(openkeys::kDisabledControls)) {
        if (!m_forcedDisabled.contains(widget)) m_forcedDisabled.append(widget);
        widget->setEnabled(false);
    }
    for (QWidget *widget : controls(openkeys::kHiddenControls)) widget->hide();
    // The texts go in as if typed, so they reach the row only in edit mode. A bound box shows its
    // column again at the next loadFields, so handed values last in unbound widgets.
    const QVariantMap handed = values.value(openkeys::kValues).toMap();
    for (auto it = handed.cbegin(); it != handed.cend(); ++it) {
        auto *widget = findChild<QWidget *>(it.key());
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            edit->setText(it.value().toString());
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            combo->setCurrentText(it.value().toString());
        else if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(it.value().toString());
    }
    applyFieldStates();
    updateCommandStates();
}

// Each item is also an action of the window itself, so its key works with the menu closed, and an
// item not shown in the menu is a key only.
QMenu *RecordForm::setPopupMenu(const QString &objectName, const QList<MenuItem> &items) {
    auto *menu = new QMenu(this);
    menu->setObjectName(objectName);
    for (const MenuItem &item : items) {
        auto *action = new QAction(item.caption, this);
        action->setObjectName(item.objectName);
        action->setShortcutContext(Qt::WindowShortcut);
        if (item.command) {
            // The item and the command's key are one: the item carries the key the command answers to.
            const Command command = *item.command;
            // Qt triggers neither of two enabled actions that share a key in one window. The
            // command's own action gives up its key, and so does any other command already using
            // the item's. An item without a key leaves them as they are.
            if (!item.key.isEmpty()) {
                setCommandKey(command, QKeySequence());
                for (QAction *other : std::as_const(m_actions)) {
                    if (other->shortcut() == item.key) other->setShortcut(QKeySequence());
                }
            }
            connect(action, &QAction::triggered, this, [this, command] { run(command); });
        } else if (item.action) {
            connect(action, &QAction::triggered, this, item.action);
        }
        action->setShortcut(item.key);
        addAction(action);
        if (item.shownInMenu) menu->addAction(action);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(mapToGlobal(at)); });
    return menu;
}

// Only grids added here have their typed cell taken over before a save or close, keep the save key
// live and follow the opener's read-only rule.
void RecordForm::addGrid(DataGrid *grid) {
    if (grid) m_grids.append(grid);
}

void RecordForm::setNamedCommand(const QString &name, std::function<bool()> command) {
    m_namedCommands.insert(name, std::move(command));
}

bool RecordForm::runCommand(const QString &name) {
    const auto command = m_namedCommands.value(name);
    // An unknown name gives an empty function, which must not be called; it answers false like a
    // command that failed.
    return command && command();
}

void RecordForm::showEvent(QShowEvent *event) {
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Starting over then would take the user out of an edit.
    if (!event->spontaneous()) {
        m_closing = false;
        // The counterpart to closing the cursor on exit: a window shown again opens it anew. If
        // that fails the message is shown and the window still appears, with empty boxes.
        if (m_cursor && !m_cursor->isOpen() && !m_cursor->open()) showWarning(this, m_cursor->lastError());
        afterOpen();
        setMode(Mode::View);
        loadFields();
    }
    QDialog::showEvent(event);
}

void RecordForm::closeEvent(QCloseEvent *event) {
    // m_closing means closeWindow has already asked and settled everything, so the event only has
    // to pass through.
    if (!m_closing && (!closeWithPendingGridEdit() || !settleTypedEdits())) {
        event->ignore();
        return;
    }
    if (!m_closing) {
        dropPending();
        setMode(Mode::View);
        if (!leaving()) {
            event->ignore();
            return;
        }
        if (m_cursor && m_closeCursorOnExit) m_cursor->close();
    }
    // The title bar's close always closes, whatever Esc is set to do.
    QScopedValueRollback closing(m_closing, true);
    QDialog::closeEvent(event);
}

void RecordForm::changeEvent(QEvent *event) {
    // Runs each time the window becomes the active one, not only when it opens, because the user
    // may have changed the layout in another window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) keyboard::activate(keyboard::kPersianLayout);
    QDialog::changeEvent(event);
}

} // namespace vartash::ui

#include "moc_record_form.cpp"
