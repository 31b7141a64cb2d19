#include "ui/amount_edit.h"

#include "common/amount.h"

namespace vartash::ui {

namespace {
// Latin value of a decimal digit in any script the keyboards give, or -1.
int digitValue(QChar c)
{
    const int value = c.digitValue();
    return (value >= 0 && value <= 9) ? value : -1;
}
} // namespace

AmountEdit::AmountEdit(QWidget *parent) : QLineEdit(parent)
{
    // Digits read left to right; the box keeps the right alignment of the Persian windows.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, &AmountEdit::reformat);
    connect(this, &QLineEdit::textChanged, this, [this] { emit amountChanged(amount()); });
}

qint64 AmountEdit::amount() const
{
    return parseAmount(text());
}

void AmountEdit::setAmount(qint64 value)
{
    setText(groupTyped(QString::number(value), true));
}

void AmountEdit::setNegativeAllowed(bool allowed)
{
    m_negativeAllowed = allowed;
}

QString AmountEdit::groupTyped(const QString &typed, bool negativeAllowed)
{
    QString digits;
    bool negative = false;
    for (QChar c : typed) {
        const int value = digitValue(c);
        if (value >= 0) {
            if (digits == u"0")
                digits.clear();  // no leading zeros
            if (digits.size() < kMaxDigits)
                digits.append(QChar(u'0' + value));
        } else if (c == u'-' && digits.isEmpty() && negativeAllowed) {
            negative = true;
        }
    }
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(u',');
        grouped.append(digits.at(i));
    }
    if (negative && !(grouped == u"0"))
        grouped.prepend(u'-');
    return grouped;
}

void AmountEdit::reformat(const QString &typed)
{
    // Keep the cursor behind the same number of digits counted from the right end.
    int digitsRightOfCursor = 0;
    for (qsizetype i = cursorPosition(); i < typed.size(); ++i) {
        if (digitValue(typed.at(i)) >= 0)
            ++digitsRightOfCursor;
    }
    const QString grouped = groupTyped(typed, m_negativeAllowed);
    if (grouped == typed)
        return;
    setText(grouped);
    qsizetype position = grouped.size();
    for (int seen = 0; position > 0 && seen < digitsRightOfCursor;) {
        --position;
        if (grouped.at(position).isDigit())
            ++seen;
    }
    // Stay right behind the digit typed, not behind a separator that now follows it.
    while (position > 0 && grouped.at(position - 1) == u',')
        --position;
    setCursorPosition(int(position));
}

} // namespace vartash::ui
