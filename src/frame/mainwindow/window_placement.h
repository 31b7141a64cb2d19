// Placing the frame's own windows the way they were designed: centred on the desktop.
#pragma once

class QWidget;

namespace vartash::frame {

// Moves a top-level window to the centre of the screen it is on (or the primary screen).
void centreOnScreen(QWidget *window);

} // namespace vartash::frame
