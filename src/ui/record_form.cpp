#include "ui/record_form.h"

#include "common/amount.h"
#include "ui/amount_edit.h"
#include "ui/confirmation_prompt.h"
#include "ui/date_edit.h"
#include "ui/keyboard_layout.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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
QString sourceText(const QWidget *widget)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    return QString();
}

bool isEnterKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Same stored value: nulls and empty texts count alike, other values by their text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool aEmpty = a.isNull() || a.toString().isEmpty();
    const bool bEmpty = b.isNull() || b.toString().isEmpty();
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    return a.toString() == b.toString();
}
} // namespace

RecordForm::RecordForm(FormContext context, QWidget *parent) : QDialog(parent), m_context(std::move(context))
{
    setLayoutDirection(Qt::RightToLeft);
    const QList<QPair<Command, QKeySequence>> defaults{
        {Command::Edit, QKeySequence(Qt::Key_F6)},   {Command::Save, QKeySequence(Qt::Key_F2)},
        {Command::New, QKeySequence(Qt::Key_F5)},    {Command::Delete, QKeySequence(Qt::Key_F7)},
        {Command::Search, QKeySequence(Qt::Key_F9)}, {Command::Close, QKeySequence(Qt::Key_Escape)},
        {Command::Next, QKeySequence()},             {Command::Previous, QKeySequence()},
    };
    for (const auto &[command, key] : defaults) {
        auto *action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, command = command] { run(command); });
        addAction(action);
        m_actions.insert(command, action);
    }
    m_rights.insert(Command::Edit, RightsRequest{QStringLiteral("insert"), 1});
    m_rights.insert(Command::New, RightsRequest{QStringLiteral("insert"), 1});
    m_rights.insert(Command::Save, RightsRequest{QStringLiteral("insert"), 1});
    m_rights.insert(Command::Delete, RightsRequest{QStringLiteral("delet"), 1});
}

RecordForm::~RecordForm()
{
    if (m_cursor)
        m_cursor->setSaveHandler({});
    for (const auto &connection : std::as_const(m_cursorConnections))
        disconnect(connection);
}

// ---------------------------------------------------------------- data

void RecordForm::setRecordCursor(RecordCursor *cursor, bool closeOnExit)
{
    for (const auto &connection : std::as_const(m_cursorConnections))
        disconnect(connection);
    m_cursorConnections.clear();
    if (m_cursor)
        m_cursor->setSaveHandler({});
    m_cursor = cursor;
    m_closeCursorOnExit = closeOnExit;
    if (m_cursor) {
        // Stores the cursor makes on its own (moving, appending, re-reading) run this window's save path.
        m_cursor->setSaveHandler([this](RecordCursor &) { return savePath(false); });
        m_cursor->setReadOnly(m_readOnly);
        connectCursor();
    }
    loadFields();
    updateCommandStates();
}

void RecordForm::connectCursor()
{
    RecordCursor *cursor = m_cursor;
    m_cursorConnections << connect(cursor, &RecordCursor::currentChanged, this, [this] {
        loadFields();
        updateCommandStates();
    });
    m_cursorConnections << connect(cursor, &RecordCursor::rowsReloaded, this, [this] {
        loadFields();
        updateCommandStates();
    });
    m_cursorConnections << connect(cursor, &RecordCursor::stateChanged, this, [this] { updateCommandStates(); });
    m_cursorConnections << connect(cursor, &RecordCursor::fieldChanged, this,
                                   [this](const QString &field, const QVariant &) {
                                       if (!m_stateRules.isEmpty())
                                           updateCommandStates();
                                       if (m_loading)
                                           return;
                                       for (const Binding &binding : std::as_const(m_bindings)) {
                                           if (binding.column == field && binding.editor &&
                                               !sameValue(editorValue(binding), m_cursor->value(field)))
                                               loadField(binding);
                                       }
                                   });
    m_cursorConnections << connect(cursor, &RecordCursor::pendingDropped, this, [this](const QString &) {
        if (m_droppingOnPurpose)
            return;
        loadFields();
        showInformation(this, texts::kPendingEditDropped);
    });
    m_cursorConnections << connect(cursor, &RecordCursor::errorOccurred, this,
                                   [this](const QString &message) { showWarning(this, message); });
}

void RecordForm::bindField(QWidget *editor, const QString &column, const FieldOptions &options)
{
    if (!editor)
        return;
    m_bindings.append(Binding{editor, column, options});
    watchEditor(editor);
    editor->installEventFilter(this);
    loadField(m_bindings.constLast());
    applyFieldStates();
}

void RecordForm::setFieldEditable(QWidget *editor, bool editable)
{
    for (Binding &binding : m_bindings) {
        if (binding.editor == editor)
            binding.options.editable = editable;
    }
    applyFieldStates();
}

QWidget *RecordForm::fieldFor(const QString &column) const
{
    for (const Binding &binding : m_bindings) {
        if (binding.column == column)
            return binding.editor;
    }
    return nullptr;
}

void RecordForm::watchEditor(QWidget *editor)
{
    if (editor->property("vartashWatched").toBool())
        return;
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

void RecordForm::onEditorChanged(QWidget *editor)
{
    if (m_loading)
        return;
    if (m_mode == Mode::Edit && !m_readOnly && m_cursor && m_cursor->isOpen()) {
        for (const Binding &binding : std::as_const(m_bindings)) {
            if (binding.editor == editor && !qobject_cast<QLabel *>(editor))
                writeField(binding);
        }
    }
    for (const RunningTotal &total : std::as_const(m_totals)) {
        if (total.sources.contains(editor)) {
            recomputeTotals();
            break;
        }
    }
}

QVariant RecordForm::editorValue(const Binding &binding) const
{
    QWidget *editor = binding.editor;
    if (auto *amount = qobject_cast<AmountEdit *>(editor))
        return amount->text().isEmpty() ? QVariant() : QVariant(amount->amount());
    if (auto *date = qobject_cast<PersianDateEdit *>(editor))
        return date->date().isEmpty() ? QVariant() : QVariant(date->date());
    if (auto *box = qobject_cast<QCheckBox *>(editor))
        return box->isChecked() ? binding.options.checkedText : binding.options.uncheckedText;
    const QString text = sourceText(editor);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void RecordForm::writeField(const Binding &binding)
{
    const QVariant value = editorValue(binding);
    // Showing a row must not start an edit; only a real change reaches the buffer.
    if (sameValue(value, m_cursor->value(binding.column)))
        return;
    QScopedValueRollback loading(m_loading, true);
    m_cursor->setValue(binding.column, value);
}

void RecordForm::loadField(const Binding &binding)
{
    QWidget *editor = binding.editor;
    if (!editor)
        return;
    const bool onRow = m_cursor && m_cursor->isOpen() &&
                       (m_cursor->position() >= 0 || m_cursor->state() == RecordCursor::State::Insert);
    const QVariant value = onRow ? m_cursor->value(binding.column) : QVariant();
    const QString text = value.isNull() ? QString() : value.toString();
    QScopedValueRollback loading(m_loading, true);
    if (auto *amount = qobject_cast<AmountEdit *>(editor)) {
        if (text.isEmpty())
            amount->clear();
        else
            amount->setAmount(amountFromVariant(value));
    } else if (auto *date = qobject_cast<PersianDateEdit *>(editor)) {
        date->setDate(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        plain->setPlainText(text);
    } else if (auto *box = qobject_cast<QCheckBox *>(editor)) {
        box->setChecked(text == binding.options.checkedText);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto *label = qobject_cast<QLabel *>(editor)) {
        label->setText(text);
    }
}

void RecordForm::loadFields()
{
    for (const Binding &binding : std::as_const(m_bindings))
        loadField(binding);
    // Totals follow the shown texts; the loaded row is not changed by it.
    recomputeTotals();
}

void RecordForm::applyFieldStates()
{
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.editor || qobject_cast<QLabel *>(binding.editor))
            continue;
        binding.editor->setEnabled(m_mode == Mode::Edit && !m_readOnly && binding.options.editable);
    }
}

// ---------------------------------------------------------------- modes and commands

void RecordForm::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_cursor)
        m_cursor->setReadOnly(readOnly);
    if (readOnly && m_mode == Mode::Edit) {
        dropPending();
        setMode(Mode::View);
    }
    applyFieldStates();
    updateCommandStates();
}

void RecordForm::setMode(Mode mode)
{
    const bool changed = m_mode != mode;
    m_mode = mode;
    applyFieldStates();
    updateCommandStates();
    if (changed)
        emit modeChanged(mode);
}

void RecordForm::setCommandKey(Command command, const QKeySequence &key)
{
    // One key serves one command of the window.
    for (QAction *action : std::as_const(m_actions)) {
        if (!key.isEmpty() && action->shortcut() == key)
            action->setShortcut(QKeySequence());
    }
    m_actions.value(command)->setShortcut(key);
}

void RecordForm::attachButton(Command command, QAbstractButton *button, ButtonStyle style)
{
    if (!button)
        return;
    m_buttons.append(AttachedButton{command, button, style});
    // Enter belongs to the field chain, never to whichever button happens to be the default.
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setAutoDefault(false);
    connect(button, &QAbstractButton::clicked, this, [this, command] { run(command); });
    updateCommandStates();
}

void RecordForm::addStateRule(QWidget *widget, std::function<bool()> enabledWhen)
{
    m_stateRules.append({widget, std::move(enabledWhen)});
    updateCommandStates();
}

void RecordForm::setCommandHandler(Command command, std::function<void()> handler)
{
    m_handlers.insert(command, std::move(handler));
}

void RecordForm::setRightsRequest(Command command, std::optional<RightsRequest> request)
{
    m_rights.insert(command, request);
}

bool RecordForm::isAvailable(Command command) const
{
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
        return open && !m_readOnly && m_mode == Mode::Edit;
    case Command::New:
        return open && !m_readOnly;
    case Command::Delete:
        return onRow && !m_readOnly && m_mode == Mode::View && m_cursor->state() == RecordCursor::State::Browse;
    case Command::Next:
        return onRow && !m_cursor->atLast();
    case Command::Previous:
        return onRow && !m_cursor->atFirst();
    }
    return false;
}

void RecordForm::updateCommandStates()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(isAvailable(it.key()));
    for (const AttachedButton &attached : std::as_const(m_buttons)) {
        if (!attached.button)
            continue;
        const bool available = isAvailable(attached.command);
        if (attached.style == ButtonStyle::HideWhenUnavailable)
            attached.button->setVisible(available);
        attached.button->setEnabled(available);
    }
    for (const auto &[widget, enabledWhen] : std::as_const(m_stateRules)) {
        if (widget)
            widget->setEnabled(enabledWhen());
    }
    emit commandStatesChanged();
}

bool RecordForm::run(Command command)
{
    if (!isAvailable(command))
        return false;
    if (auto handler = m_handlers.value(command)) {
        if (command != Command::Close && !rightsAllow(m_rights.value(command)))
            return false;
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
        closeWindow();
        return true;
    case Command::Next:
        return moveBy(1);
    case Command::Previous:
        return moveBy(-1);
    }
    return false;
}

bool RecordForm::rightsAllow(const std::optional<RightsRequest> &request)
{
    if (!request)
        return true;
    if (!m_context.rightsTest) {
        qWarning("RecordForm %s: no rights test in the context, action refused", qPrintable(objectName()));
        return false;
    }
    const RightsOutcome outcome = m_context.rightsTest(*request);
    if (outcome == RightsOutcome::Refused)
        showAccessRestricted(m_context.registry, this);
    return outcome == RightsOutcome::Allowed;
}

bool RecordForm::startEdit()
{
    if (!rightsAllow(m_rights.value(Command::Edit)))
        return false;
    if (!m_cursor->edit())
        return false;
    setMode(Mode::Edit);
    focusChainStart();
    return true;
}

bool RecordForm::startNew()
{
    if (!rightsAllow(m_rights.value(Command::New)))
        return false;
    // A pending edit is stored by the cursor through this window's save path first.
    if (!m_cursor->append())
        return false;
    setMode(Mode::Edit);
    loadFields();
    focusChainStart();
    return true;
}

bool RecordForm::deleteCurrent()
{
    if (m_deleteNeedsCode && !confirmCode(this, m_context.confirmationCodeMatches))
        return false;
    if (!rightsAllow(m_rights.value(Command::Delete)))
        return false;
    if (!m_deleteQuestion.isEmpty() && !askYesNo(this, m_deleteQuestion))
        return false;
    if (!m_cursor->remove())
        return false;
    loadFields();
    updateCommandStates();
    return true;
}

bool RecordForm::moveBy(int step)
{
    const bool moved = step > 0 ? m_cursor->next() : m_cursor->previous();
    loadFields();
    updateCommandStates();
    return moved;
}

void RecordForm::dropPending()
{
    if (!m_cursor || !m_cursor->isOpen())
        return;
    if (m_cursor->state() == RecordCursor::State::Edit || m_cursor->state() == RecordCursor::State::Insert) {
        QScopedValueRollback dropping(m_droppingOnPurpose, true);
        m_cursor->cancel();
    }
    loadFields();
}

void RecordForm::closeWindow()
{
    dropPending();
    setMode(Mode::View);
    if (!m_closeOnEscape)
        return;
    QScopedValueRollback closing(m_closing, true);
    if (m_cursor && m_closeCursorOnExit)
        m_cursor->close();
    QDialog::reject();
}

void RecordForm::reject()
{
    // Esc and the title bar's close end up here: both drop what was not saved.
    if (m_closing)
        QDialog::reject();
    else
        closeWindow();
}

// ---------------------------------------------------------------- the save path

bool RecordForm::save()
{
    return savePath(true);
}

bool RecordForm::savePath(bool explicitSave)
{
    if (m_saving || !m_cursor || !m_cursor->isOpen() || m_readOnly)
        return false;
    if (!rightsAllow(m_rights.value(Command::Save)))
        return false;
    for (const QPointer<QWidget> &field : chainOrBindings()) {
        if (field && !runFieldCheck(field))
            return false;
    }
    if (!validate())
        return false;

    QScopedValueRollback saving(m_saving, true);
    const bool pending = m_cursor->state() != RecordCursor::State::Browse || m_cursor->isModified();
    if (pending) {
        recomputeTotals();
        beforePost();
        if (m_stampEnabled && m_context.auditStamp) {
            const AuditStamp stamp = m_context.auditStamp();
            if (m_cursor->hasField(m_stampUser))
                m_cursor->setValue(m_stampUser, stamp.user);
            if (m_cursor->hasField(m_stampDate))
                m_cursor->setValue(m_stampDate, stamp.date);
            if (m_cursor->hasField(m_stampTime))
                m_cursor->setValue(m_stampTime, stamp.timeText());
        }
        if (!m_cursor->post())
            return false;  // the cursor has shown the driver's message
    }
    afterSave();
    emit saved();
    if (explicitSave) {
        if (m_pleaseWaitOnSave)
            showPleaseWait(m_context.registry, this);
        setMode(m_stayInEditAfterSave ? Mode::Edit : Mode::View);
        loadFields();
    }
    return true;
}

void RecordForm::setAuditStampColumns(const QString &user, const QString &date, const QString &time)
{
    m_stampUser = user;
    m_stampDate = date;
    m_stampTime = time;
}

// ---------------------------------------------------------------- keyboard flow and figures

void RecordForm::setEnterChain(const QList<QWidget *> &chain, bool lastSaves)
{
    m_chain.clear();
    for (QWidget *widget : chain) {
        m_chain.append(widget);
        widget->installEventFilter(this);
    }
    m_lastEnterSaves = lastSaves;
}

QList<QPointer<QWidget>> RecordForm::chainOrBindings() const
{
    if (!m_chain.isEmpty())
        return m_chain;
    QList<QPointer<QWidget>> chain;
    for (const Binding &binding : m_bindings) {
        if (binding.editor && !qobject_cast<QLabel *>(binding.editor))
            chain.append(binding.editor);
    }
    return chain;
}

void RecordForm::setFieldCheck(QWidget *editor, std::function<bool()> check)
{
    m_checks.insert(editor, std::move(check));
    editor->installEventFilter(this);
}

bool RecordForm::runFieldCheck(QWidget *editor)
{
    if (!editor->isEnabled())
        return true;
    if (auto check = m_checks.value(editor))
        return check();
    if (auto *date = qobject_cast<PersianDateEdit *>(editor))
        return date->check();
    return true;
}

void RecordForm::focusChainStart()
{
    for (const QPointer<QWidget> &widget : chainOrBindings()) {
        if (widget && widget->isEnabled() && widget->isVisibleTo(this)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool RecordForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(event))) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const QList<QPointer<QWidget>> chain = chainOrBindings();
        const int index = chain.indexOf(widget);
        if (widget && index >= 0) {
            if (!runFieldCheck(widget))
                return true;
            for (int next = index + 1; next < chain.size(); ++next) {
                QWidget *candidate = chain.at(next);
                if (candidate && candidate->isEnabled() && candidate->isVisibleTo(this)) {
                    candidate->setFocus(Qt::TabFocusReason);
                    return true;
                }
            }
            if (m_lastEnterSaves)
                run(Command::Save);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecordForm::addRunningTotal(const RunningTotal &total)
{
    m_totals.append(total);
    // Figures line up on the right as in every amount box of the program.
    if (auto *edit = qobject_cast<QLineEdit *>(total.display)) {
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (QWidget *source : total.sources)
        watchEditor(source);
    recomputeTotals();
}

qint64 RecordForm::computeTotal(const RunningTotal &total) const
{
    QList<qint64> values;
    values.reserve(total.sources.size());
    for (QWidget *source : total.sources)
        values.append(parseAmount(sourceText(source)));
    if (total.combine)
        return total.combine(values);
    qint64 sum = 0;
    for (qint64 value : values)
        sum += value;
    return sum;
}

void RecordForm::recomputeTotals()
{
    for (const RunningTotal &total : std::as_const(m_totals)) {
        const qint64 value = computeTotal(total);
        const QString shown = formatAmount(value, total.format);
        if (auto *edit = qobject_cast<QLineEdit *>(total.display))
            edit->setText(shown);
        else if (auto *label = qobject_cast<QLabel *>(total.display))
            label->setText(shown);
        // Only a row being edited takes the figure; looking at a row never changes it.
        if (!total.column.isEmpty() && m_cursor && m_cursor->isOpen() && !m_loading &&
            (m_cursor->state() == RecordCursor::State::Edit || m_cursor->state() == RecordCursor::State::Insert) &&
            m_cursor->hasField(total.column) &&
            (m_cursor->value(total.column).isNull() || m_cursor->amount(total.column) != value)) {
            QScopedValueRollback loading(m_loading, true);
            m_cursor->setValue(total.column, value);
        }
    }
}

// ---------------------------------------------------------------- window life

void RecordForm::afterOpen()
{
    if (m_cursor && m_cursor->position() < 0)
        m_cursor->first();
}

void RecordForm::applyOpenOptions(const OpenOptions &options)
{
    setReadOnly(options.readOnly);
    receiveOpenValues(options.values);
}

void RecordForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        m_closing = false;
        if (m_cursor && !m_cursor->isOpen() && !m_cursor->open())
            showWarning(this, m_cursor->lastError());
        afterOpen();
        setMode(Mode::View);
        loadFields();
    }
    QDialog::showEvent(event);
}

void RecordForm::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        dropPending();
        setMode(Mode::View);
        if (m_cursor && m_closeCursorOnExit)
            m_cursor->close();
    }
    // The title bar's close always closes, whatever Esc is set to do.
    QScopedValueRollback closing(m_closing, true);
    QDialog::closeEvent(event);
}

void RecordForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        keyboard::activate(keyboard::kPersianLayout);
    QDialog::changeEvent(event);
}

} // namespace vartash::ui
