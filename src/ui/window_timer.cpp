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
        if (m_once) {
            m_dropped = true;
            deleteLater();
        }
    }
    return QTimer::eventFilter(watched, event);
}

void runLaterWhileShown(QWidget *owner, int delayMs, std::function<void()> work) {
    auto *timer = new WindowTimer(owner);
    timer->m_once = true;
    const auto runOnce = [timer, work = std::move(work)] {
        if (timer->m_dropped) return;
        timer->m_dropped = true;
        timer->deleteLater();
        work();
    };
    if (delayMs <= 0) {
        // As QTimer::singleShot(0) does: once the events waiting now are handled.
        QMetaObject::invokeMethod(timer, runOnce, Qt::QueuedConnection);
        return;
    }
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, runOnce);
    timer->start(delayMs);
}

} // namespace vartash::ui

#include "moc_window_timer.cpp"
