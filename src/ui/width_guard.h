// A box for a text column takes what is typed or pasted whole or not at all. A line edit's own length limit cuts a
// pasted text to the room left, so that "51881234567" pasted into a box of ten letters becomes "5188123456", a
// number nobody typed, and is stored so. A guarded box keeps the limit for typing (a key past it is refused) and
// refuses an insert that does not fit (a paste, a drop, a composed text) as a whole: the box keeps the text it held,
// and the refusal is reported once the insert is undone (a key in a full box at once).
#pragma once

#include <functional>

class QLineEdit;
class QValidator;

namespace vartash::ui {

enum class WidthRefusal {
    Typed,    // a key pressed in a full box
    Inserted, // a longer insert, refused whole
};

// Limits `box` to `width` letters and calls `refused` after each refused edit (with the box back to its text). A
// validator the box had is kept and still reads every edit. A second call does nothing.
void guardWidth(QLineEdit *box, int width, std::function<void(WidthRefusal)> refused);
bool hasWidthGuard(const QLineEdit *box);

// The validator that reads `box`'s edits (under a width guard, the one it keeps), and the way to set it so that a
// width guard stays in force.
const QValidator *boxValidator(const QLineEdit *box);
void setBoxValidator(QLineEdit *box, QValidator *validator);

} // namespace vartash::ui
