#pragma once
// Values inside templates are QVariants holding qint64 (whole rials), a Quotient (a division or average of whole
// numbers, kept exact), double (decimals), QString, bool or nothing; these helpers apply the amount rules
// (unreadable text counts 0).
#include <QString>
#include <QVariant>

namespace vartash::report {

bool isNumberType(const QVariant &value);
// A number, or a text that reads wholly as one ("12", "-5", "3.25"; blanks around allowed).
bool isNumeric(const QVariant &value);
// A text that reads wholly as a whole number past the 64-bit range ("9223372036854775808"). No figure stands for it
// (a decimal would be a neighbour of it), so it is not numeric: it shows as its text, and a calculation that asks a
// number of it is refused, as a literal past the range is.
bool isOutOfRangeWhole(const QVariant &value);
// Whether a text is a whole number in plain digits: an optional sign, then ASCII digits only ("-5",
// "123456789012345678"), of any length.
bool isWholeText(QStringView text);
// qint64, Quotient or double; empty, null or unreadable text gives qint64 0; a whole number past the range gives
// nothing.
QVariant toNumber(const QVariant &value);
// Orders two numbers as toNumber gives them (-1, 0, 1), exactly: a whole number and a decimal compare by their
// values, never through a rounded double.
int compareNumbers(const QVariant &a, const QVariant &b);
double toDouble(const QVariant &value);
bool toBool(const QVariant &value);
// Plain text of a value: integers without separators, quotients and doubles with fifteen significant digits.
QString toText(const QVariant &value);
bool isZero(const QVariant &value);
// The number a cell shows, for files that take it as a number: a quotient or a decimal rounded to the `decimals` its
// pattern shows (a quotient without a pattern to those of its plain text), any other number as it is.
QVariant shownNumber(const QVariant &value, int decimals);

} // namespace vartash::report
