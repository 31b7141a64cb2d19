#include "frame/mainwindow/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vartash::frame {

void centreOnScreen(QWidget *window) {
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace vartash::frame
