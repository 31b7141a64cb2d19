#include "frame/startup/startup_window.h"

#include "frame/frame_texts.h"
#include "frame/mainwindow/window_placement.h"
#include "frame/startup/startup_sequence.h"
#include "ui/app_style.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"
#include "ui/window_timer.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vartash::frame {

void tellStartRefused(QApplication &app, const QString &text) {
    ui::applyApplicationStyle(app);
    ui::showWarning(nullptr, text);
}

StartupWindow::StartupWindow(Session &session, const Clock &clock, QWidget *parent, const QString &connectionPrefix)
    : QWidget(parent), m_session(session), m_clock(clock), m_prefix(connectionPrefix) {
    setObjectName(ui::windowName(ui::WindowId::Startup));
    setWindowTitle(texts::kApplicationTitle);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("messageLabel"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    // A failure's path can be selected and copied from the window.
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_exit = new QPushButton(texts::kStartupExit, this);
    m_exit->setObjectName(QStringLiteral("BitBtn3"));
    m_about = new QPushButton(texts::kAbout, this);
    m_about->setObjectName(QStringLiteral("BitBtn5"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_about);
    buttons->addStretch();
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_message);
    layout->addStretch();
    layout->addLayout(buttons);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto addItem = [this](const char *name, const QString &caption) {
        QAction *action = m_popup->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    addItem("N3", texts::kMenuMute);
    addItem("N4", texts::kMenuSound);
    connect(addItem("N6", texts::kMenuPersianKeyboard), &QAction::triggered, this,
            [] { ui::keyboard::activate(ui::keyboard::kPersianLayout); });
    connect(addItem("N7", texts::kMenuEnglishKeyboard), &QAction::triggered, this,
            [] { ui::keyboard::activate(ui::keyboard::kEnglishLayout); });
    QAction *help = addItem("N1", texts::kMenuHelp);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setEnabled(false);
    connect(help, &QAction::triggered, this, &StartupWindow::showAbout);
    QAction *exitItem = addItem("N2", texts::kMenuExit);
    exitItem->setShortcut(QKeySequence(Qt::Key_Escape));
    exitItem->setShortcutContext(Qt::WindowShortcut);
    // The menu's shortcuts work while the window is shown, as they did with the menu attached to the form.
    addAction(help);
    addAction(exitItem);
    connect(exitItem, &QAction::triggered, this, &StartupWindow::exitProgram);

    m_handOver = new ui::WindowTimer(this);
    m_handOver->setObjectName(QStringLiteral("Timer1"));
    m_handOver->setSingleShot(true);
    m_handOver->setInterval(kHandOverMs);
    connect(m_handOver, &QTimer::timeout, this, &StartupWindow::handOver);

    connect(m_exit, &QPushButton::clicked, this, &StartupWindow::exitProgram);
    connect(m_about, &QPushButton::clicked, this, &StartupWindow::showAbout);
    fixDesignedSize();
}

// The designed size, taller where a long message needs it; like a dialog, the window manager does not resize it.
void StartupWindow::fixDesignedSize() {
    QLayout *box = layout();
    box->activate();
    QSize size = QSize(451, 240).expandedTo(box->totalMinimumSize());
    if (box->hasHeightForWidth()) size.setHeight(std::max(size.height(), box->totalHeightForWidth(size.width())));
    setFixedSize(size);
}

void StartupWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        centreOnScreen(this);
    }
    start();
}

void StartupWindow::start() {
    if (m_started) return;
    m_started = true;
    // Runs on the next turn of the event loop: once a shown window is on screen.
    ui::runLaterWhileShown(this, 0, [this] { runSequence(); });
}

void StartupWindow::contextMenuEvent(QContextMenuEvent *event) {
    m_popup->popup(event->globalPos());
}

void StartupWindow::closeEvent(QCloseEvent *event) {
    // The start-up window is the program's main window: closing it ends the program.
    QWidget::closeEvent(event);
    emit exitRequested();
}

void StartupWindow::runSequence() {
    if (m_waitBeforeSequence && !m_waitBeforeSequence()) return;
    fixDesignedSize();
    ui::keyboard::activate(ui::keyboard::kEnglishLayout);
    const StartupOutcome outcome = runStartupSequence(m_session, m_clock, m_prefix);
    if (!outcome.ok) {
        // The window stays with its exit button; nothing else goes on.
        m_failure = outcome.message;
        m_message->setText(outcome.message);
        ui::keepLeftToRightLinesWhole(m_message);
        fixDesignedSize();
        // A start that did not show the window shows it now, so the message stands over it.
        if (!isVisible()) show();
        ui::showWarning(this, outcome.message);
        return;
    }
    m_succeeded = true;
    m_handOver->start();
}

void StartupWindow::handOver() {
    hide();
    if (m_session.windows) m_session.windows->open(ui::WindowId::SignIn);
    emit handedOver();
}

void StartupWindow::showAbout() {
    if (m_session.windows) {
        ui::OpenOptions options;
        options.modal = true;
        options.opener = this;
        m_session.windows->open(ui::WindowId::About, options);
    }
}

void StartupWindow::exitProgram() {
    emit exitRequested();
}

} // namespace vartash::frame

#include "moc_startup_window.cpp"
