// The columns of numbers, by the schema's declaration (whole numbers, amounts, floating numbers), and how a text on its
// way to one is read: as a user's typed number is, Persian digits and the Persian decimal and thousands signs
// included. A column of numbers is given a number or nothing, never a text.
#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace vartash::db {

enum class NumberKind {
    None,     // not a column of numbers
    Whole,    // a whole number (an amount, a count, a numeric code)
    Floating, // a number that may carry a fraction (a percentage, a rate)
};

// What `column` of `table` holds by the schema: None for a column or table nobody declared.
NumberKind numberKind(const QString &table, const QString &column);

// A typed text read as a number of that kind: a whole number as qint64, a floating number as double; null for a text
// that is blank. nullopt when the text is no such number (letters, a fraction in a whole number, misplaced separators);
// *refusal then says why, in a sentence.
std::optional<QVariant> readTypedNumberAs(NumberKind kind, QStringView typed, QString *refusal = nullptr);

// A text on its way to `column` of `table`, a column of numbers: the number it reads as, or nullopt with *refusal
// naming the column.
std::optional<QVariant> numberToStore(const QString &table, const QString &column, QStringView text, QString *refusal);

} // namespace vartash::db
