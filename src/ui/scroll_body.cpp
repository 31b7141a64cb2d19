#include "ui/scroll_body.h"

#include "ui/screen_placement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace vartash::ui {

namespace {

// The largest screen a form is laid out for: a larger one leaves the form at a laptop's size.
constexpr QSize kLaptopScreen{1366, 768};

// Opens as large as its fields want; the window is held within the screen by whoever sizes it.
class BodyScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        return widget()->sizeHint() +
               QSize(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    }
};

// As large as the window's fields want, at least `least`, within its room on the screen (and a laptop's screen).
void sizeWithin(QWidget *window, const QSize &least) {
    const QSize room = roomOnScreen(window).boundedTo(kLaptopScreen.shrunkBy(windowFrame(window)));
    const QSize wanted = window->sizeHint()
                             .expandedTo(least)
                             .boundedTo(room)
                             .boundedTo(window->maximumSize())
                             .expandedTo(window->minimumSize());
    if (wanted != window->size()) window->resize(wanted);
}

constexpr const char *kOpenedProperty = "vartashOpenedUsingTheScreen";

// Grows the window on its first show; the registry may have done it already, before placing the window.
class OpeningSize : public QObject {
public:
    explicit OpeningSize(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Show) openUsingTheScreen(m_window);
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void openUsingTheScreen(QWidget *window) {
    if (!window || !window->property(kScrollBodyWindow).toBool() || window->property(kOpenedProperty).toBool()) return;
    window->setProperty(kOpenedProperty, true);
    sizeWithin(window, window->size());
}

void sizeToFields(QWidget *window) {
    if (window) sizeWithin(window, QSize());
}

QWidget *scrollBody(QWidget *window, QBoxLayout *frame) {
    auto *scroll = new BodyScroll(window);
    scroll->setObjectName(QStringLiteral("bodyScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("body"));
    scroll->setWidget(body);
    frame->addWidget(scroll, 1);
    window->setProperty(kScrollBodyWindow, true);
    new OpeningSize(window);
    // Enter, a pick or a check moves the cursor as well as Tab does: wherever it lands, the field is scrolled into
    // view, so the user always sees where the typing goes.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll, body](QWidget *, QWidget *now) {
        if (now && body->isAncestorOf(now)) scroll->ensureWidgetVisible(now);
    });
    return body;
}

} // namespace vartash::ui
