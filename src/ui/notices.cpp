/*
 * Builds the two notices from their catalogue rows and shows them, through a window registry that
 * has them registered or else as windows of their own. Please-wait runs on its timer: each showing
 * empties the gauge and starts the ticks, and the tick that fills it stops the timer and closes
 * the window, so it needs events to be processed. Registering the notices also ties please-wait to
 * long database waits, through a handler that processes events itself.
 */
#include "ui/notices.h"

#include "db/transaction.h"
#include "ui/kit_texts.h"
#include "ui/pacing.h"
#include "ui/window_registry.h"
#include "ui/window_timer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vartash::ui {

Notice::Notice(WindowId id, QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    const WindowRow &row = windowRow(id);
    // showPleaseWait finds a window's earlier notice by this object name.
    setObjectName(row.objectName);
    setWindowTitle(row.title);
}

PleaseWaitNotice::PleaseWaitNotice(QWidget *parent)
    : Notice(WindowId::PleaseWait, parent), m_gauge(new QProgressBar(this)), m_timer(new WindowTimer(this)) {
    auto *label = new QLabel(texts::kPleaseWaitText, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_gauge);
    setMinimumWidth(260);
    // The user keeps typing in the window that saved; the notice only shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_timer->setObjectName(QStringLiteral("Timer2"));
    m_timer->setInterval(paceMs(kTickMs));
    connect(m_timer, &QTimer::timeout, this, &PleaseWaitNotice::tick);
}

int PleaseWaitNotice::gaugeValue() const {
    return m_gauge->value();
}

void PleaseWaitNotice::showEvent(QShowEvent *event) {
    // A reused notice still stands at 100 from its last run, and its first tick would close it at
    // once.
    m_gauge->setValue(0);
    m_timer->start();
    Notice::showEvent(event);
}

void PleaseWaitNotice::tick() {
    // From 0 the gauge goes 25, 50, 75, 100, so the fourth tick closes the notice. The cap matters
    // if the step stops dividing 100: a progress bar ignores a value beyond its range, so the
    // gauge would stick below 100 and the notice stay open.
    m_gauge->setValue(qMin(100, m_gauge->value() + kStep));
    if (m_gauge->value() >= 100) {
        m_timer->stop();
        close();
    }
}

AccessRestrictedNotice::AccessRestrictedNotice(QWidget *parent) : Notice(WindowId::AccessRestricted, parent) {
    setModal(true);
    auto *label = new QLabel(texts::kAccessRestrictedText, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    auto *button = new QPushButton(texts::kAccessRestrictedButton, this);
    button->setObjectName(QStringLiteral("Button1"));
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(buttons);
    setMinimumWidth(260);
}

void registerNoticeWindows(WindowRegistry &registry) {
    registry.registerWindow(kPleaseWaitName, [](WindowRegistry &) { return new PleaseWaitNotice; });
    registry.registerWindow(kAccessRestrictedName, [](WindowRegistry &) { return new AccessRestrictedNotice; });
    showPleaseWaitOnLongWaits(&registry);
}

void showPleaseWaitOnLongWaits(WindowRegistry *registry) {
    // The handler may outlive the registry; the guarded pointer then turns null and showPleaseWait
    // takes its path without one.
    db::setOnLongWait([registry = QPointer<WindowRegistry>(registry)] {
        // A run with only a core application can show no widgets, so the wait passes silently.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return;
        showPleaseWait(registry, QApplication::activeWindow());
        // The window thread waits for the lock: the notice is painted now, and takes no key meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

void showAccessRestricted(WindowRegistry *registry, QWidget *parent) {
    if (registry && registry->isRegistered(kAccessRestrictedName)) {
        registry->open(kAccessRestrictedName,
                       OpenOptions{.modal = true, .readOnly = false, .values = {}, .opener = parent});
        return;
    }
    // exec returns only once the notice is closed, so a local object lives long enough.
    AccessRestrictedNotice notice(parent);
    notice.exec();
}

void showPleaseWait(WindowRegistry *registry, QWidget *parent) {
    PleaseWaitNotice *notice = nullptr;
    if (registry && registry->isRegistered(kPleaseWaitName))
        notice = registry->windowAs<PleaseWaitNotice>(kPleaseWaitName);
    // Without the registry's notice: one per owner window, reused on every save of that window.
    if (!notice && parent) notice = parent->findChild<PleaseWaitNotice *>(kPleaseWaitName, Qt::FindDirectChildrenOnly);
    if (!notice) {
        notice = new PleaseWaitNotice(parent);
        // With no parent to own it or find it again, the notice deletes itself on closing.
        if (!parent) notice->setAttribute(Qt::WA_DeleteOnClose);
    }
    notice->show(); // already shown: it goes on filling and closes on its own
    notice->raise();
}

} // namespace vartash::ui

#include "moc_notices.cpp"
