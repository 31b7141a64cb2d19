#include "ui/amount_edit.h"

#include "common/amount.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"

#include <QColor>
#include <QPalette>

#include <utility>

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

bool isGroupSeparator(QChar c) {
    return c == u',' || c == QChar(0x066C);
}

// Background of a box whose text is refused.
const QColor kRefusedBackground(255, 205, 205);
} // namespace

AmountEdit::AmountEdit(QWidget *parent) : QLineEdit(parent) {
    // Digits read left to right; the box keeps the right alignment of the Persian windows.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every text, typed, pasted or set by code, is read by the same rule.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A text the program puts in is what the box holds; one the user types is held once it is taken.
        const bool setByProgram = !std::exchange(m_userEdit, false) && !m_regrouping;
        trackSeparators(text);
        noteTyped(text);
        if (reformat(text)) { // the regrouped text has been handled by its own change
            if (setByProgram) settle();
            return;
        }
        if (setByProgram) settle();
        showValidity();
        emit amountChanged(amount());
    });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        dropZeroFraction();
        settle();
    });
    // Only the value the program put in keeps its negative; what the user types or pastes is read as typed. The
    // user's change is told before the text's.
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_valueSetByProgram.reset();
        m_userEdit = true;
    });
}

void AmountEdit::settle() {
    const TypedAmount typed = read();
    if (typed.ok()) m_held = typed.value;
}

void AmountEdit::restoreHeld() {
    if (m_held)
        setAmount(*m_held);
    else
        clear();
}

QVariant AmountEdit::checkedValue() const {
    const TypedAmount typed = read();
    const std::optional<qint64> value = typed.ok() ? typed.value : m_held;
    return value ? QVariant(*value) : QVariant();
}

TypedAmount AmountEdit::read() const {
    TypedAmount typed = readTypedAmount(m_reading, {.negativeAllowed = m_negativeAllowed, .maxDigits = kMaxDigits});
    if (typed.refusal == TypedAmount::Refusal::Negative && m_valueSetByProgram &&
        readTypedAmount(m_reading, {.negativeAllowed = true, .maxDigits = kMaxDigits}).value == m_valueSetByProgram)
        return {m_valueSetByProgram, TypedAmount::Refusal::None};
    return typed;
}

std::optional<qint64> AmountEdit::tryAmount() const {
    const TypedAmount typed = read();
    if (typed.isEmpty()) return 0;
    return typed.value;
}

qint64 AmountEdit::amount() const {
    return tryAmount().value_or(0);
}

QString AmountEdit::refusal() const {
    return amountRefusalText(read().refusal, kMaxDigits);
}

bool AmountEdit::checkAmount() {
    const QString why = refusal();
    if (why.isEmpty()) {
        settle();
        return true;
    }
    const QString title = fieldTitle();
    // The refused text is quoted as the user typed it, not as the box regrouped the digits before it.
    showWarning(this, title.isEmpty() ? texts::kAmountRefused.arg(m_typed, why)
                                      : texts::kAmountRefusedInField.arg(title, m_typed, why));
    setFocus(Qt::OtherFocusReason);
    restoreHeld();
    return false;
}

void AmountEdit::showValidity() {
    const QString why = refusal();
    const bool valid = why.isEmpty();
    setToolTip(why);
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
    m_valueSetByProgram = value;
    setText(QString::number(value));
}

void AmountEdit::setNegativeAllowed(bool allowed) {
    m_negativeAllowed = allowed;
    showValidity();
}

std::optional<QString> AmountEdit::shownForm(const QString &typed) {
    // A negative is shown like any other amount; whether this box takes it is read() 's business. An empty box
    // stays empty: it holds no amount, and showing "0" there would store 0 where nothing was given.
    const TypedAmount read = readTypedAmount(typed, {.negativeAllowed = true, .maxDigits = kMaxDigits});
    if (!read.ok() || read.isEmpty()) return std::nullopt;
    QString digits;
    QString fraction;
    bool inFraction = false;
    for (QChar c : typed) {
        const int value = digitValue(c);
        if (isDecimalSeparator(c)) {
            inFraction = true;
            fraction.append(u'.');
        } else if (value >= 0) {
            (inFraction ? fraction : digits).append(QChar(u'0' + value));
        }
    }
    // A 0 before other digits is never dropped: taken away as the next digit is typed, it would turn "01,234" (a
    // decimal comma the rule refuses) into 1,234. Such a text is shown as the user typed it, without the box's
    // separators (its digits in Latin), and read by the rule as it stands.
    if (digits.size() > 1 && digits.front() == u'0') {
        QString asTyped;
        for (QChar c : QStringView(typed).trimmed())
            asTyped.append(digitValue(c) >= 0 ? QChar(u'0' + digitValue(c)) : c);
        return asTyped;
    }
    const QStringView sign = QStringView(typed).trimmed().left(1);
    return (sign == u"-" || sign == u"+" ? sign.toString() : QString()) + groupThousands(digits) + fraction;
}

void AmountEdit::trackSeparators(const QString &text) {
    // What the user typed at each character of the box: the character itself, or, for a separator the box's
    // regrouping put in, nothing. A change keeps the record of the characters before and after what it replaced,
    // and what it put in is the user's (or the program's). A regrouping of a text with separators the user typed
    // keeps them the user's, of the kind typed, even where the box shows them in its own kind: the group typed on
    // after them is read against them, as anywhere else.
    QList<QChar> typedAs(text.size());
    if (m_regrouping) {
        QChar userKind;
        for (QChar c : std::as_const(m_reading))
            if (isGroupSeparator(c)) userKind = c;
        for (qsizetype i = 0; i < text.size(); ++i) typedAs[i] = isGroupSeparator(text.at(i)) ? userKind : text.at(i);
    } else {
        const qsizetype shorter = qMin(m_shown.size(), text.size());
        qsizetype prefix = 0;
        while (prefix < shorter && m_shown.at(prefix) == text.at(prefix)) ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
               m_shown.at(m_shown.size() - 1 - suffix) == text.at(text.size() - 1 - suffix))
            ++suffix;
        for (qsizetype i = 0; i < text.size(); ++i) typedAs[i] = text.at(i);
        for (qsizetype i = 0; i < prefix; ++i) typedAs[i] = m_typedAs.value(i);
        for (qsizetype i = 0; i < suffix; ++i) typedAs[text.size() - 1 - i] = m_typedAs.value(m_shown.size() - 1 - i);
    }
    m_typedAs = typedAs;

    // The box's own separators are read as standing where the user's own would: left out when the user typed none
    // (the digits are regrouped), of the user's kind beside those typed, so that a separator typed in the wrong place
    // is refused and a thousands group typed after the regrouped digits is taken.
    QChar typedKind;
    for (qsizetype i = 0; i < typedAs.size() && typedKind.isNull(); ++i)
        if (isGroupSeparator(typedAs.at(i))) typedKind = typedAs.at(i);
    m_reading.clear();
    for (qsizetype i = 0; i < typedAs.size(); ++i) {
        if (!typedAs.at(i).isNull())
            m_reading.append(typedAs.at(i));
        else if (!typedKind.isNull())
            m_reading.append(typedKind);
    }
}

void AmountEdit::noteTyped(const QString &text) {
    // Characters added at the end (typing) extend what was typed; any other change starts again from the text.
    if (!m_regrouping) {
        if (!m_shown.isEmpty() && text.startsWith(m_shown))
            m_typed += text.mid(m_shown.size());
        else
            m_typed = text;
    }
    m_shown = text;
}

bool AmountEdit::reformat(const QString &typed) {
    std::optional<QString> shown = shownForm(m_reading);
    // A refused text stays exactly as it was typed, so the user sees what to correct.
    if (!shown) return false;
    // Blanks around the digits stay where they were typed: a digit typed after one ("7 7") is then read with it, as
    // the register's cells read it, and refused.
    qsizetype lead = 0;
    while (lead < typed.size() && typed.at(lead).isSpace()) ++lead;
    qsizetype trail = 0;
    while (trail < typed.size() - lead && typed.at(typed.size() - 1 - trail).isSpace()) ++trail;
    shown = typed.left(lead) + *shown + typed.right(trail);
    if (*shown == typed) return false;
    // Keep the cursor behind the same number of digits counted from the right end.
    int digitsRightOfCursor = 0;
    for (qsizetype i = cursorPosition(); i < typed.size(); ++i) {
        if (digitValue(typed.at(i)) >= 0) ++digitsRightOfCursor;
    }
    const QString grouped = *shown;
    m_regrouping = true;
    setText(grouped);
    m_regrouping = false;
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

bool checkAmountBoxes(QWidget *window) {
    if (!window) return true;
    for (AmountEdit *box : window->findChildren<AmountEdit *>()) {
        if (box->isEnabled() && !box->isReadOnly() && !box->checkAmount()) return false;
    }
    return true;
}

} // namespace vartash::ui

#include "moc_amount_edit.cpp"
