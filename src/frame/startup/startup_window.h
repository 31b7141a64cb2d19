// The start-up window TForm17: runs the start-up sequence, then hands over to the sign-in window.
#pragma once

#include "frame/startup/session.h"

#include <QWidget>

#include <functional>

class QApplication;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace vartash {
class Clock;
}

namespace vartash::frame {

// Tells the user why the program does not start, before any of its windows is open: in the program's own box, right
// to left with its own Persian button, the program's look being set first, as a start may be refused before it is.
void tellStartRefused(QApplication &app, const QString &text);

class StartupWindow : public QWidget {
    Q_OBJECT
public:
    // The hand-over waits only for the sequence to return: the sign-in window follows on the next turn of the
    // event loop, with no fixed delay before it.
    static constexpr int kHandOverMs = 0;

    StartupWindow(Session &session, const Clock &clock, QWidget *parent = nullptr,
                  const QString &connectionPrefix = QStringLiteral("vartash"));

    // Work the sequence waits for before it reads anything: the program prepares its embedded installation on a
    // worker thread while this window is built and shown. It answers false when the start ends there (it has said
    // why); the sequence then does not run.
    void setWaitBeforeSequence(std::function<bool()> wait) { m_waitBeforeSequence = std::move(wait); }

    // Runs the sequence without showing the window first: a sequence that succeeds hands over to the sign-in
    // window at once, and the window is shown, with its message and exit button, only when the sequence fails.
    // Showing the window runs the sequence too (once either way).
    void start();

    // True once the sequence ran to its end (the hand-over timer then runs).
    bool sequenceSucceeded() const { return m_succeeded; }
    QString failureMessage() const { return m_failure; }

signals:
    // The user chose to leave the program from this window.
    void exitRequested();
    // The sequence succeeded and the window handed over to the sign-in window.
    void handedOver();

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fixDesignedSize();
    void runSequence();
    void handOver();
    void showAbout();
    void exitProgram();

    Session &m_session;
    const Clock &m_clock;
    QString m_prefix;
    bool m_started = false;
    bool m_centred = false;
    bool m_succeeded = false;
    QString m_failure;
    QLabel *m_message;
    QPushButton *m_exit;
    QPushButton *m_about;
    QMenu *m_popup;
    QTimer *m_handOver;
    std::function<bool()> m_waitBeforeSequence;
};

} // namespace vartash::frame
