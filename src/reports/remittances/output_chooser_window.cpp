/*
 * Offers four output choices and, once the printer is chosen, a lower panel with a progress gauge
 * driven by a timer. The choices are kept in m_choices in display order, and the code relies on
 * it: position 1 opens the panel, position 3 leaves, and the arrow keys step through the list.
 * Cancel and Escape click the exit choice, so these ways out stop the timer and reset the gauge in
 * one place. Each showing starts small, with the panel hidden and the first choice focused.
 */
#include "reports/remittances/output_chooser_window.h"

#include "reports/remittances/remittance_texts.h"
#include "ui/window_timer.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vartash::reports::remittances {

namespace {

QPushButton *button(QWidget *parent, const QString &name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

OutputChooserWindow::OutputChooserWindow(QWidget *parent)
    : CommandWindow(ui::WindowId::OutputChooser, parent, kFixedDialog | Qt::WindowMinMaxButtonsHint),
      m_gauge(new QProgressBar), m_timer(new ui::WindowTimer(this)), m_printPanel(new QWidget(this)) {
    auto *layout = new QVBoxLayout(this);
    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->addWidget(new QLabel(texts::kChooserPrompt, upper));
    auto *choices = new QHBoxLayout;
    const QList<QPair<QString, QString>> names = {{QStringLiteral("BitBtn1"), texts::kChooserScreen},
                                                  {QStringLiteral("BitBtn2"), texts::kChooserPrinter},
                                                  {QStringLiteral("BitBtn3"), texts::kChooserFile},
                                                  {QStringLiteral("BitBtn4"), texts::kChooserExit}};
    for (const auto &[name, caption] : names) {
        QPushButton *b = button(upper, name, caption);
        // Only the four choices are watched; the panel's buttons are neither coloured nor reached
        // by the arrow handling.
        b->installEventFilter(this);
        b->setMouseTracking(true);
        choices->addWidget(b);
        m_choices << b;
    }
    upperLayout->addLayout(choices);
    layout->addWidget(upper);

    auto *lower = new QVBoxLayout(m_printPanel);
    lower->addWidget(new QLabel(texts::kChooserPrintPrompt, m_printPanel));
    auto *printButtons = new QHBoxLayout;
    QPushButton *print = button(m_printPanel, QStringLiteral("BitBtn5"), texts::kChooserPrint);
    QPushButton *cancel = button(m_printPanel, QStringLiteral("BitBtn6"), texts::kChooserCancel);
    QPushButton *settings = button(m_printPanel, QStringLiteral("BitBtn7"), texts::kChooserSettings);
    printButtons->addWidget(print);
    printButtons->addWidget(cancel);
    printButtons->addWidget(settings);
    lower->addLayout(printButtons);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    // The gauge was created without a parent; adding it to the panel's layout makes the panel its
    // owner.
    lower->addWidget(m_gauge);
    layout->addWidget(m_printPanel);
    layout->addStretch();

    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &OutputChooserWindow::tick);
    connect(m_choices.at(1), &QPushButton::clicked, this, [this, print] {
        // The window's height is fixed, so it has to be enlarged for the panel to have room.
        setFixedHeight(kLargeHeight);
        m_printPanel->show();
        print->setFocus();
    });
    connect(m_choices.at(3), &QPushButton::clicked, this, &OutputChooserWindow::exitWindow);
    // start also has an overload taking an interval, so the one without arguments is picked
    // explicitly; it uses the interval set above.
    connect(print, &QPushButton::clicked, m_timer, qOverload<>(&QTimer::start));
    connect(cancel, &QPushButton::clicked, m_choices.at(3), &QPushButton::click);
    // The screen, file and settings choices carry no report to act on.
    auto *escape = new QAction(texts::kChooserExit, this);
    escape->setShortcut(Qt::Key_Escape);
    addAction(escape);
    connect(escape, &QAction::triggered, m_choices.at(3), &QPushButton::click);
    setFixedWidth(420);
}

void OutputChooserWindow::tick() {
    // The gauge holds no value above its maximum; the timer stops once it is full.
    m_gauge->setValue(qMin(m_gauge->maximum(), m_gauge->value() + 4));
    if (m_gauge->value() >= m_gauge->maximum()) m_timer->stop();
}

void OutputChooserWindow::exitWindow() {
    // The timer is stopped before the gauge is reset, so that the window starts from an empty,
    // resting gauge when it is shown again.
    m_timer->stop();
    m_gauge->setValue(0);
    close();
}

void OutputChooserWindow::showEvent(QShowEvent *event) {
    // The window may have been left enlarged by the printer choice, so the small layout is
    // restored before it appears.
    m_printPanel->hide();
    setFixedHeight(kSmallHeight);
    CommandWindow::showEvent(event);
    m_choices.first()->setFocus();
}

void OutputChooserWindow::highlight(QPushButton *button) {
    for (QPushButton *b : m_choices)
        b->setStyleSheet(b == button ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

bool OutputChooserWindow::eventFilter(QObject *watched, QEvent *event) {
    auto *b = qobject_cast<QPushButton *>(watched);
    const int index = b ? int(m_choices.indexOf(b)) : -1;
    if (index < 0) return CommandWindow::eventFilter(watched, event);
    // An arrow key moves the focus on its press, so its release arrives at the newly focused
    // button, and the colour follows the keyboard as well as the mouse.
    if (event->type() == QEvent::Enter || event->type() == QEvent::KeyRelease) highlight(b);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Left moves towards the exit choice, Right back towards the screen choice; at the ends they stay.
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // From position 0 Left gives 1; from 3 it gives 4, which is outside the list, so the
            // focus stays. The key is consumed either way, which keeps Qt's own arrow navigation
            // between buttons from moving the focus too.
            const int to = key == Qt::Key_Left ? index + 1 : index - 1;
            if (to >= 0 && to < m_choices.size()) m_choices.at(to)->setFocus();
            return true;
        }
    }
    return CommandWindow::eventFilter(watched, event);
}

} // namespace vartash::reports::remittances

#include "moc_output_chooser_window.cpp"
