// A box the user is not in shows the beginning of its text: a long Persian title set into a box would
// otherwise show its end ("سازي مدارس فرسوده"), with the cursor left after the last letter.
#pragma once

class QApplication;
class QLineEdit;

namespace vartash::ui {

// Installs the rule over every line edit of the run; a second call does nothing.
void installLineStartGuard(QApplication &app);

// True while the box is where its window's typing goes (itself, or the combo or spin box it edits for).
bool isTypedInto(const QLineEdit *edit);

} // namespace vartash::ui
