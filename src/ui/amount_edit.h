// Edit box for whole-rial amounts: thousands separators appear as the user types, digits are Latin
// whatever keyboard layout typed them, and the value is read as a 64-bit whole number. A text the box cannot
// take exactly (a fraction, letters, a sign where negatives are off, more digits than the column holds) is left
// as it stands, coloured, and never rewritten into another amount; meanwhile the box counts what it held before the
// text was typed, and its check refuses the text with its reason and puts that back.
#pragma once

#include "common/amount.h"
#include "ui/box_caption.h"

#include <QLineEdit>
#include <QPalette>

#include <optional>

namespace vartash::ui {

class AmountEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(qint64 amount READ amount WRITE setAmount NOTIFY amountChanged USER true)
public:
    // decimal(18,0) columns hold at most 18 digits.
    static constexpr int kMaxDigits = 18;

    explicit AmountEdit(QWidget *parent = nullptr);

    // The typed amount; empty text counts 0, and so does a refused one (see hasValidAmount).
    qint64 amount() const;
    // The typed amount (0 for empty text), or nullopt when the text is refused.
    std::optional<qint64> tryAmount() const;
    // False while the text is refused; the box is then coloured and its tool tip says why.
    bool hasValidAmount() const { return tryAmount().has_value(); }
    // Why the text is refused, in a sentence; empty when it is taken.
    QString refusal() const;
    // The text as the user typed it, before the box regrouped its digits: what a refusal quotes.
    QString typedText() const { return m_typed; }
    // Shows the refusal naming the field and puts the focus in the box; true when the text is taken. A refused text
    // then gives way to what the box held before it was typed, so that the box, its row and every figure worked out
    // from it hold the same amount.
    bool checkAmount();
    // What the box counts: its amount while its text is taken, else the amount it held before the text was typed;
    // null for an empty box (or one that held nothing). What a bound row takes and a total adds up.
    QVariant checkedValue() const;
    qint64 checkedAmount() const { return checkedValue().toLongLong(); }
    void setAmount(qint64 value);
    // Whether negative amounts may be typed (a leading "-"); off by default.
    void setNegativeAllowed(bool allowed);
    // The field's name in messages (see box_caption.h).
    void setFieldTitle(const QString &title) { setBoxCaption(this, title); }
    QString fieldTitle() const { return boxCaption(this); }

    // How the box shows a text that reads as an amount: Latin digits grouped by thousands, the sign typed in front,
    // and a zero fraction kept while typing; a text with a 0 before other digits as typed (its digits in Latin),
    // without the box's separators. Nullopt for a text that does not read as one.
    static std::optional<QString> shownForm(const QString &typed);

signals:
    void amountChanged(qint64 amount);

private:
    TypedAmount read() const;
    // Regroups a text the box takes; true when it had to be changed.
    bool reformat(const QString &typed);
    // Records what the user typed at each character of a new text, and sets the text the box reads from it.
    void trackSeparators(const QString &text);
    // Keeps the text as the user typed it beside the regrouped text the box shows.
    void noteTyped(const QString &text);
    void showValidity();
    void dropZeroFraction();
    // The text as it stands becomes what the box holds, when the box takes it.
    void settle();
    // Back to what the box held.
    void restoreHeld();
    bool m_negativeAllowed = false;
    // A negative value the program itself put into a box that refuses typed negatives stays readable.
    std::optional<qint64> m_valueSetByProgram;
    QString m_typed;        // the text as typed, quoted when it is refused
    QString m_shown;        // the box's text when m_typed was last brought up to date
    QString m_reading;      // the text read as the amount: the box's text as the user typed its separators
    QList<QChar> m_typedAs; // per character of the box's text: what the user typed there; null for a box's separator
    bool m_regrouping = false;
    bool m_userEdit = false;      // the change under way is the user's (typed, pasted, deleted)
    std::optional<qint64> m_held; // what the box held when its text last settled; nullopt: nothing
    QPalette m_paletteBeforeRefusal;
};

// The first enabled amount box under `window` whose text is refused: its message is shown, the focus goes there and
// false is returned, so a save that does not run through a record form stops the same way.
bool checkAmountBoxes(QWidget *window);

} // namespace vartash::ui
