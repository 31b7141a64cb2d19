// The timers a window starts for itself: a delayed start, a pause in typing, a gauge's tick, a notice's end. Each runs
// only while its window is shown: closed or hidden by the program, the window stops it, so a closed window runs
// nothing (a report that would otherwise open its preview after the user left its window). Minimised, it runs on.
#pragma once

#include <QTimer>

#include <functional>

class QWidget;

namespace vartash::ui {

class WindowTimer : public QTimer {
    Q_OBJECT
public:
    // Owned by `owner` (the window, or one of its controls), and stopped as it is hidden.
    explicit WindowTimer(QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend void runLaterWhileShown(QWidget *, int, std::function<void()>);
    bool m_once = false;    // goes with its one run, or with the hiding that drops it
    bool m_dropped = false; // its one run is over, or was dropped
};

// Runs `work` once, `delayMs` from now (0: once the events waiting now are handled, before any timer that comes due),
// unless `owner` is hidden meanwhile; in place of QTimer::singleShot in a window.
void runLaterWhileShown(QWidget *owner, int delayMs, std::function<void()> work);

} // namespace vartash::ui
