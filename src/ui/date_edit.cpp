#include "ui/date_edit.h"

#include "common/typed_date.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"

#include <QKeyEvent>

namespace vartash::ui {

PersianDateEdit::PersianDateEdit(QWidget *parent) : QLineEdit(parent) {
    // No input mask and no length limit: a mask keeps the first two digits of "1403/13/40" and reads it as
    // "14/03/13", and a limit cuts a pasted "1402/05/1099 abc" to another date. The box keeps whatever is typed or
    // pasted, so that the check reads it whole and a refusal shows it as it came.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString PersianDateEdit::date() const {
    if (isEmptyDate()) return QString();
    if (showsStoredDate()) return m_stored;
    const TypedDate typed = readTypedDate(text());
    return typed.ok() ? typed.stored : text().trimmed();
}

void PersianDateEdit::setDate(const QString &date) {
    m_stored.clear();
    setText(date);
}

void PersianDateEdit::setStoredDate(const QString &stored, const QString &shown) {
    m_stored = stored;
    setText(shown);
}

bool PersianDateEdit::isEmptyDate() const {
    QString digits = text();
    digits.remove(u'/');
    return digits.trimmed().isEmpty();
}

bool PersianDateEdit::check(bool emptyAllowed) {
    if (isEmptyDate() && emptyAllowed) return true;
    const QString title = fieldTitle();
    if (isEmptyDate() && !title.isEmpty()) {
        // A box that must hold a date says so by its name, rather than refusing an empty year.
        showInformation(this, texts::kFieldRequired.arg(title));
        setFocus();
        return false;
    }
    if (showsStoredDate()) return true;
    const TypedDate typed = readTypedDate(text());
    if (typed.ok()) {
        if (text() != typed.stored) setText(typed.stored);
        return true;
    }
    // The typed text stays, so the user corrects it and a later check names the same first reason.
    showInformation(this, title.isEmpty() ? typed.check.message
                                          : texts::kAmountRefusedInField.arg(title, text().trimmed(),
                                                                             typed.check.message.trimmed()));
    setFocus();
    return false;
}

void PersianDateEdit::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (!check()) {
            event->accept(); // a refused date goes nowhere: the focus stays on it
            return;
        }
        emit dateConfirmed(date());
        event->ignore(); // the window's Enter chain decides where the focus goes
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool checkDateBoxes(const QList<QLineEdit *> &boxes, bool emptyAllowed) {
    for (QLineEdit *box : boxes) {
        auto *date = qobject_cast<PersianDateEdit *>(box);
        if (date && !date->check(emptyAllowed)) return false;
    }
    return true;
}

} // namespace vartash::ui

#include "moc_date_edit.cpp"
