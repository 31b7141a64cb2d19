// Keeps the mouse wheel from changing a choice or a number the user is not editing. A wheel over a combo box or a
// spin box without the keyboard focus scrolls the page under the pointer instead; a focused combo box steps its
// choice without `activated`, so what runs on a choice (a sequence that posts) runs only on a click, Enter or a key.
#pragma once

class QApplication;

namespace vartash::ui {

// Installs the guard over every widget of the run; a second call does nothing.
void installWheelGuard(QApplication &app);

} // namespace vartash::ui
