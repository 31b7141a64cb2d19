// Placing the frame's own windows the way they were designed: centred on the desktop.
#pragma once

class QWidget;

namespace vartash::frame {

// Centres a top-level window in the free area of its screen (or the primary screen), its frame and title bar
// included, and keeps it inside that area while it is shown.
void centreOnScreen(QWidget *window);

} // namespace vartash::frame
