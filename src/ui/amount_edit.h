// Edit box for whole-rial amounts: thousands separators appear as the user types, digits are Latin
// whatever keyboard layout typed them, and the value is read as a 64-bit whole number.
#pragma once

#include <QLineEdit>

namespace vartash::ui {

class AmountEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(qint64 amount READ amount WRITE setAmount NOTIFY amountChanged USER true)
public:
    // decimal(18,0) columns hold at most 18 digits.
    static constexpr int kMaxDigits = 18;

    explicit AmountEdit(QWidget *parent = nullptr);

    // The typed amount; empty text counts 0.
    qint64 amount() const;
    void setAmount(qint64 value);
    // Whether negative amounts may be typed (a leading "-"); off by default.
    void setNegativeAllowed(bool allowed);

    // Digits grouped by thousands from a typed text: other characters dropped, Persian and
    // Arabic-Indic digits made Latin, leading zeros removed, "-" kept in front when allowed.
    static QString groupTyped(const QString &typed, bool negativeAllowed);

signals:
    void amountChanged(qint64 amount);

private:
    void reformat(const QString &typed);
    bool m_negativeAllowed = false;
};

} // namespace vartash::ui
