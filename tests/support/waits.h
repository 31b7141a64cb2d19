// How the tests wait: for the event they mean, however late a busy machine brings it. A wait ends as soon as what it
// waits for holds; its bound only tells a fault (the event never comes) from a slow run, and no sound run comes near it.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <functional>
#include <utility>

namespace vartash::testing {

// How long a test waits for what it means to happen before its absence counts as a fault, in milliseconds.
inline constexpr int kFaultBoundMs = 30000;

// Runs the events until `done` holds; false only once the fault bound is over and it still does not.
template <class Done> [[nodiscard]] bool waitUntil(Done done, int boundMs = kFaultBoundMs) {
    return QTest::qWaitFor(std::move(done), boundMs);
}

// Hands `seen` each event `window` receives, as it receives it, for as long as the watch lives: a test that must look
// at a window at a moment of its own (shown, given the keys) looks then, not at whatever later turn of the event loop
// it reaches, by which time a window that works by itself (a delayed start) may be done and closed.
class WindowEvents : public QObject {
public:
    WindowEvents(QWidget *window, std::function<void(QEvent::Type)> seen) : m_window(window), m_seen(std::move(seen)) {
        qApp->installEventFilter(this);
    }
    ~WindowEvents() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && m_window) m_seen(event->type());
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void(QEvent::Type)> m_seen;
};

} // namespace vartash::testing
