// Edit box for whole-rial amounts: thousands separators appear as the user types, digits are Latin
// whatever keyboard layout typed them, and the value is read as a 64-bit whole number.
#pragma once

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
    // The typed amount, or nullopt when the text holds a fraction that is not all zeros.
    std::optional<qint64> tryAmount() const;
    // False while the text holds a fraction that is not all zeros; the box is then coloured.
    bool hasValidAmount() const { return tryAmount().has_value(); }
    void setAmount(qint64 value);
    // Whether negative amounts may be typed (a leading "-"); off by default.
    void setNegativeAllowed(bool allowed);

    // Digits grouped by thousands from a typed, pasted or given text: other characters dropped, Persian and
    // Arabic-Indic digits made Latin, leading zeros removed, "-" kept in front when allowed. A decimal separator
    // ("." or "٫") and what follows it are kept, as "." and digits, so that a fraction is never read as more
    // whole rials.
    static QString groupTyped(const QString &typed, bool negativeAllowed);

signals:
    void amountChanged(qint64 amount);

private:
    // Regroups the text; true when it had to be changed.
    bool reformat(const QString &typed);
    void showValidity();
    void dropZeroFraction();
    bool m_negativeAllowed = false;
    QPalette m_paletteBeforeRefusal;
};

} // namespace vartash::ui
