#include "report/quotient.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace vartash::report {

namespace {

// Magnitudes are worked on unsigned, with every product checked by a division rather than an overflow builtin, which
// some compilers leave to a runtime library that is not linked.
__extension__ typedef unsigned __int128 Magnitude;

constexpr Magnitude kLargestMagnitude = (Magnitude(1) << 127) - 1; // of a numerator
// A denominator up to 2^120 leaves room for ten times a remainder below it, which each digit needs.
constexpr Magnitude kLargestDenominator = Magnitude(1) << 120;
// 10^36 is below 2^120: a quotient rounded to that many places keeps its denominator.
constexpr int kMostRoundedPlaces = 36;

Magnitude magnitude(WideAmount value) {
    return value < 0 ? Magnitude(0) - Magnitude(value) : Magnitude(value);
}

bool multiply(Magnitude a, Magnitude b, Magnitude *product) {
    if (a != 0 && b > kLargestMagnitude / a) return false;
    *product = a * b;
    return true;
}

Magnitude greatestCommonDivisor(Magnitude a, Magnitude b) {
    while (b != 0) {
        const Magnitude rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

Magnitude powerOfTen(int exponent) {
    Magnitude power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10u;
    return power;
}

QString digitsOf(Magnitude value) {
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(value % 10u)));
        value /= 10u;
    } while (value != 0);
    return digits;
}

// Orders a / b and c / d (all at least 0, b and d above 0) exactly: the whole parts decide, else the fractions
// do, compared as their reciprocals are (in reverse), as a continued fraction is read. No product is formed.
int compareFractions(Magnitude a, Magnitude b, Magnitude c, Magnitude d) {
    int direction = 1;
    while (true) {
        const Magnitude wholeA = a / b, wholeC = c / d;
        if (wholeA != wholeC) return wholeA < wholeC ? -direction : direction;
        const Magnitude restA = a % b, restC = c % d;
        if (restA == 0 || restC == 0) return restA == restC ? 0 : (restA == 0 ? -direction : direction);
        a = b;
        b = restA;
        c = d;
        d = restC;
        direction = -direction;
    }
}

// The number of decimals after which the quotient over `denominator` ends, or -1 when it never ends (the
// denominator has a prime factor other than 2 and 5).
int endingPlaces(Magnitude denominator) {
    int twos = 0, fives = 0;
    while (denominator % 2u == 0) {
        denominator /= 2u;
        ++twos;
    }
    while (denominator % 5u == 0) {
        denominator /= 5u;
        ++fives;
    }
    return denominator == 1 ? std::max(twos, fives) : -1;
}

} // namespace

std::optional<Quotient> Quotient::of(WideAmount numerator, WideAmount denominator) {
    if (denominator == 0) return std::nullopt;
    const bool negative = (numerator < 0) != (denominator < 0);
    Magnitude top = magnitude(numerator), bottom = magnitude(denominator);
    const Magnitude common = greatestCommonDivisor(top, bottom);
    top /= common;
    bottom /= common;
    if (top > kLargestMagnitude || bottom > kLargestDenominator) return std::nullopt;
    return Quotient(negative ? -WideAmount(top) : WideAmount(top), WideAmount(bottom));
}

std::optional<Quotient> Quotient::ofDouble(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 0x1p100) return std::nullopt;
    if (value == 0.0) return Quotient();
    int exponent = 0;
    // value = mantissa × 2^(exponent - 53) with a whole mantissa of at most 53 bits.
    const double mantissa = std::ldexp(std::frexp(value, &exponent), 53);
    const int shift = exponent - 53;
    const auto whole = WideAmount(qint64(mantissa));
    if (shift >= 0) return Quotient(whole * (WideAmount(1) << shift), 1);
    if (-shift > 120) return std::nullopt;
    return of(whole, WideAmount(1) << -shift);
}

std::optional<Quotient> Quotient::ofShortestDecimal(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // "d.ddde±x" with as few digits as read back to the same double.
    const QString text = QString::number(std::fabs(value), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(u'e');
    if (e < 0) return std::nullopt;
    const QString digits = text.left(e).remove(u'.');
    const int exponent = text.mid(e + 1).toInt() - int(digits.size() - 1); // value = digits × 10^exponent
    Magnitude whole = 0;
    for (QChar c : digits) whole = whole * 10u + Magnitude(c.unicode() - u'0'); // at most 17 digits
    if (exponent >= 0) {
        if (exponent > kMostRoundedPlaces || !multiply(whole, powerOfTen(exponent), &whole)) return std::nullopt;
        return Quotient(value < 0 ? -WideAmount(whole) : WideAmount(whole), 1);
    }
    if (-exponent > kMostRoundedPlaces) return std::nullopt;
    return of(value < 0 ? -WideAmount(whole) : WideAmount(whole), WideAmount(powerOfTen(-exponent)));
}

double Quotient::toDouble() const {
    constexpr WideAmount kExact = WideAmount(1) << 53; // below it a double holds each term exactly
    if (m_numerator > -kExact && m_numerator < kExact && m_denominator < kExact)
        return double(m_numerator) / double(m_denominator);
    return double(static_cast<long double>(m_numerator) / static_cast<long double>(m_denominator));
}

std::optional<Quotient> Quotient::plus(const Quotient &other) const {
    // Over the least common multiple of the denominators, so that sums of percentages stay small.
    const Magnitude common = greatestCommonDivisor(Magnitude(m_denominator), Magnitude(other.m_denominator));
    const Magnitude thisFactor = Magnitude(other.m_denominator) / common;
    const Magnitude otherFactor = Magnitude(m_denominator) / common;
    Magnitude denominator = 0, left = 0, right = 0;
    if (!multiply(Magnitude(m_denominator), thisFactor, &denominator) ||
        !multiply(magnitude(m_numerator), thisFactor, &left) ||
        !multiply(magnitude(other.m_numerator), otherFactor, &right))
        return std::nullopt;
    const bool leftNegative = m_numerator < 0, rightNegative = other.m_numerator < 0;
    Magnitude sum = 0;
    bool negative = false;
    if (leftNegative == rightNegative) {
        if (left > kLargestMagnitude - right) return std::nullopt;
        sum = left + right;
        negative = leftNegative;
    } else {
        sum = left >= right ? left - right : right - left;
        negative = left >= right ? leftNegative : rightNegative;
    }
    return of(negative ? -WideAmount(sum) : WideAmount(sum), WideAmount(denominator));
}

std::optional<Quotient> Quotient::minus(const Quotient &other) const {
    return plus(other.negated());
}

std::optional<Quotient> Quotient::times(const Quotient &other) const {
    // Each numerator is first divided by what it shares with the other's denominator.
    const Magnitude a = magnitude(m_numerator), b = magnitude(other.m_numerator);
    if (a == 0 || b == 0) return Quotient();
    const Magnitude firstCommon = greatestCommonDivisor(a, Magnitude(other.m_denominator));
    const Magnitude secondCommon = greatestCommonDivisor(b, Magnitude(m_denominator));
    Magnitude numerator = 0, denominator = 0;
    if (!multiply(a / firstCommon, b / secondCommon, &numerator) ||
        !multiply(Magnitude(m_denominator) / secondCommon, Magnitude(other.m_denominator) / firstCommon, &denominator))
        return std::nullopt;
    const bool negative = (m_numerator < 0) != (other.m_numerator < 0);
    return of(negative ? -WideAmount(numerator) : WideAmount(numerator), WideAmount(denominator));
}

std::optional<Quotient> Quotient::dividedBy(const Quotient &other) const {
    if (other.m_numerator == 0) return std::nullopt;
    // The reciprocal's denominator may pass what a quotient keeps, so the product is formed from its terms.
    const Magnitude a = magnitude(m_numerator), b = magnitude(other.m_numerator);
    if (a == 0) return Quotient();
    const Magnitude numeratorsCommon = greatestCommonDivisor(a, b);
    const Magnitude denominatorsCommon =
        greatestCommonDivisor(Magnitude(m_denominator), Magnitude(other.m_denominator));
    Magnitude numerator = 0, denominator = 0;
    if (!multiply(a / numeratorsCommon, Magnitude(other.m_denominator) / denominatorsCommon, &numerator) ||
        !multiply(Magnitude(m_denominator) / denominatorsCommon, b / numeratorsCommon, &denominator))
        return std::nullopt;
    const bool negative = (m_numerator < 0) != (other.m_numerator < 0);
    return of(negative ? -WideAmount(numerator) : WideAmount(numerator), WideAmount(denominator));
}

int Quotient::compare(const Quotient &other) const {
    if (sign() != other.sign()) return sign() < other.sign() ? -1 : 1;
    const int order = compareFractions(magnitude(m_numerator), Magnitude(m_denominator), magnitude(other.m_numerator),
                                       Magnitude(other.m_denominator));
    return sign() < 0 ? -order : order;
}

Quotient::Digits Quotient::digits(int places, Halves halves) const {
    places = std::max(places, 0);
    const Magnitude denominator = Magnitude(m_denominator);
    Magnitude whole = magnitude(m_numerator) / denominator;
    Magnitude rest = magnitude(m_numerator) % denominator;
    QString fraction(places, u'0');
    for (int i = 0; i < places; ++i) {
        rest *= 10u; // below ten times the denominator, within 128 bits
        fraction[i] = QChar(u'0' + int(rest / denominator));
        rest %= denominator;
    }
    const Magnitude twice = rest * 2u;
    const bool lastOdd = places > 0 ? (fraction.at(places - 1).unicode() - u'0') % 2 != 0 : whole % 2u != 0;
    if (twice > denominator || (twice == denominator && (halves == Halves::AwayFromZero || lastOdd))) {
        int i = places - 1;
        while (i >= 0 && fraction.at(i) == u'9') fraction[i--] = u'0';
        if (i >= 0)
            fraction[i] = QChar(fraction.at(i).unicode() + 1);
        else
            ++whole;
    }
    return Digits{m_numerator < 0, digitsOf(whole), fraction};
}

std::optional<Quotient> Quotient::rounded(int places, Halves halves) const {
    places = std::clamp(places, 0, kMostRoundedPlaces);
    const Digits d = digits(places, halves);
    Magnitude whole = 0;
    for (QChar c : d.whole)
        if (!multiply(whole, 10u, &whole) || (whole += Magnitude(c.unicode() - u'0')) > kLargestMagnitude)
            return std::nullopt;
    Magnitude fraction = 0;
    for (QChar c : d.fraction) fraction = fraction * 10u + Magnitude(c.unicode() - u'0');
    const Magnitude scale = powerOfTen(places);
    Magnitude scaled = 0;
    if (!multiply(whole, scale, &scaled) || scaled > kLargestMagnitude - fraction) return std::nullopt;
    const WideAmount numerator = WideAmount(scaled + fraction);
    return of(d.negative ? -numerator : numerator, WideAmount(scale));
}

int Quotient::plainPlaces() const {
    const Magnitude denominator = Magnitude(m_denominator);
    const Magnitude whole = magnitude(m_numerator) / denominator;
    int places = 0;
    if (whole != 0) {
        places = std::max(0, 15 - int(digitsOf(whole).size()));
    } else {
        // Zeros right after the point: below 0.0001 a decimal's plain text keeps fifteen places in all.
        Magnitude rest = magnitude(m_numerator) % denominator;
        int zeros = 0;
        while (rest != 0 && zeros < 4 && rest * 10u < denominator) {
            rest *= 10u;
            ++zeros;
        }
        places = zeros < 4 ? zeros + 15 : 15;
    }
    const int ending = endingPlaces(denominator);
    return ending > places && ending <= 18 ? ending : places;
}

QString Quotient::text() const {
    const Digits d = digits(plainPlaces(), kShownHalves);
    QString fraction = d.fraction;
    while (fraction.endsWith(u'0')) fraction.chop(1);
    if (d.whole == u"0" && fraction.isEmpty()) return d.whole;
    const QString digits = fraction.isEmpty() ? d.whole : d.whole + u'.' + fraction;
    return d.negative ? u'-' + digits : digits;
}

QVariant quotientValue(const Quotient &quotient) {
    // Code that reads a template value as a double or a text (QVariant::toDouble, toString) gets the quotient's.
    static const bool converters = [] {
        QMetaType::registerConverter<Quotient, double>(&Quotient::toDouble);
        QMetaType::registerConverter<Quotient, QString>(&Quotient::text);
        return true;
    }();
    Q_UNUSED(converters);
    return QVariant::fromValue(quotient);
}

const Quotient *quotientOf(const QVariant &value) {
    return value.metaType() == QMetaType::fromType<Quotient>() ? static_cast<const Quotient *>(value.constData())
                                                               : nullptr;
}

std::optional<Quotient> exactNumber(const QVariant &number) {
    if (const Quotient *q = quotientOf(number)) return *q;
    if (number.typeId() == QMetaType::LongLong) return Quotient::whole(number.toLongLong());
    return std::nullopt;
}

QString quotientTermsPastMessage(const QString &operation, const QString &source) {
    // The operation reads left to right and the expression in its own direction, whatever the message's direction.
    const QString why = QStringLiteral("صورت یا مخرج کسر آن از 128 بیت بیشتر است");
    return QStringLiteral("حاصل \u2066%1\u2069 دقیق نگه داشته نمی‌شود: %2؛ در عبارت "
                          "«\u2068%3\u2069»")
        .arg(operation, why, source);
}

} // namespace vartash::report
