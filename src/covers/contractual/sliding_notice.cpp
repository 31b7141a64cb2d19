/*
 * Shows a short-lived frameless notice that slides up into place and then hides itself. The
 * constructor builds the labels and the single-shot hide timer once; each popUp refills the
 * labels, animates the position and starts the timer again.
 */
#include "covers/contractual/sliding_notice.h"

#include "ui/window_timer.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace vartash::covers {

SlidingNotice::SlidingNotice(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_title(new QLabel(this)), m_text(new QLabel(this)),
      m_hide(new ui::WindowTimer(this)) {
    setObjectName(QStringLiteral("slidingNotice"));
    setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    m_text->setAlignment(Qt::AlignCenter);
    m_hide->setSingleShot(true);
    m_hide->setInterval(200);
    connect(m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void SlidingNotice::popUp(const QString &title, const QString &text, const QPoint &at) {
    m_title->setText(title);
    m_text->setText(text);
    // The size must follow the new texts first, since the slide starts one notice height below its
    // final place.
    adjustSize();
    auto *slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(120);
    slide->setStartValue(at + QPoint(0, height()));
    slide->setEndValue(at);
    show();
    // The animation deletes itself when it ends, so repeated calls leave none behind.
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    m_hide->start();
}

void SlidingNotice::mousePressEvent(QMouseEvent *) {
    hide();
}

} // namespace vartash::covers

#include "moc_sliding_notice.cpp"
