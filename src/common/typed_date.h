#pragma once
// A date as a user types it into a date box, read into the "yy/mm/dd" form every stored date has. A four-digit year
// is read as that year (1360 to 1459 have a two-digit form) or refused; a date is never read as another date.
#include "persian_date.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vartash {

struct TypedDate {
    QString stored;        // "yy/mm/dd" when the date passed the check; empty otherwise
    DateCheckResult check; // the date check's result with its message
    bool ok() const { return check.ok(); }
};

// The text with its Persian (۰-۹) and Arabic-Indic (٠-٩) digits written as Latin digits; everything else as it is.
QString latinDigits(QStringView text);

// The text without the invisible direction and joining marks that text copied from a Persian document carries
// (U+200C-U+200F, U+202A-U+202E, U+2066-U+2069, U+061C, U+FEFF), wherever they stand. For codes only: a zero-width
// non-joiner belongs in a Persian name.
QString withoutInvisibleMarks(QStringView text);

// Reads "yy/mm/dd" or "yyyy/mm/dd", or the same digits without the slashes ("960512", "14030210"), in Latin,
// Persian or Arabic-Indic digits with blanks around, and runs the date check on the result. Any other shape is
// refused with the check's message for the part that does not fit.
TypedDate readTypedDate(QStringView typed);

// The texts a typed date finds stored rows by, in the order they are tried: its stored form when it reads as a date,
// then the text exactly as typed when that differs and is written in Latin digits (a row kept in an older shape).
// Empty when the text holds Persian or Arabic-Indic digits and does not read as a date: no stored date is written so.
QStringList dateLookupTexts(QStringView typed);

} // namespace vartash
