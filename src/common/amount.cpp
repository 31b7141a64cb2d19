/*
 * Reads whole amounts, decimal numbers and codes from text, and turns amounts and percentages back
 * into text, with rounding done in integers. tryParseAmount is the lenient reader beneath
 * parseAmount, amountFromVariant and sumAmounts. readTypedAmount checks grouping, fraction, length
 * and sign first, so that it can name a reason for refusing, and only then calls it for the value.
 * The percentage functions work in hundredths and share one routine for the final text. No state
 * is kept between calls.
 */
#include "amount.h"
#include "money_arithmetic.h"
#include "typed_date.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace vartash {
namespace {

// A whole part and hundredths as a decimal text, without trailing zeros ("0/38", "12/5", "7").
QString withHundredths(const QString &wholePart, quint64 fraction, QChar decimalSeparator) {
    if (fraction == 0) return wholePart;
    // The fraction must be below 100. Padding keeps 5 hundredths as "05", which would otherwise
    // read as five tenths, and one trailing zero is dropped, so 50 gives "5".
    QString f = QString::number(fraction).rightJustified(2, u'0');
    if (f.endsWith(u'0')) f.chop(1);
    return wholePart + decimalSeparator + f;
}

// Value of a Latin, Persian or Arabic-Indic digit; -1 for anything else.
int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= 0x06F0 && u <= 0x06F9) return u - 0x06F0;
    if (u >= 0x0660 && u <= 0x0669) return u - 0x0660;
    return -1;
}

bool isGroupSeparator(QChar c) {
    return c == u',' || c == QChar(0x066C);
}

// A slash is not read as a decimal sign, although a percentage text can be written with one.
bool isDecimalPoint(QChar c) {
    return c == u'.' || c == QChar(0x066B);
}

} // namespace

std::optional<qint64> tryParseAmount(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;

    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }

    // Accumulate as a negative number so that the most negative 64-bit value still reads.
    qint64 value = 0;
    bool sawDigit = false;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Group sizes are not checked here: "12,34" reads as 1234, while "12," and ",12" are
        // refused. readTypedAmount is the strict reader.
        if (isGroupSeparator(c)) {
            // A separator stands only between digits.
            if (!sawDigit || i + 1 >= text.size() || digitValue(text[i + 1]) < 0) return std::nullopt;
            continue;
        }
        if (isDecimalPoint(c)) break;
        const int d = digitValue(c);
        if (d < 0) return std::nullopt;
        // Tests before multiplying, so the product cannot overflow. With value at
        // -922337203685477580, a digit 8 still passes and gives the lowest 64-bit number, while
        // for 9 the limit becomes -922337203685477579 and the text is refused.
        if (value < (lowest + d) / 10) return std::nullopt;
        value = value * 10 - d;
        sawDigit = true;
    }
    if (!sawDigit) return std::nullopt;

    // A fraction is allowed only when it is all zeros: the value is still a whole number.
    if (i < text.size()) {
        // "12." and "12.00" both read as 12. A second point or a separator after the point has no
        // digit value and is refused.
        for (++i; i < text.size(); ++i)
            if (digitValue(text[i]) != 0) return std::nullopt;
    }

    if (negative) return value;
    // The lowest value has no positive counterpart, so 9223372036854775808 reads only with a minus
    // sign.
    if (value == lowest) return std::nullopt;
    return -value;
}

qint64 parseAmount(QStringView text) {
    // Empty and unreadable text both give 0 and cannot be told from a real zero; use
    // tryParseAmount where that matters.
    return tryParseAmount(text).value_or(0);
}

qint64 amountFromVariant(const QVariant &value) {
    if (value.isNull()) return 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // A value too large for the signed type counts as 0 instead of wrapping to a negative
        // amount.
        return u > qulonglong(std::numeric_limits<qint64>::max()) ? 0 : qint64(u);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // 2^63 is the first double beyond the 64-bit range.
        if (!std::isfinite(d) || d != std::trunc(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return 0;
        // The cast is defined only within the range tested above. A fractional value has already
        // given 0 and is not rounded.
        return qint64(d);
    }
    default:
        return parseAmount(value.toString());
    }
}

std::optional<qint64> sumAmounts(const QStringList &texts) {
    AmountSum total;
    // An unreadable text adds 0 and does not make the sum fail.
    for (const QString &t : texts) total.add(parseAmount(t));
    return total.value();
}

// Only the presence of a comma and the number of zeros in the pattern count. "#,##0" shows zero as
// "0", while "#,###" has no required digit and gives an empty text for it.
QString formatAmount(qint64 value, QStringView pattern) {
    const bool grouped = pattern.contains(u',');
    const qsizetype minDigits = pattern.count(u'0');

    // Negated as unsigned, because the lowest 64-bit value cannot be negated as signed.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    QString digits = magnitude == 0 ? QString() : QString::number(magnitude);
    if (digits.size() < minDigits) digits = digits.rightJustified(minDigits, u'0');
    if (digits.isEmpty()) return {};

    if (grouped) digits = groupThousands(digits);
    return value < 0 ? u'-' + digits : digits;
}

QString groupThousands(QStringView digits, QChar separator) {
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before a digit when the digits left are a multiple of three: of seven
        // digits, before the second and the fifth. A sign would be counted as a digit, so
        // formatAmount adds it afterwards.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

QString plainAmount(qint64 value) {
    return QString::number(value);
}

std::optional<qint64> percentHundredths(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    if (value == 0.0) return 0;
    // Rounded on the value's fifteen significant decimal digits, as the display pattern has always done, so
    // that 1.005 shows as 1.01 and not as the binary neighbour's 1.
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde+XX
    const QString mantissa = e.left(1) + e.mid(2, 14);
    const int exponent = e.mid(e.indexOf(u'e') + 1).toInt();
    // For 1.005 the mantissa is 100500000000000 and the exponent 0, so three digits, 100, are
    // kept; the next digit is 5 and the result is 101 hundredths.
    const int kept = exponent + 3; // digits of the mantissa before the cut at hundredths
    // Eighteen digits still fit after rounding up, so values from 10^16 are refused.
    if (kept > 18) return std::nullopt;
    quint64 hundredths = 0;
    if (kept > 0) {
        // Past the fifteen digits of the mantissa, zeros fill the places.
        for (int i = 0; i < kept; ++i)
            hundredths = hundredths * 10 + (i < mantissa.size() ? quint64(mantissa[i].unicode() - u'0') : 0);
        if (kept < mantissa.size() && mantissa[kept] >= u'5') ++hundredths;
    } else if (kept == 0 && mantissa[0] >= u'5') {
        // From 0.005 up to 0.01 no digit is kept, but the first one rounds up to one hundredth;
        // anything smaller stays 0.
        hundredths = 1;
    }
    return value < 0 ? -qint64(hundredths) : qint64(hundredths); // at most 10^18
}

QString percentText(double value, QChar decimalSeparator) {
    const std::optional<qint64> hundredths = percentHundredths(value);
    if (!hundredths || *hundredths == 0) return {};
    // The sign is set aside before dividing, since -50 hundredths has a whole part of 0 and would
    // lose its minus.
    const quint64 magnitude = quint64(*hundredths < 0 ? -*hundredths : *hundredths);
    const QString text = withHundredths(QString::number(magnitude / 100), magnitude % 100, decimalSeparator);
    return *hundredths < 0 ? u'-' + text : text;
}

QString exactPercentText(qint64 part, qint64 whole, QChar decimalSeparator) {
    // Only a zero whole gives an empty text. A zero part gives "0", unlike percentText, which
    // leaves zero empty.
    if (whole == 0) return {};
    __extension__ typedef unsigned __int128 Wide; // part × 10000 passes 2^63
    const auto magnitude = [](qint64 v) { return v < 0 ? Wide(0) - Wide(v) : Wide(v); };
    const bool negative = (part < 0) != (whole < 0);
    const Wide scaled = magnitude(part) * 10000u;
    const Wide divisor = magnitude(whole);
    Wide hundredths = scaled / divisor;
    const Wide twiceRest = scaled % divisor * 2u;
    // Halves round away from zero: 2 of 3 is 20000 / 3 = 6666 with rest 2, and twice the rest
    // passes 3, so the text shows 66 and 67 hundredths.
    if (twiceRest >= divisor) ++hundredths;
    QString wholePart;
    // The digits are taken one by one because the whole part can exceed 64 bits.
    for (Wide rest = hundredths / 100u; rest != 0; rest /= 10u) wholePart.prepend(QChar(u'0' + int(rest % 10u)));
    if (wholePart.isEmpty()) wholePart = QStringLiteral("0");
    const QString text = withHundredths(wholePart, quint64(hundredths % 100u), decimalSeparator);
    return negative && hundredths != 0 ? u'-' + text : text;
}

qint64 percentOfAmount(qint64 amount, qint64 percent) {
    return fractionOfAmount(amount, percent, 100);
}

// Rounds to the nearest whole, with halves going to the even neighbour: 1 percent of 250 gives 2,
// of 350 gives 4, and of -350 gives -4. The denominator must be above zero, as it divides and also
// serves as the limit in the half tests.
qint64 fractionOfAmount(qint64 amount, qint64 numerator, qint64 denominator) {
    // amount × numerator / denominator split as (q × denominator + r) × numerator so that no step leaves 64 bits
    // for real amounts.
    const qint64 q = amount / denominator;
    const qint64 r = amount % denominator;
    const qint64 part = r * numerator; // |part| < denominator × |numerator|
    qint64 result = q * numerator + part / denominator;
    const qint64 rest = part % denominator; // same sign as part
    const qint64 twice = 2 * rest;
    if (twice > denominator || (twice == denominator && (result % 2 != 0)))
        ++result;
    else if (twice < -denominator || (twice == -denominator && (result % 2 != 0)))
        --result;
    return result;
}

// Empty input returns neither a value nor a refusal, so the caller has to tell it apart from a
// read amount.
TypedAmount readTypedAmount(QStringView typed, AmountRules rules) {
    const QStringView text = typed.trimmed();
    if (text.isEmpty()) return {};
    using R = TypedAmount::Refusal;

    const bool negative = text.front() == u'-';
    const qsizetype start = (negative || text.front() == u'+') ? 1 : 0;
    int points = 0;
    bool nonZeroFraction = false;
    int significantDigits = 0;
    // Separators group the whole part by thousands: one to three digits, then groups of exactly three, all with the
    // same separator. Any other place for one leaves the amount open to more than one reading ("12,34").
    QChar separator;
    int leadingDigits = 0;  // digits before the first separator
    bool zeroFirst = false; // the first of them is 0
    int groupDigits = 0;    // digits since the last separator
    bool misgrouped = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        const int digit = digitValue(c);
        if (isDecimalPoint(c)) {
            // The last group is checked here when a point ends it, and after the loop when the
            // text does. "12,34" ends with a group of two and is misgrouped.
            if (points == 0 && !separator.isNull() && groupDigits != 3) misgrouped = true;
            ++points;
        } else if (digit >= 0) {
            if (points > 0) {
                nonZeroFraction = nonZeroFraction || digit != 0;
            } else {
                // Leading zeros do not count towards the digit limit.
                if (digit != 0 || significantDigits > 0) ++significantDigits;
                if (separator.isNull() && leadingDigits == 0) zeroFirst = digit == 0;
                ++(separator.isNull() ? leadingDigits : groupDigits);
            }
        } else if (isGroupSeparator(c) && points == 0) {
            if (separator.isNull())
                misgrouped = misgrouped || leadingDigits == 0 || leadingDigits > 3;
            else
                misgrouped = misgrouped || c != separator || groupDigits != 3;
            separator = c;
            groupDigits = 0;
        } else {
            return {std::nullopt, R::NotANumber};
        }
    }
    if (points == 0 && !separator.isNull() && groupDigits != 3) misgrouped = true;
    // The order of these tests decides which reason is given when several apply: "12,34.5" is
    // refused for its fraction, not its grouping.
    if (points > 1) return {std::nullopt, R::NotANumber};
    if (nonZeroFraction) return {std::nullopt, R::Fraction};
    if (misgrouped) return {std::nullopt, R::Grouping};
    // "0,500" groups nothing: it is a fraction written with a decimal comma, or a typing slip.
    if (!separator.isNull() && zeroFirst) return {std::nullopt, R::ZeroFirstGroup};
    if (significantDigits > rules.maxDigits) return {std::nullopt, R::TooManyDigits};
    const std::optional<qint64> value = tryParseAmount(text);
    if (!value) return {std::nullopt, R::NotANumber};
    // The typed sign decides, not the value, so "-0" is also refused where negatives are not
    // allowed.
    if (negative && !rules.negativeAllowed) return {std::nullopt, R::Negative};
    return {value, R::None};
}

QString amountRefusalText(TypedAmount::Refusal refusal, int maxDigits) {
    switch (refusal) {
    case TypedAmount::Refusal::None:
        return QString();
    case TypedAmount::Refusal::NotANumber:
        return QStringLiteral("مبلغ فقط رقم و جداكننده هزارگان مي پذيرد");
    case TypedAmount::Refusal::Fraction:
        return QStringLiteral("مبلغ به ريال است و اعشار نمي پذيرد");
    case TypedAmount::Refusal::Grouping:
        return QStringLiteral("جداكننده هزارگان فقط از يك نوع و ميان دسته هاي سه رقمي مي آيد");
    case TypedAmount::Refusal::ZeroFirstGroup:
        return QStringLiteral("مبلغ پيش از جداكننده هزارگان با صفر آغاز نمي شود؛ مبلغ به ريال است و اعشار نمي پذيرد");
    case TypedAmount::Refusal::Negative:
        return QStringLiteral("مبلغ منفي پذيرفته نمي شود");
    case TypedAmount::Refusal::TooManyDigits:
        return QStringLiteral("مبلغ بيش از %1 رقم نمي پذيرد").arg(maxDigits);
    }
    return QString();
}

// Splits at the first decimal sign and returns a normalised text with Latin digits and a point.
// The fraction stays text, so its trailing zeros survive: "1,234.50" gives "1234.50". A second
// decimal sign falls into the fraction and is refused.
std::optional<QString> readTypedNumber(QStringView typed) {
    const QStringView text = typed.trimmed();
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size() && point < 0; ++i)
        if (isDecimalPoint(text[i])) point = i;
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    QString digits;
    for (QChar c : fraction) {
        const int digit = digitValue(c);
        if (digit < 0) return std::nullopt;
        digits.append(QChar(u'0' + digit));
    }
    // The whole part reads as an amount does; a number written from its decimal sign (".5") has a whole part of 0.
    const bool signOnly = whole == u"-" || whole == u"+";
    const TypedAmount read = readTypedAmount(signOnly ? QStringView() : whole, {.negativeAllowed = true});
    if (!read.ok() || (read.isEmpty() && digits.isEmpty())) return std::nullopt;
    const qint64 value = read.value.value_or(0);
    const bool zero = value == 0 && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0'; });
    // The sign comes from the text because "-0.5" has a whole part of 0. A zero loses it, so
    // "-0.00" gives "0.00".
    QString number = whole.startsWith(u'-') && !zero ? u"-"_s : QString();
    number += QString::number(value < 0 ? -value : value);
    if (!digits.isEmpty()) number += u'.' + digits;
    return number;
}

QString typedCodeText(QStringView typed) {
    const std::optional<qint64> code = readTypedCode(typed);
    if (!code) return typed.toString();
    // Padding to the typed width restores leading zeros the number dropped: a three-digit code 007
    // in Persian digits comes back as "007".
    return QString::number(*code).rightJustified(QStringView(withoutInvisibleMarks(typed)).trimmed().size(), u'0');
}

std::optional<qint64> readTypedCode(QStringView typed) {
    // A code is read without the invisible marks copied text carries.
    const QString visible = withoutInvisibleMarks(typed);
    const QStringView text = QStringView(visible).trimmed();
    // Eighteen digits always fit in 64 bits, so the loop needs no overflow test.
    if (text.isEmpty() || text.size() > 18) return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        const int digit = digitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace vartash
