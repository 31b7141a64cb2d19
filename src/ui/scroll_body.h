// The body of a window whose fields do not fit a small screen (1366x768), in a scroll area, so that the window can
// be made small enough while its command buttons, kept outside the body, stay in view.
#pragma once

class QBoxLayout;
class QWidget;

namespace vartash::ui {

// Adds a scroll area to `frame` (the window's own layout) and returns the widget inside it, for the window's fields;
// what is added to `frame` afterwards (the command bar) stays outside the scrolling. Each time the window opens, the
// body starts at its top with the cursor in its first field; wherever the cursor moves later, the body scrolls it
// into view.
QWidget *scrollBody(QWidget *window, QBoxLayout *frame);

// Whether a control takes what the user types or picks: enabled, shown, reached by Tab, and not a read-only box
// (one that would be painted focused while keys did nothing in it).
bool takesInput(const QWidget *control);
// A field a window opens with the keyboard in: a control that takes input other than a command button.
bool isInputField(const QWidget *control);

// Marks a window built around a scroll body.
inline constexpr const char *kScrollBodyWindow = "vartashScrollBodyWindow";

// The first time a window with a scroll body opens, it opens as large as its fields want, within the screen (and
// no larger than a laptop's): Qt would hold a window to two thirds of the screen, leaving fields below the fold of a
// screen that has room for them. Done as the window is first shown, or before by whoever places it; once only.
void openUsingTheScreen(QWidget *window);

// Sizes a window with a scroll body to what its fields want within the screen (and a laptop's), as a window sized
// anew each time it is shown does.
void sizeToFields(QWidget *window);

} // namespace vartash::ui
