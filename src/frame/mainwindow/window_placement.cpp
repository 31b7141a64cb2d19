/*
 * Passes the window to ui::placeOnScreen with the Centre placement.
 */
#include "frame/mainwindow/window_placement.h"

#include "ui/screen_placement.h"

namespace vartash::frame {

void centreOnScreen(QWidget *window) {
    ui::placeOnScreen(window, ui::Placement::Centre);
}

} // namespace vartash::frame
