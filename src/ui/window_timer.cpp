#include "ui/window_timer.h"

#include <QEvent>
#include <QWidget>

namespace vartash::ui {

WindowTimer::WindowTimer(QWidget *owner) : QTimer(owner) {
    owner->installEventFilter(this);
}

bool WindowTimer::eventFilter(QObject *watched, QEvent *event) {
    // A window minimised is hidden by the window system, and still open.
    if (event->type() == QEvent::Hide && !event->spontaneous() && (isActive() || m_once)) {
        stop();
        if (m_once) deleteLater();
    }
    return QTimer::eventFilter(watched, event);
}

void runLaterWhileShown(QWidget *owner, int delayMs, std::function<void()> work) {
    auto *timer = new WindowTimer(owner);
    timer->m_once = true;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, work = std::move(work)] {
        timer->deleteLater();
        work();
    });
    timer->start(delayMs);
}

} // namespace vartash::ui

#include "moc_window_timer.cpp"
