// A box where a code is typed (a plan, project, source, chapter, county, contract, company or remittance number).
// Codes are stored in Latin digits and compare exactly, while the Persian keyboard the program switches to types
// Persian digits: a code box reads Persian (۰-۹) and Arabic-Indic (٠-٩) digits as the Latin digits they are, whether
// typed, pasted or set, and drops blanks around the code (those after it once the box is left or Enter is pressed, since
// typing goes on after a blank), so every lookup, condition and pick list the box feeds finds what the same Latin
// digits find.
#pragma once

class QLineEdit;
class QString;

namespace vartash::ui {

// Makes `box` a code box: its text holds Latin digits without blanks around from then on; letters and other
// characters stay as typed. A second call does nothing.
void readCodeDigits(QLineEdit *box);

// Makes `box` read a typed text as the column it is matched against reads one (db/column_contents.h): a code box for
// a code column; a name or any other text stays as typed, and is matched by its column's rule. The column is kept
// on the box (matchedColumn).
void readAsColumn(QLineEdit *box, const QString &table, const QString &column);
// The "table.column" a box reads as (readAsColumn); empty for any other box.
QString matchedColumn(const QLineEdit *box);

// Whether `box` was made a code box.
bool isCodeBox(const QLineEdit *box);

} // namespace vartash::ui
