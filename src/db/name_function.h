// The matched form of a name (common/name_fold.h, nameAsMatched) as a function of SQLite's own SQL, walking the same
// table as the rule, so that a statement folds each stored name once, in the engine, instead of through a chain of
// REPLACEs per row.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace vartash::db {

// The SQL functions' names: name_as_matched(text) gives the text in its matched form, null for null;
// name_holds(text, matched) tells whether the text's matched form holds `matched`, a text in its matched form.
inline constexpr const char *kNameFunction = "name_as_matched";
inline constexpr const char *kNameHoldsFunction = "name_holds";

// Adds the functions to an open SQLite connection (every connection the program opens gets it: connections opened in
// the program's own SQLite take it as they open). A connection whose driver runs a SQLite of its own cannot take it:
// from then on every statement folds names by the REPLACE chain it spells out (nameFunctionUsable()).
void addNameFunction(const QSqlDatabase &db);

// Whether SQLite statements may call the function: false once a connection was seen that cannot take it.
bool nameFunctionUsable();

} // namespace vartash::db
