// The sign-in window TForm16: name and password with colour feedback, the guest entry, the rights-editor
// password, the signed-in users record and the progress bar before the main window.
#pragma once

#include "frame/startup/session.h"

#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vartash {
class Clock;
}

namespace vartash::frame {

class TypedPasswordCheck;

class SignInWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kProgressTickMs = 15;
    static constexpr int kProgressStep = 3;
    // The typed password is checked once the typing pauses this long, never on every key.
    static constexpr int kPasswordPauseMs = 300;
    // The two colours of the typed texts: found and not found.
    static QColor foundColor() { return QColor(0x00, 0x00, 0xFF); }
    static QColor notFoundColor() { return QColor(0x80, 0x00, 0x00); }

    SignInWindow(Session &session, const Clock &clock, QWidget *parent = nullptr);

    // Clears the fields and the bar and focuses the name, as when the window is shown anew.
    void resetForSignIn();

signals:
    void exitRequested();
    // The bar reached 100 and the main window was asked for.
    void signedIn();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void nameChanged(const QString &text);
    void passwordChanged(const QString &text);
    void checkTypedPassword();
    void showPasswordFound(bool found);
    void accept();
    void progressTick();
    void openMainWindow();
    void adviseSnapshotIsolation();
    void openGuestContracts();
    void showAbout();
    void setTextColour(QLineEdit *edit, bool found);

    Session &m_session;
    const Clock &m_clock;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QPushButton *m_accept;
    QPushButton *m_exit;
    QProgressBar *m_progress;
    QTimer *m_timer;
    QTimer *m_passwordPause;
    TypedPasswordCheck *m_passwordCheck;
    bool m_closingForExit = false;
};

} // namespace vartash::frame
