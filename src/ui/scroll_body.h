// The body of a window whose fields do not fit a small screen (1366x768), in a scroll area, so that the window can
// be made small enough while its command buttons, kept outside the body, stay in view.
#pragma once

class QBoxLayout;
class QWidget;

namespace vartash::ui {

// Adds a scroll area to `frame` (the window's own layout) and returns the widget inside it, for the window's fields;
// what is added to `frame` afterwards (the command bar) stays outside the scrolling.
QWidget *scrollBody(QWidget *window, QBoxLayout *frame);

} // namespace vartash::ui
