#include "ui/date_edit.h"

#include "common/persian_date.h"
#include "ui/message_box.h"

#include <QKeyEvent>

namespace vartash::ui {

PersianDateEdit::PersianDateEdit(QWidget *parent) : QLineEdit(parent) {
    // Two digits each, slashes kept in the text: "96/05/12".
    setInputMask(QStringLiteral("99/99/99;_"));
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString PersianDateEdit::date() const {
    return isEmptyDate() ? QString() : text();
}

void PersianDateEdit::setDate(const QString &date) {
    setText(date);
}

bool PersianDateEdit::isEmptyDate() const {
    QString digits = text();
    digits.remove(u'/');
    return digits.trimmed().isEmpty();
}

bool PersianDateEdit::check(bool emptyAllowed) {
    if (isEmptyDate() && emptyAllowed) return true;
    const DateCheckResult result = checkPersianDate(text());
    if (result.ok()) return true;
    showInformation(this, result.message);
    clear();
    setFocus();
    return false;
}

void PersianDateEdit::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (check()) emit dateConfirmed(date());
        event->ignore(); // the window's Enter chain decides where the focus goes
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace vartash::ui
