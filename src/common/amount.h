#pragma once
// Whole-rial amounts: reading typed or stored text, summing and showing them.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace vartash {

// Reads a whole amount. Accepts blanks around the number, one leading "+" or "-", Latin, Persian (۰-۹) and
// Arabic-Indic (٠-٩) digits, "," or "٬" between digits as thousands separators, and a fraction of zeros only
// ("1000.00"). Anything else, or a value beyond 64 bits, is not a whole amount.
std::optional<qint64> tryParseAmount(QStringView text);

// Same, with the house rule that an empty or unreadable amount counts 0.
qint64 parseAmount(QStringView text);

// Reads a database value: integers as they are, an integral floating value as its whole number, text through
// parseAmount; null, fractional or unreadable values count 0.
qint64 amountFromVariant(const QVariant &value);

// Sum of amount texts, each read with parseAmount; nullopt when the sum passes 64 bits, whatever the order of the
// texts.
std::optional<qint64> sumAmounts(const QStringList &texts);

// Formats with a display pattern such as "###,###,###", "#,", "#,##0" or "###": a "," asks for thousands
// separators, each "0" is a digit always shown; with only "#" digits a zero prints as empty text.
// Latin digits, "-" in front of a negative amount, "," between groups.
QString formatAmount(qint64 value, QStringView pattern = u"###,###,###");

// Digits with a separator between groups of three counted from the right ("1234567" → "1,234,567"); shared by
// the amount pattern above and the report templates' number patterns.
QString groupThousands(QStringView digits, QChar separator = u',');

// Plain integer text as amounts are stored and handed on: digits, "-" when negative, no separators.
QString plainAmount(qint64 value);

// Percentage shown with the pattern "##.##": at most two decimals, rounded halves away from zero, no trailing
// zeros, a "0" before the separator below 1 ("0.5"), and empty text when it rounds to 0. Templates print "/" as
// the decimal separator; pass it here when the text goes to a printed template.
QString percentText(double value, QChar decimalSeparator = u'.');
// The hundredths that text shows, with the value's sign (0 when it rounds to 0), so that a figure worked out from a
// shown percentage takes the percentage shown; nullopt when it is not finite or has more than 16 whole digits.
std::optional<qint64> percentHundredths(double value);

// part × 100 / whole with two decimals, computed exactly in integers and rounded once with halves away from zero,
// as "##.##" and the report engine show it; the same text form as percentText, but "0" when it rounds to 0. Empty
// when whole is 0.
QString exactPercentText(qint64 part, qint64 whole, QChar decimalSeparator = u'.');

// A percentage of an amount, amount × percent / 100, rounded to the nearest rial with halves to the even rial,
// computed exactly in integers.
qint64 percentOfAmount(qint64 amount, qint64 percent);
// amount × numerator / denominator (denominator above 0), rounded the same way: 6.6 % is (66, 1000).
qint64 fractionOfAmount(qint64 amount, qint64 numerator, qint64 denominator);

// What a user typed into an amount or code box: the value exactly as typed, or why it cannot be taken. Nothing is
// dropped, cut or rounded to make a text fit (a text the box cannot take exactly is refused).
struct TypedAmount {
    enum class Refusal { None, NotANumber, Fraction, Grouping, ZeroFirstGroup, Negative, TooManyDigits };
    std::optional<qint64> value; // set when the text was read; empty text leaves it unset without a refusal
    Refusal refusal = Refusal::None;
    bool isEmpty() const { return !value && refusal == Refusal::None; }
    bool ok() const { return refusal == Refusal::None; }
};

struct AmountRules {
    bool negativeAllowed = false;
    int maxDigits = 18; // decimal(18,0) columns hold at most 18 digits
};

// Reads a typed whole-rial amount: blanks around it, a leading "+" (or "-" where negatives are allowed), Latin,
// Persian and Arabic-Indic digits, "," or "٬" as thousands separators (one kind in a text, every group after the
// first of exactly three digits: "1,234,567"), and a fraction of zeros only ("1000.00"). A fraction that is not all
// zeros, a separator anywhere else ("12,34", "1,2,3"), a first group that starts with 0 ("0,500", where a decimal
// comma would read a thousand times too large), letters, an exponent, a "-" where negatives are off and more digits
// than the column holds are refused. Stored text keeps the laxer reading of tryParseAmount.
TypedAmount readTypedAmount(QStringView typed, AmountRules rules = {});

// Why an amount was refused, in a sentence shown to the user.
QString amountRefusalText(TypedAmount::Refusal refusal, int maxDigits = 18);

// Reads a typed number that may carry a fraction (a percentage, a rate): blanks around, a leading "+" or "-", Latin,
// Persian and Arabic-Indic digits, "," or "٬" as thousands separators in the whole part as an amount takes them, and one
// "." or "٫" as the decimal sign ("۷٫۵", "1,250.75", "٫5"). Its text in Latin digits with "." and no separators
// ("7.5", "1250.75", "0.5"); nullopt for an empty text and for any other text.
std::optional<QString> readTypedNumber(QStringView typed);

// Reads a typed numeric code (a heading code): digits only, in any of the three scripts, blanks around, invisible
// direction and joining marks anywhere (withoutInvisibleMarks); nullopt for anything else (letters, signs, separators,
// fractions, more than 18 digits).
std::optional<qint64> readTypedCode(QStringView typed);

// A typed code that is held as text (a chapter, a year): when it reads as a code, its digits in Latin with its
// leading zeros kept and no blanks around ("۱۰۱۰۰" is "10100", "05" stays "05"); any other text as typed.
QString typedCodeText(QStringView typed);

} // namespace vartash
