/*
 * Shows a short notice in a frameless window that does not take the focus. Each popUp() fills the
 * labels, slides the window up into place and starts the timer that hides it; a mouse press hides
 * it sooner.
 */
#include "ui/slide_in_notice.h"

#include "ui/window_timer.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace vartash::ui {

SlideInNotice::SlideInNotice(QWidget *parent) : SlideInNotice(Timing{}, parent) {}

SlideInNotice::SlideInNotice(Timing timing, QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_timing(timing),
      m_titleLabel(new QLabel(this)), m_textLabel(new QLabel(this)), m_hideTimer(new WindowTimer(this)) {
    setObjectName(QStringLiteral("slideInNotice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_textLabel);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void SlideInNotice::popUp(const QString &title, const QString &text, const QPoint &at) {
    m_titleLabel->setText(title);
    m_textLabel->setText(text);
    // Fits the window to the new texts first, as the slide's start is computed from height().
    adjustSize();
    auto *slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(m_timing.slideMs);
    // Starts one window height below the target: with a height of 80 and a target y of 500, it
    // moves from 580 up to 500.
    slide->setStartValue(at + QPoint(0, height()));
    slide->setEndValue(at);
    show();
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    // Counts from the start of the slide, so the slide time is added to keep the full stay after
    // arrival.
    m_hideTimer->start(m_timing.slideMs + m_timing.stayMs);
}

QString SlideInNotice::title() const {
    return m_titleLabel->text();
}

QString SlideInNotice::text() const {
    return m_textLabel->text();
}

void SlideInNotice::mousePressEvent(QMouseEvent *) {
    m_hideTimer->stop();
    hide();
}

} // namespace vartash::ui

#include "moc_slide_in_notice.cpp"
