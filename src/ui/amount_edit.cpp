#include "ui/amount_edit.h"

#include "common/amount.h"

#include <QColor>
#include <QPalette>

namespace vartash::ui {

namespace {
// Latin value of a decimal digit in any script the keyboards give, or -1.
int digitValue(QChar c) {
    const int value = c.digitValue();
    return (value >= 0 && value <= 9) ? value : -1;
}

bool isDecimalSeparator(QChar c) {
    return c == u'.' || c == QChar(0x066B);
}

// Background of a box whose text is not a whole amount.
const QColor kRefusedBackground(255, 205, 205);
} // namespace

AmountEdit::AmountEdit(QWidget *parent) : QLineEdit(parent) {
    // Digits read left to right; the box keeps the right alignment of the Persian windows.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every text, typed, pasted or set by code, is regrouped and checked.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (reformat(text)) return; // the regrouped text has been handled by its own change
        showValidity();
        emit amountChanged(amount());
    });
    connect(this, &QLineEdit::editingFinished, this, &AmountEdit::dropZeroFraction);
}

std::optional<qint64> AmountEdit::tryAmount() const {
    const QString t = text();
    if (t.isEmpty() || t == u"-") return 0;
    return tryParseAmount(t);
}

qint64 AmountEdit::amount() const {
    return tryAmount().value_or(0);
}

void AmountEdit::showValidity() {
    const bool valid = hasValidAmount();
    if (property("amountRefused").toBool() == !valid) return;
    setProperty("amountRefused", !valid);
    if (valid) {
        setPalette(m_paletteBeforeRefusal);
        return;
    }
    m_paletteBeforeRefusal = palette();
    QPalette colours = m_paletteBeforeRefusal;
    colours.setColor(QPalette::Base, kRefusedBackground);
    setPalette(colours);
}

void AmountEdit::dropZeroFraction() {
    const QString t = text();
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0 && hasValidAmount()) setText(t.left(point));
}

void AmountEdit::setAmount(qint64 value) {
    // A value the program sets keeps its sign, whatever the box lets the user type.
    const bool negativeAllowed = m_negativeAllowed;
    m_negativeAllowed = true;
    setText(groupTyped(QString::number(value), true));
    m_negativeAllowed = negativeAllowed;
}

void AmountEdit::setNegativeAllowed(bool allowed) {
    m_negativeAllowed = allowed;
}

QString AmountEdit::groupTyped(const QString &typed, bool negativeAllowed) {
    QString digits;
    QString fraction;
    bool inFraction = false;
    bool negative = false;
    for (QChar c : typed) {
        const int value = digitValue(c);
        if (inFraction) {
            if (value >= 0)
                fraction.append(QChar(u'0' + value));
            else if (isDecimalSeparator(c))
                fraction.append(u'.'); // a second separator keeps the text unreadable, as it is
        } else if (isDecimalSeparator(c)) {
            inFraction = true;
            fraction.append(u'.');
        } else if (value >= 0) {
            if (digits == u"0") digits.clear(); // no leading zeros
            if (digits.size() < kMaxDigits) digits.append(QChar(u'0' + value));
        } else if (c == u'-' && digits.isEmpty() && negativeAllowed) {
            negative = true;
        }
    }
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.append(u',');
        grouped.append(digits.at(i));
    }
    if (!fraction.isEmpty() && grouped.isEmpty()) grouped = QStringLiteral("0");
    if (negative && !(grouped == u"0" && fraction.isEmpty())) grouped.prepend(u'-');
    return grouped + fraction;
}

bool AmountEdit::reformat(const QString &typed) {
    // Keep the cursor behind the same number of digits counted from the right end.
    int digitsRightOfCursor = 0;
    for (qsizetype i = cursorPosition(); i < typed.size(); ++i) {
        if (digitValue(typed.at(i)) >= 0) ++digitsRightOfCursor;
    }
    const QString grouped = groupTyped(typed, m_negativeAllowed);
    if (grouped == typed) return false;
    setText(grouped);
    qsizetype position = grouped.size();
    for (int seen = 0; position > 0 && seen < digitsRightOfCursor;) {
        --position;
        if (grouped.at(position).isDigit()) ++seen;
    }
    // Stay right behind the digit typed, not behind a separator that now follows it.
    while (position > 0 && grouped.at(position - 1) == u',') --position;
    setCursorPosition(int(position));
    return true;
}

} // namespace vartash::ui
