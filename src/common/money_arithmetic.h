#pragma once
// Checked arithmetic on whole-rial amounts. Sums and products are worked out in 128 bits, so that the order of the
// terms never matters and signed overflow is never relied on; only the result is held to what can keep it: 64 bits
// for a figure the program works with, the 18 digits of a decimal(18,0) column for one that is stored.
//
//   AmountSum total;
//   for (const Line &l : lines) total.add(l.amount);
//   const std::optional<qint64> sum = total.value(); // nullopt past 64 bits
//   if (!sum) return fail(amountOutOfRangeText(u"جمع مبالغ", u"سطرهای حواله", total));
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace vartash {

// Wide enough for any sum or product of 64-bit amounts (a compiler extension, hence the keyword that keeps the
// pedantic warning quiet).
__extension__ typedef __int128 WideAmount;

// The digits a decimal(18,0) amount column holds.
constexpr int kAmountColumnDigits = 18;

bool fitsIn64Bits(WideAmount value);
// Whether the value has at most `digits` digits (a decimal(digits,0) column holds it).
bool fitsAmountColumn(WideAmount value, int digits = kAmountColumnDigits);

// a + b, a - b and a × b; nullopt when the result passes the 64-bit range.
std::optional<qint64> addAmounts(qint64 a, qint64 b);
std::optional<qint64> subtractAmounts(qint64 a, qint64 b);
std::optional<qint64> multiplyAmounts(qint64 a, qint64 b);

// A sum kept in 128 bits: terms are added in any order and only the result is checked.
class AmountSum {
public:
    AmountSum() = default;
    explicit AmountSum(WideAmount start) : m_value(start) {}

    AmountSum &add(WideAmount term) {
        m_value += term;
        return *this;
    }
    AmountSum &subtract(WideAmount term) {
        m_value -= term;
        return *this;
    }
    AmountSum &addProduct(qint64 a, qint64 b) { return add(WideAmount(a) * b); }

    WideAmount wide() const { return m_value; }
    bool fits() const { return fitsIn64Bits(m_value); }
    bool fitsColumn(int digits = kAmountColumnDigits) const { return fitsAmountColumn(m_value, digits); }
    // The sum, or nullopt when it passes the 64-bit range.
    std::optional<qint64> value() const;
    QString text() const; // its exact digits, "-" in front when negative

private:
    WideAmount m_value = 0;
};

// The exact digits of a wide value, "-" in front when negative (no separators).
QString wideAmountText(WideAmount value);
// A wide value shown with an amount pattern ("#,", "###,###,###"): as formatAmount shows it when it fits 64 bits,
// otherwise its exact digits, grouped when the pattern groups. For a total cell that is only shown.
QString formatWideAmount(WideAmount value, QStringView pattern);
// The value when it fits 64 bits, otherwise the end of the range it passed (never a wrapped figure).
qint64 clampedTo64Bits(WideAmount value);

// Why a figure cannot be kept: `figure` names it ("جمع پرداخت"), `source` where it comes from (a table and row, a
// key, a report), `value` is the exact figure. Past 64 bits it names the largest number a figure holds; within
// them, the digits of the column (`digits`).
QString amountOutOfRangeText(QStringView figure, QStringView source, WideAmount value,
                             int digits = kAmountColumnDigits);
inline QString amountOutOfRangeText(QStringView figure, QStringView source, const AmountSum &sum,
                                    int digits = kAmountColumnDigits) {
    return amountOutOfRangeText(figure, source, sum.wide(), digits);
}

// The refusal of a computed figure that passes what an amount column holds, where the figure itself cannot be
// given (its sum stopped on the way): `figure` names it and where it comes from ("جمع اعتبار فصل 10100 طرح «12»
// منبع «3»"); `nothingWritten` adds that the computation wrote nothing.
QString amountPastColumnText(const QString &figure, bool nothingWritten = false);

} // namespace vartash
