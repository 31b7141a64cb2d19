// The message window TForm20: a short text to one of the signed-in users.
#pragma once

#include "frame/messages/messages.h"
#include "ui/command_window.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;

namespace vartash {
class Clock;
}

namespace vartash::frame {

struct Session;

class SendMessageWindow : public ui::CommandWindow {
    Q_OBJECT
public:
    explicit SendMessageWindow(Session &session, QWidget *parent = nullptr);

    void setClock(const Clock *clock) { m_clock = clock; }
    const QList<SignedInUserRow> &recipients() const { return m_recipients; }

    // "ارسال پيام": writes the message to the selected user (the first listed without a choice) and closes.
    bool send();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Session &m_session;
    const Clock *m_clock;
    QTableWidget *m_grid;
    QLineEdit *m_text;
    QLabel *m_sender;
    QLabel *m_date;
    QLabel *m_time;
    QProgressBar *m_progress;
    QList<SignedInUserRow> m_recipients;
};

} // namespace vartash::frame
