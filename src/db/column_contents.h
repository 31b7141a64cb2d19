// What each stored text column holds, declared once beside the schema, and the one reader of each kind: every way a
// window writes or looks up a column (a bound box, a grid cell, a prompt, a filter) reads what the user typed by the
// column's declaration, so that no window can store a code in Persian digits or a date in a shape of its own.
// Stored values are never rewritten: only what a user types is read.
#pragma once

#include "common/name_fold.h"
#include "common/persian_date.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace vartash::db {

enum class ColumnContents {
    Free, // any text, kept as typed
    Code, // a code or document number, stored in Latin digits without blanks around
    Date, // a date in the stored form "yy/mm/dd"
    // A date in the stored form "yyyy/mm/dd", as the completion of a cheque date writes it: a typed "yy/mm/dd" takes
    // its century (00-59 the 1400s, 60-99 the 1300s). Digits without slashes are refused: they are the completion's
    // to read, which takes them day first.
    FullYearDate,
    // A name or title a user types (a county, a company, a project's title): kept as typed, and matched in its
    // matched form (nameAsMatched) on either side.
    Name,
};

// Whether `contents` is a date of either form.
inline bool isDate(ColumnContents contents) {
    return contents == ColumnContents::Date || contents == ColumnContents::FullYearDate;
}

// What `column` of `table` holds; Free for a column or table nobody declared.
ColumnContents columnContents(const QString &table, const QString &column);

struct DeclaredColumn {
    QString table;
    QString column;
    ColumnContents contents;
};
// Every declared code, date and name column, table by table in the schema's order, then the columns declared names
// as copies of a name alone (a column the program fills from a declared name column is a name too).
const QList<DeclaredColumn> &declaredColumns();

// A typed code as it is stored: Persian (۰-۹) and Arabic-Indic (٠-٩) digits as Latin digits, the invisible direction
// and joining marks that copied Persian text carries (U+200C-U+200F, U+202A-U+202E, U+2066-U+2069, U+061C, U+FEFF)
// dropped wherever they stand, blanks around dropped; letters and other characters stay. A name keeps such marks: a
// zero-width non-joiner belongs in a Persian word, never in a code.
QString codeAsStored(QStringView typed);

// A name as it is matched (common/name_fold.h): the one fold every comparison, grouping and join by a name uses.
using vartash::nameAsMatched;

// What a user typed into a column, read by the column's contents.
struct TypedValue {
    QString stored;        // the text to store (empty: nothing typed)
    DateCheckResult check; // a date that is refused carries the date check's message
    bool ok() const { return check.ok(); }
};
TypedValue readTyped(ColumnContents contents, QStringView typed);
TypedValue readTyped(const QString &table, const QString &column, QStringView typed);

// The refusal of a typed date, naming the box by `title` and quoting what was typed (the date check's message alone
// when the box has no title).
QString dateRefusalText(const QString &title, QStringView typed, const DateCheckResult &check);

// The value a typed filter text compares with in `column`: a code read as stored, any other text as it is (a name is
// matched by its matched form: Condition::typedEquals and typedContains).
QString lookupText(const QString &table, const QString &column, QStringView typed);

// A value on its way to `column` of `table`, read by the column's declaration as a typed text is: a code as it is
// stored, a date by the date rule (blanks alone as the empty text). Values that are no text, the texts of free
// columns, and a whole date written "yyyy/mm/dd" in Latin digits to a date column wide enough for it (the date of the
// day of an organisation that keeps its fiscal year in four digits, as the audit stamp writes it) go as they are.
// nullopt, with *refusal naming the column, for a date column's text that is no date.
std::optional<QVariant> valueToStore(const QString &table, const QString &column, const QVariant &value,
                                     QString *refusal);
// Every value of one write to `table` read so, in place; false with *refusal when one is refused (the values are
// then left as they were, and nothing may be written).
bool readValuesToStore(const QString &table, QList<QPair<QString, QVariant>> &values, QString *refusal);

} // namespace vartash::db
