// A box where a code is typed (a plan, project, source, chapter, county, contract, company or remittance number).
// Codes are stored in Latin digits and compare exactly, while the Persian keyboard the program switches to types
// Persian digits: a code box reads Persian (۰-۹) and Arabic-Indic (٠-٩) digits as the Latin digits they are, whether
// typed, pasted or set, and drops blanks around the code (those after it once the box is left or Enter is pressed, since
// typing goes on after a blank), so every lookup, condition and pick list the box feeds finds what the same Latin
// digits find.
#pragma once

class QLineEdit;

namespace vartash::ui {

// Makes `box` a code box: its text holds Latin digits without blanks around from then on; letters and other
// characters stay as typed. A second call does nothing.
void readCodeDigits(QLineEdit *box);

// Whether `box` was made a code box.
bool isCodeBox(const QLineEdit *box);

} // namespace vartash::ui
