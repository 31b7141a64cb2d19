#pragma once
// A quotient of whole numbers kept exactly: what "/" and AVG give in a template when their operands are whole. A
// double holds 15 to 17 significant digits, so a quotient of 18-digit amounts printed from one shows a neighbour of
// the figure (999,999,999,999,999,999 / 1 as 1,000,000,000,000,000,000); here the numerator and the denominator are
// kept in 128 bits, and every digit printed is worked out from them.
#include "common/money_arithmetic.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

namespace vartash::report {

class Quotient {
public:
    Quotient() = default; // 0
    // numerator / denominator in lowest terms; nullopt over 0, or when the terms cannot be kept (the denominator
    // past 2^120, where working out the digits would pass 128 bits).
    static std::optional<Quotient> of(WideAmount numerator, WideAmount denominator);
    static Quotient whole(qint64 value) { return Quotient(value, 1); }
    // A double exactly, as the quotient of a whole number over a power of two; nullopt when it is not finite, past
    // 2^100 or finer than 2^-120.
    static std::optional<Quotient> ofDouble(double value);
    // A decimal as the shortest decimal text that reads back as it (1.005, not its binary neighbour
    // 1.00499999999999989...): the figure a user typed or a database handed over, which a shown figure rounds.
    // nullopt when it is not finite or its digits pass what a quotient keeps.
    static std::optional<Quotient> ofShortestDecimal(double value);

    WideAmount numerator() const { return m_numerator; }
    WideAmount denominator() const { return m_denominator; } // above 0
    int sign() const { return m_numerator < 0 ? -1 : (m_numerator > 0 ? 1 : 0); }
    // The whole part, cut toward zero.
    WideAmount wholePart() const { return m_numerator / m_denominator; }
    // Whether the whole part is within the 64-bit range of the figures: a quotient past it is refused as a whole
    // number past it is.
    bool fitsIn64Bits() const { return vartash::fitsIn64Bits(wholePart()); }
    double toDouble() const;

    // Exact arithmetic; nullopt when a term passes what the quotient keeps, and for a quotient over 0.
    std::optional<Quotient> plus(const Quotient &other) const;
    std::optional<Quotient> minus(const Quotient &other) const;
    std::optional<Quotient> times(const Quotient &other) const;
    std::optional<Quotient> dividedBy(const Quotient &other) const;
    Quotient negated() const { return Quotient(-m_numerator, m_denominator); }
    // -1, 0 or 1, exactly.
    int compare(const Quotient &other) const;

    // Where a half at the last digit kept goes.
    enum class Halves { ToEven, AwayFromZero };
    // The value rounded once to `places` decimals: the digits before the point (without sign) and after it.
    struct Digits {
        bool negative = false; // the value's own sign, also when its digits are all 0
        QString whole;
        QString fraction; // exactly `places` digits
    };
    Digits digits(int places, Halves halves) const;
    // The value rounded once to `places` decimals (at most 36), as a quotient; nullopt when it passes 128 bits.
    std::optional<Quotient> rounded(int places, Halves halves) const;
    // The decimals of the plain text: fifteen significant digits as a decimal's plain text has them (fifteen places
    // below 0.0001), never cutting the whole part; a quotient that ends within 18 places shows all its digits.
    int plainPlaces() const;
    // The plain text: "-" when negative, digits, "." and the decimals of plainPlaces() without trailing zeros,
    // rounded as shown quotients are.
    QString text() const;

    friend bool operator==(const Quotient &a, const Quotient &b) {
        return a.m_numerator == b.m_numerator && a.m_denominator == b.m_denominator;
    }

private:
    Quotient(WideAmount numerator, WideAmount denominator) : m_numerator(numerator), m_denominator(denominator) {}

    WideAmount m_numerator = 0;
    WideAmount m_denominator = 1;
};

// A printed quotient is rounded once, at the last digit shown, a half going away from zero: the rule of ROUND(), of
// a decimal read from data and of the number patterns, so that one value shows one figure in every report, window
// and file (1/8 at two decimals is 0.13 everywhere). Amounts worked out to a whole rial and stored keep their own
// rounding, a half to the even rial.
constexpr Quotient::Halves kShownHalves = Quotient::Halves::AwayFromZero;

// Why a result of exact arithmetic has no value when its terms pass what a quotient keeps (a numerator or denominator
// past 128 bits, as a sum of quotients over two 19-digit denominators has): the figure itself may be small (-34.46),
// so it is not told as a number past the 64-bit range. `operation` is what was worked out, `source` the expression.
QString quotientTermsPastMessage(const QString &operation, const QString &source);

// A quotient as a template value, and the quotient a value holds (nullptr when it holds none).
QVariant quotientValue(const Quotient &quotient);
const Quotient *quotientOf(const QVariant &value);
// A number as toNumber gives it, as a quotient when it is one or a whole number; nothing for a decimal.
std::optional<Quotient> exactNumber(const QVariant &number);

} // namespace vartash::report

Q_DECLARE_METATYPE(vartash::report::Quotient)
