/*
 * Works out amounts in 128 bits and narrows them to 64 only at the end. The add, subtract and
 * multiply helpers each build an AmountSum and finish in value(), where the range check sits, so
 * an overflow comes out as nullopt and not as a wrapped number. A figure that fails the check can
 * still be shown exactly, since wideAmountText takes its digits straight from the 128-bit value.
 */
#include "common/money_arithmetic.h"

#include "common/amount.h"

#include <limits>

namespace vartash {

namespace {

// The exact digits grouped by thousands, "-" in front when negative.
QString groupedWideText(WideAmount value) {
    QString digits = wideAmountText(value);
    const bool negative = digits.startsWith(u'-');
    if (negative) digits.remove(0, 1);
    digits = groupThousands(digits);
    return negative ? u'-' + digits : digits;
}

} // namespace

bool fitsIn64Bits(WideAmount value) {
    return value >= std::numeric_limits<qint64>::min() && value <= std::numeric_limits<qint64>::max();
}

bool fitsAmountColumn(WideAmount value, int digits) {
    WideAmount limit = 1;
    // Ten to the 38th is the largest power of ten a signed 128-bit value holds, so the loop stops
    // there whatever `digits` asks for. With `digits` 2 the limit is 100 and -99 to 99 pass; with
    // 0 only zero does.
    for (int i = 0; i < digits && i < 38; ++i) limit *= 10;
    return value > -limit && value < limit;
}

std::optional<qint64> addAmounts(qint64 a, qint64 b) {
    return AmountSum(a).add(b).value();
}

std::optional<qint64> subtractAmounts(qint64 a, qint64 b) {
    return AmountSum(a).subtract(b).value();
}

std::optional<qint64> multiplyAmounts(qint64 a, qint64 b) {
    return AmountSum().addProduct(a, b).value();
}

std::optional<qint64> AmountSum::value() const {
    if (!fits()) return std::nullopt;
    return qint64(m_value);
}

QString AmountSum::text() const {
    return wideAmountText(m_value);
}

QString wideAmountText(WideAmount value) {
    // The magnitude as unsigned, so that the smallest 128-bit value has one too.
    __extension__ typedef unsigned __int128 Magnitude;
    Magnitude rest = value < 0 ? Magnitude(0) - Magnitude(value) : Magnitude(value);
    QString digits;
    // The body runs once before the test, so zero gives "0" and not an empty text.
    do {
        digits.prepend(QChar(u'0' + int(rest % 10u)));
        rest /= 10u;
    } while (rest != 0);
    return value < 0 ? u'-' + digits : digits;
}

QString formatWideAmount(WideAmount value, QStringView pattern) {
    if (fitsIn64Bits(value)) return formatAmount(qint64(value), pattern);
    return pattern.contains(u',') ? groupedWideText(value) : wideAmountText(value);
}

qint64 clampedTo64Bits(WideAmount value) {
    if (value > std::numeric_limits<qint64>::max()) return std::numeric_limits<qint64>::max();
    if (value < std::numeric_limits<qint64>::min()) return std::numeric_limits<qint64>::min();
    return qint64(value);
}

QString amountOutOfRangeText(QStringView figure, QStringView source, WideAmount value, int digits) {
    // The figure reads left to right whatever the direction of the message around it.
    const QString shown = QStringLiteral("\u2066%1\u2069").arg(groupedWideText(value));
    // With 18 digits, 1000000000000000000 fits 64 bits but has 19, so the column is named as the
    // limit.
    const QString why = fitsIn64Bits(value) ? QStringLiteral("از %1 رقم ستون مبلغ").arg(digits)
                                            : QStringLiteral("از بزرگترین عدد قابل نگهداری");
    const QString told =
        QStringLiteral("%1 در «%2» به %3 می‌رسد که %4 بیشتر است؛ چیزی ثبت نشد.");
    // All four texts go in with one call, so a "%1" inside a source name stays as it is.
    return (told + QStringLiteral(" مبالغ ثبت شده را بررسی کنید.")).arg(figure, source, shown, why);
}

QString amountPastColumnText(const QString &figure, bool nothingWritten) {
    const QString text =
        QStringLiteral("%1 از 18 رقم بيشتر مي شود و در ستون مبلغ جا نمي گيرد؛ مبالغ ثبت شده را بررسي كنيد").arg(figure);
    return nothingWritten ? text + QStringLiteral(". چيزي ثبت نشد") : text;
}

} // namespace vartash
