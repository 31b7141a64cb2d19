/*
 * Shows processor speed, clock, date, user and program start in a small dialog that a click or a
 * key press closes. The constructor fills in what stays fixed, the speed and the start time;
 * showEvent reads the date and the user from the session at each showing and starts the timer,
 * which calls tick every second to renew the clock. The session and the clock are not owned, so
 * both must outlive the window.
 */
#include "frame/mainwindow/system_info_window.h"

#include "common/persian_date.h"
#include "frame/mainwindow/main_window_texts.h"
#include "frame/startup/session.h"
#include "ui/window_catalogue.h"
#include "ui/window_timer.h"

#include <QFile>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

namespace vartash::frame {

double measuredCpuSpeedMhz() {
    // Linux reports the clock of each processor; the first one stands for the machine.
    QFile info(QStringLiteral("/proc/cpuinfo"));
    // Without the file, or without a "cpu MHz" line in it, the result is 0.0 and the window shows
    // "CPU speed: 0.00 MHz".
    if (!info.open(QIODevice::ReadOnly)) return 0.0;
    const QString text = QString::fromLatin1(info.readAll());
    const QRegularExpression pattern(QStringLiteral("cpu MHz\\s*:\\s*([0-9.]+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

SystemInfoWindow::SystemInfoWindow(const Session &session, const QDateTime &programStart, QWidget *parent)
    : QDialog(parent), m_session(session), m_clock(&systemClock()), m_cpu(new QLabel(this)), m_time(new QLabel(this)),
      m_date(new QLabel(this)), m_user(new QLabel(this)), m_start(new QLabel(this)),
      m_timer(new ui::WindowTimer(this)) {
    setObjectName(ui::windowName(ui::WindowId::SystemInfo));
    setWindowTitle(mainwin::kSystemInfoCaption);
    // A fixed dialog on top of the others, without a close box: a click or a key closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);

    auto *layout = new QFormLayout(this);
    auto *system = new QLabel(mainwin::kSysOperatingSystemValue, this);
    system->setObjectName(QStringLiteral("SystemValue"));
    m_cpu->setObjectName(QStringLiteral("CpuValue"));
    m_time->setObjectName(QStringLiteral("ClockValue"));
    m_date->setObjectName(QStringLiteral("DateValue"));
    m_user->setObjectName(QStringLiteral("UserValue"));
    m_start->setObjectName(QStringLiteral("StartValue"));
    // Every value stands next to its caption, whether it reads left to right (times, "Windows XP") or not.
    for (QLabel *value : {system, m_cpu, m_time, m_date, m_user, m_start}) {
        value->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        // The object name is the key valueText looks up, so the names must be set before this
        // loop.
        m_values.insert(value->objectName(), value);
    }
    layout->addRow(mainwin::kSysOperatingSystem, system);
    layout->addRow(mainwin::kSysCpuSpeed, m_cpu);
    layout->addRow(mainwin::kSysClock, m_time);
    layout->addRow(mainwin::kSysDate, m_date);
    layout->addRow(mainwin::kSysUser, m_user);
    layout->addRow(mainwin::kSysStartTime, m_start);

    // Measured once for the run.
    m_cpu->setText(QString::asprintf("CPU speed: %.2f MHz", measuredCpuSpeedMhz()));
    m_start->setText(programStart.time().toString(QStringLiteral("hh:mm:ss")));
    // Runs after the rows are added, since addRow creates the caption labels and a click on those
    // must close the window too.
    for (QWidget *child : findChildren<QWidget *>()) child->installEventFilter(this);

    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &SystemInfoWindow::tick);
    tick();
}

void SystemInfoWindow::setClock(const Clock *clock) {
    // Null goes back to the system clock, so tick can use m_clock without a check.
    m_clock = clock ? clock : &systemClock();
    tick();
}

void SystemInfoWindow::tick() {
    m_time->setText(m_clock->timeOfDay().toString(QStringLiteral("hh:mm:ss")));
}

QString SystemInfoWindow::valueText(const QString &labelName) const {
    // An unknown name gives a null pointer from the hash, and so an empty string.
    const QLabel *label = m_values.value(labelName);
    return label ? label->text() : QString();
}

void SystemInfoWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    m_date->setText(m_session.dateOfDay());
    m_user->setText(m_session.userName());
    tick();
    m_timer->start();
}

void SystemInfoWindow::mousePressEvent(QMouseEvent *event) {
    QDialog::mousePressEvent(event);
    accept();
}

void SystemInfoWindow::keyPressEvent(QKeyEvent *event) {
    // QDialog's own key handling is skipped, so Escape also ends in accept() rather than reject().
    event->accept();
    accept();
}

bool SystemInfoWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        accept();
        // Returning true stops the press here: it goes on neither to the label nor to
        // mousePressEvent, so one click accepts the dialog once.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vartash::frame

#include "moc_system_info_window.cpp"
