// The system information window TForm24 and the about window TForm25 of the help panel.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QHash>

class QLabel;
class QTimer;

namespace vartash {
class Clock;
}

namespace vartash::frame {

struct Session;

// The processor's speed in MHz as the system reports it (0 when it does not say).
double measuredCpuSpeedMhz();

class SystemInfoWindow : public QDialog {
    Q_OBJECT
public:
    // programStart: when the program started; the window shows it as the user's entry time.
    SystemInfoWindow(const Session &session, const QDateTime &programStart, QWidget *parent = nullptr);

    void setClock(const Clock *clock);
    QString valueText(const QString &labelName) const;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tick();

    const Session &m_session;
    const Clock *m_clock;
    QLabel *m_cpu;
    QLabel *m_time;
    QLabel *m_date;
    QLabel *m_user;
    QLabel *m_start;
    QHash<QString, QLabel *> m_values; // every value label by its name
    QTimer *m_timer;
};

} // namespace vartash::frame
