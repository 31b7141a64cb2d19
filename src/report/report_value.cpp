#include "report/report_value.h"

#include "report/quotient.h"

#include <QImage>
#include <cmath>

namespace vartash::report {

bool isNumberType(const QVariant &value) {
    if (quotientOf(value)) return true;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

static bool isIntegerType(const QVariant &value) {
    return isNumberType(value) && !quotientOf(value) && value.typeId() != QMetaType::Double &&
           value.typeId() != QMetaType::Float;
}

bool isWholeText(QStringView text) {
    if (text.startsWith(u'-') || text.startsWith(u'+')) text = text.mid(1);
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The number a text reads as; *ok tells whether it reads wholly as one. A whole number past the 64-bit range gives
// an empty value and *outOfRange.
static QVariant parseNumber(const QString &raw, bool *ok, bool *outOfRange = nullptr) {
    const QString text = raw.trimmed();
    *ok = false;
    if (outOfRange) *outOfRange = false;
    if (text.isEmpty()) return QVariant(qint64(0));
    bool intOk = false;
    const qint64 i = text.toLongLong(&intOk);
    if (intOk) {
        *ok = true;
        return QVariant(i);
    }
    if (isWholeText(text)) {
        if (outOfRange) *outOfRange = true;
        return QVariant();
    }
    // Only plain decimal notation counts; no exponents, no separators.
    int digits = 0;
    int points = 0;
    for (int k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == u'.')
            ++points;
        else if ((c == u'-' || c == u'+') && k == 0)
            continue;
        else
            return QVariant(qint64(0));
    }
    if (digits == 0 || points > 1) return QVariant(qint64(0));
    const double d = text.toDouble(ok);
    if (!*ok) return QVariant(qint64(0));
    if (d == std::floor(d) && std::fabs(d) < 9.0e18 && !text.contains(u'.')) return QVariant(qint64(d));
    return QVariant(d);
}

bool isOutOfRangeWhole(const QVariant &value) {
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) return false;
    bool ok = false, outOfRange = false;
    parseNumber(value.toString(), &ok, &outOfRange);
    return outOfRange;
}

int compareNumbers(const QVariant &a, const QVariant &b) {
    if (quotientOf(a) || quotientOf(b)) {
        // A quotient beside a whole number, another quotient or a decimal (itself a quotient over a power of two):
        // exactly, but for a decimal too small or too large to be one, beside which a double of the quotient will do.
        std::optional<Quotient> x = exactNumber(a), y = exactNumber(b);
        if (!x) x = Quotient::ofDouble(a.toDouble());
        if (!y) y = Quotient::ofDouble(b.toDouble());
        if (x && y) return x->compare(*y);
        const double p = toDouble(a), q = toDouble(b);
        return p < q ? -1 : (p == q ? 0 : 1);
    }
    const bool aWhole = a.typeId() == QMetaType::LongLong, bWhole = b.typeId() == QMetaType::LongLong;
    const auto order = [](auto x, auto y) { return x < y ? -1 : (x == y ? 0 : 1); };
    if (aWhole && bWhole) return order(a.toLongLong(), b.toLongLong());
    if (!aWhole && !bWhole) return order(a.toDouble(), b.toDouble());
    // A decimal beside a whole number: its whole part (which a 64-bit number holds within the range) decides, then
    // its fraction.
    const auto decimalAgainstWhole = [&](double d, qint64 w) {
        constexpr double kLimit = 9223372036854775808.0; // 2^63, exact as a double
        if (std::isnan(d)) return 1;
        if (d >= kLimit) return 1;
        if (d < -kLimit) return -1;
        const double whole = std::trunc(d);
        const qint64 part = qint64(whole);
        if (part != w) return part < w ? -1 : 1;
        return order(d - whole, 0.0);
    };
    return aWhole ? -decimalAgainstWhole(b.toDouble(), a.toLongLong())
                  : decimalAgainstWhole(a.toDouble(), b.toLongLong());
}

bool isNumeric(const QVariant &value) {
    if (isNumberType(value)) return true;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        parseNumber(value.toString(), &ok);
        return ok;
    }
    return false;
}

QVariant toNumber(const QVariant &value) {
    if (quotientOf(value)) return value;
    if (isIntegerType(value)) return QVariant(value.toLongLong());
    if (isNumberType(value)) return QVariant(value.toDouble());
    if (value.typeId() == QMetaType::Bool) return QVariant(qint64(value.toBool() ? 1 : 0));
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        bool ok = false;
        return parseNumber(value.toString(), &ok);
    }
    return QVariant(qint64(0));
}

double toDouble(const QVariant &value) {
    const QVariant number = toNumber(value);
    if (const Quotient *q = quotientOf(number)) return q->toDouble();
    return number.toDouble();
}

bool toBool(const QVariant &value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (const Quotient *q = quotientOf(value)) return q->sign() != 0;
    if (isNumberType(value)) return toDouble(value) != 0.0;
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t.isEmpty()) return false;
        if (isOutOfRangeWhole(value)) return true; // far from zero
        return toDouble(value) != 0.0;
    }
    return false;
}

QString toText(const QVariant &value) {
    if (!value.isValid() || value.isNull()) return QString();
    if (const Quotient *q = quotientOf(value)) return q->text();
    if (isIntegerType(value)) return QString::number(value.toLongLong());
    if (isNumberType(value)) {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return QString();
        if (d == std::floor(d) && std::fabs(d) < 1e19) return QString::number(d, 'f', 0);
        // Fifteen significant digits, so binary noise of a quotient does not print.
        QString s = QString::number(d, 'g', 15);
        if (s.contains(u'e')) {
            s = QString::number(d, 'f', 15);
            while (s.endsWith(u'0')) s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
        }
        return s;
    }
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::QImage) return QString();
    return value.toString();
}

bool isZero(const QVariant &value) {
    if (!isNumeric(value)) return false;
    const QVariant n = toNumber(value);
    if (const Quotient *q = quotientOf(n)) return q->sign() == 0;
    return n.typeId() == QMetaType::LongLong ? n.toLongLong() == 0 : n.toDouble() == 0.0;
}

QVariant shownNumber(const QVariant &value, int decimals) {
    const QVariant number = toNumber(value);
    if (const Quotient *q = quotientOf(number)) {
        const std::optional<Quotient> shown = q->rounded(decimals >= 0 ? decimals : q->plainPlaces(), kShownHalves);
        if (!shown) return number;
        // Shown whole, it is a whole number to files too (all its digits, never "1E+18").
        if (shown->denominator() == 1 && shown->fitsIn64Bits()) return QVariant(qint64(shown->numerator()));
        return quotientValue(*shown);
    }
    if (number.typeId() == QMetaType::Double && decimals >= 0) {
        // Files get the number as shown, not the binary tail of a quotient: rounded as the figure printed is.
        if (const std::optional<Quotient> q = Quotient::ofShortestDecimal(number.toDouble()))
            if (const std::optional<Quotient> shown = q->rounded(decimals, kShownHalves)) return shown->toDouble();
        const double scale = std::pow(10.0, decimals);
        return std::round(number.toDouble() * scale) / scale;
    }
    return number;
}

} // namespace vartash::report
