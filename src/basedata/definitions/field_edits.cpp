/*
 * Keeps a set of edit boxes and the cursor's current row in step in both directions. Cursor
 * signals lead to showRow, which fills the boxes; typing leads to write, which fills the row's
 * buffer. The flag m_showing is shared by both and stops one direction from setting off the other.
 * Enter is caught by the event filter and handed to enter, which follows the order of binding.
 */
#include "basedata/definitions/field_edits.h"

#include "db/record_cursor.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace vartash::basedata::definitions {

FieldEdits::FieldEdits(db::RecordCursor *cursor, QObject *parent) : QObject(parent), m_cursor(cursor) {
    connect(cursor, &db::RecordCursor::currentChanged, this, &FieldEdits::showRow);
    connect(cursor, &db::RecordCursor::rowsReloaded, this, &FieldEdits::showRow);
    connect(cursor, &db::RecordCursor::posted, this, &FieldEdits::showRow);
    connect(cursor, &db::RecordCursor::stateChanged, this, &FieldEdits::showRow);
    connect(cursor, &db::RecordCursor::fieldChanged, this, &FieldEdits::showRow);
}

void FieldEdits::bind(QLineEdit *edit, const QString &field) {
    m_bindings.append({edit, field, {}});
    edit->installEventFilter(this);
    // textEdited reports typing alone, not setText, so showing a row does not write it back.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { write(field, text); });
    showRow();
}

void FieldEdits::bind(QComboBox *box, const QString &field) {
    m_bindings.append({box, field, {}});
    box->installEventFilter(this);
    // Unlike textEdited, currentTextChanged also fires when showRow sets the text; the m_showing
    // test in write drops that echo.
    connect(box, &QComboBox::currentTextChanged, this, [this, field](const QString &text) { write(field, text); });
    showRow();
}

void FieldEdits::setEnterCheck(QWidget *box, std::function<bool()> check) {
    for (Binding &binding : m_bindings) {
        if (binding.box == box) binding.check = std::move(check);
    }
}

void FieldEdits::setEditable(QWidget *box, bool editable) {
    // A line edit is made read-only and not disabled, so its text can still be selected and
    // copied.
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setReadOnly(!editable);
    else if (box)
        box->setEnabled(editable);
}

void FieldEdits::setAllEditable(bool editable) {
    for (const Binding &binding : std::as_const(m_bindings)) setEditable(binding.box, editable);
}

bool FieldEdits::isEditable(QWidget *box) const {
    if (auto *edit = qobject_cast<QLineEdit *>(box)) return !edit->isReadOnly();
    return box && box->isEnabled();
}

void FieldEdits::showRow() {
    if (m_showing) return;
    m_showing = true;
    // A row being inserted may have no position yet, so its state counts as having a row too.
    // Without a row the boxes are emptied.
    const bool has =
        m_cursor->isOpen() && (m_cursor->position() >= 0 || m_cursor->state() == db::RecordCursor::State::Insert);
    for (const Binding &binding : std::as_const(m_bindings)) {
        const QString text = has ? m_cursor->text(binding.field) : QString();
        if (auto *edit = qobject_cast<QLineEdit *>(binding.box.data())) {
            // Setting an equal text would still move the caret and clear the selection, so
            // unchanged boxes are left alone.
            if (edit->text() != text) edit->setText(text);
        } else if (auto *box = qobject_cast<QComboBox *>(binding.box.data())) {
            if (box->currentText() != text) box->setCurrentText(text);
        }
    }
    m_showing = false;
}

void FieldEdits::write(const QString &field, const QString &text) {
    if (m_showing || !m_cursor->isOpen() ||
        (m_cursor->position() < 0 && m_cursor->state() != db::RecordCursor::State::Insert))
        return;
    if (m_cursor->text(field) == text) return;
    m_showing = true; // the box already shows what it wrote
    // An emptied box stores null, not an empty string.
    m_cursor->setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
    m_showing = false;
}

bool FieldEdits::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < m_bindings.size(); ++i) {
                if (m_bindings.at(i).box == watched) {
                    enter(i);
                    // The key is consumed here, so the dialog does not also take Enter as a press
                    // of its default button.
                    return true;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void FieldEdits::enter(int index) {
    // A copy, so the check may change the bindings while it runs.
    const Binding binding = m_bindings.at(index);
    if (binding.check && !binding.check()) return;
    for (int next = index + 1; next < m_bindings.size(); ++next) {
        QWidget *box = m_bindings.at(next).box;
        // Hidden or deleted boxes are skipped: with the second of three boxes hidden, Enter in the
        // first goes to the third.
        if (box && box->isVisible()) {
            box->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (m_walkEnd) m_walkEnd();
}

} // namespace vartash::basedata::definitions
