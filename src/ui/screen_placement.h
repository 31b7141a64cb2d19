// Where a window stands on the screen: always inside the screen's free area (the screen less its panels), the
// window manager's frame and title bar included, whatever size the window's own code gives it while it is shown.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QApplication;
class QWidget;

namespace vartash::ui {

// The free area of the screen the window is on (or of the primary screen); empty when there is no screen.
QRect freeArea(const QWidget *window);

// What the window manager's frame adds around the window: as measured on the window once it is on screen, else the
// largest frame measured on a window of this run, else a frame with a generous title bar. A window is placed by
// this estimate before it is shown, and put back inside the area once its real frame is known.
QMargins windowFrame(const QWidget *window);

// The largest size the window itself may take so that its frame fits the free area.
QSize roomOnScreen(const QWidget *window);

enum class Placement {
    Centre, // centred in the free area
    Keep,   // left where it stands, moved only as far as it must to come inside
};

// Sizes a top-level window within its room on the screen (never below what its controls need: such a window is a
// fault of its layout) and places its frame inside the free area. From then on the window is kept inside while it
// is shown: when its own code resizes it (a window sized each time it is shown) and when the window manager's
// frame turns out larger than estimated; the user may still drag it where he likes.
void placeOnScreen(QWidget *window, Placement placement);

// Places every window of the run that nobody placed (message boxes, previews, dialogs) as placeOnScreen does, as it
// is first shown: a dialog where the toolkit put it over its parent, another window centred. A second call does
// nothing.
void installScreenGuard(QApplication &app);

} // namespace vartash::ui
