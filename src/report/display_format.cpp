/*
 * Turns a value into the text a report prints under a number pattern, and derives a matching
 * spreadsheet format. A pattern is split at its semicolons, each section is parsed into prefix,
 * suffix and digit counts, and the result is kept in a per-thread cache shared by the pattern
 * queries and the formatting. For a number, the sign or zero picks the section, then the digits
 * are rounded, trimmed, padded, grouped and wrapped in that section's literals. Rounding comes
 * after the section is picked, so a tiny non-zero figure never reaches the zero section.
 */
#include "report/display_format.h"

#include "common/amount.h"
#include "report/quotient.h"
#include "report/report_value.h"

#include <QStringList>
#include <QVector>

#include <cmath>
#include <vector>

namespace vartash::report {

namespace {

// One section's layout: "#,##0.0#" gives minInt 1, minDec 1, maxDec 2 and grouping. Without
// hasDigits the whole literal sits in prefix and is printed in place of the number.
struct Section {
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool grouping = false;
    bool hasDigits = false;
};

// Quotes stay in the pieces because parseSection still has to read them; a semicolon inside quotes
// does not split. The result holds at least one section, even for an empty pattern, which callers
// rely on when they take the first.
QStringList splitSections(const QString &pattern) {
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// Literal text collects until a placeholder shows where it belongs: before the first one it
// becomes the prefix, after the last one the suffix. An unclosed quote makes the rest of the
// section literal.
Section parseSection(const QString &text) {
    Section s;
    bool inFraction = false;
    bool seenDigit = false;
    QChar quote;
    QString literal;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (c == u'#' || c == u'0') {
            if (!seenDigit) {
                s.prefix = literal;
                literal.clear();
            } else if (!literal.isEmpty()) {
                literal.clear(); // literals between placeholders are dropped
            }
            seenDigit = true;
            s.hasDigits = true;
            if (inFraction) {
                ++s.maxDec;
                // A "0" makes the places before it mandatory too: "0.#0" gives minDec 2. This also
                // keeps minDec from exceeding maxDec.
                if (c == u'0') s.minDec = s.maxDec;
            } else if (c == u'0') {
                ++s.minInt;
            }
        } else if (c == u',' && !inFraction && (seenDigit || literal.isEmpty())) {
            s.grouping = true;
            seenDigit = true;
            s.hasDigits = true;
        } else if (c == u'.' && !inFraction) {
            if (!seenDigit) {
                s.prefix = literal;
                literal.clear();
            }
            inFraction = true;
            seenDigit = true;
            s.hasDigits = true;
        } else {
            // A comma after leading literal text, or one in the fraction, also lands here as plain
            // text.
            literal += c;
        }
    }
    if (s.hasDigits)
        s.suffix = literal;
    else
        s.prefix = literal;
    return s;
}

// A pattern read into its sections. A report formats every figure of a column with the same pattern, so each
// thread keeps the few patterns it has read.
struct Pattern {
    QString text;
    QStringList sections;    // as written
    QVector<Section> parsed; // one per section
};

Pattern readPattern(const QString &text) {
    Pattern p{text, splitSections(text), {}};
    for (const QString &section : std::as_const(p.sections)) p.parsed.append(parseSection(section));
    return p;
}

// The reference holds only until this thread's next call with a new pattern, which may clear or
// reallocate the vector.
const Pattern &patternOf(const QString &text) {
    constexpr std::size_t kMostPatterns = 64;
    thread_local std::vector<Pattern> patterns;
    for (const Pattern &p : patterns)
        if (p.text == text) return p;
    if (patterns.size() >= kMostPatterns) patterns.clear();
    patterns.push_back(readPattern(text));
    return patterns.back();
}

// With `absolute` the minus is left out, because the chosen section shows the sign itself: -1234
// under "(#,##0)" prints "(1,234)".
QString formatWith(const Section &s, const QVariant &number, bool absolute, QChar dec, QChar thousands) {
    if (!s.hasDigits) return s.prefix;
    QString intPart;
    QString fracPart;
    bool negative = false;
    if (number.typeId() == QMetaType::LongLong) {
        const qint64 v = number.toLongLong();
        negative = v < 0;
        // Work on the unsigned magnitude so the smallest 64-bit value still prints.
        const quint64 mag = negative ? quint64(0) - quint64(v) : quint64(v);
        intPart = QString::number(mag);
        // A whole number has no fraction to round, so only the mandatory places are filled: 5
        // under "0.00" gets "00".
        fracPart = QString(s.minDec, u'0');
    } else if (const Quotient *q = quotientOf(number)) {
        const Quotient::Digits digits = q->digits(s.maxDec, kShownHalves);
        negative = digits.negative;
        intPart = digits.whole;
        fracPart = digits.fraction;
    } else if (const std::optional<Quotient> q = Quotient::ofShortestDecimal(number.toDouble())) {
        // A decimal rounds as the figure it stands for: 1.005 is a half, though its double lies just below it.
        const Quotient::Digits digits = q->digits(s.maxDec, kShownHalves);
        negative = digits.negative;
        intPart = digits.whole;
        fracPart = digits.fraction;
    } else {
        double v = number.toDouble();
        if (!std::isfinite(v)) return QString();
        negative = v < 0;
        const QString fixed = QString::number(std::fabs(v), 'f', s.maxDec);
        const qsizetype point = fixed.indexOf(u'.');
        intPart = point < 0 ? fixed : fixed.left(point);
        fracPart = point < 0 ? QString() : fixed.mid(point + 1);
    }
    while (fracPart.size() > s.minDec && fracPart.endsWith(u'0')) fracPart.chop(1);
    if (intPart.count(u'0') == intPart.size() && fracPart.count(u'0') == fracPart.size())
        negative = false; // -0.001 shown with two decimals is zero, not "-0"
    // Without a "0" placeholder a zero prints nothing; a fraction below 1 keeps its "0" ("0/5"), since "/5" reads as
    // a figure cut off.
    if (s.minInt == 0 && intPart.count(u'0') == intPart.size())
        intPart = fracPart.isEmpty() ? QString() : QStringLiteral("0");
    while (intPart.size() < s.minInt) intPart.prepend(u'0');
    // Grouping follows the zero padding so that padded digits are grouped as well: 12 under
    // "0,000" becomes "0012", then "0,012".
    if (s.grouping) intPart = groupThousands(intPart, thousands);
    QString out = intPart;
    if (!fracPart.isEmpty()) out += dec + fracPart;
    if (negative && !absolute) out.prepend(u'-');
    return s.prefix + out + s.suffix;
}

} // namespace

QString formatNumber(const QVariant &value, const QString &pattern, QChar decimalSeparator, QChar thousandsSeparator) {
    const QVariant number = toNumber(value);
    if (pattern.isEmpty()) return toText(number);
    const Pattern &p = patternOf(pattern);
    const bool isInt = number.typeId() == QMetaType::LongLong;
    const Quotient *quotient = quotientOf(number);
    const bool negative = isInt ? number.toLongLong() < 0 : quotient ? quotient->sign() < 0 : number.toDouble() < 0;
    const bool zero = isInt ? number.toLongLong() == 0 : quotient ? quotient->sign() == 0 : number.toDouble() == 0.0;
    // An empty third section still counts, so "0;;" prints zero as an empty text.
    if (zero && p.sections.size() >= 3)
        return formatWith(p.parsed.at(2), number, true, decimalSeparator, thousandsSeparator);
    // An empty second section falls back to the first, which adds the "-". The test is on the text
    // as written, so a section of two quote marks is not empty and blanks negative figures.
    if (negative && p.sections.size() >= 2 && !p.sections.at(1).isEmpty())
        return formatWith(p.parsed.at(1), number, true, decimalSeparator, thousandsSeparator);
    return formatWith(p.parsed.at(0), number, false, decimalSeparator, thousandsSeparator);
}

QString DisplayFormat::apply(const QVariant &value) const {
    if (!isNumeric(value)) return toText(value);
    // Tests the value before rounding: 0.001 is not hidden here, whatever its pattern then shows.
    if (hideZeros && isZero(value)) return QString();
    if (pattern.isEmpty()) return toText(value);
    return formatNumber(value, pattern, decimalSeparator, thousandsSeparator);
}

bool DisplayFormat::showsFigures() const {
    return !pattern.isEmpty() && patternOf(pattern).parsed.first().hasDigits;
}

// Read from the first section only; a pattern without digit placeholders gives 0, not -1.
int DisplayFormat::decimals() const {
    if (pattern.isEmpty()) return -1;
    return patternOf(pattern).parsed.first().maxDec;
}

// The separators are always "." and ",", the symbols of spreadsheet format codes, whatever
// separators this format prints with.
QString DisplayFormat::spreadsheetFormat() const {
    if (pattern.isEmpty()) return QString();
    const Section s = patternOf(pattern).parsed.first();
    QString fmt = s.grouping ? (s.minInt > 0 ? QStringLiteral("#,##0") : QStringLiteral("#,###"))
                             : (s.minInt > 0 ? QStringLiteral("0") : QStringLiteral("#"));
    if (s.maxDec > 0) fmt += u'.' + QString(s.minDec, u'0') + QString(s.maxDec - s.minDec, u'#');
    // A spreadsheet drops the sign once a negative section is given, so that section carries its
    // own "-": "0.##" becomes 0.##;-0.##;"" and the last part blanks zeros.
    if (hideZeros) fmt = fmt + u';' + u'-' + fmt + u';' + QStringLiteral("\"\"");
    return fmt;
}

} // namespace vartash::report
