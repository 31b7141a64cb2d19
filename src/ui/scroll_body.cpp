#include "ui/scroll_body.h"

#include "ui/screen_placement.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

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

// Room left around a field scrolled into view, where the view has it, so that its caption and neighbours show too.
constexpr int kRoundAField = 40;

// Where the view of one axis starts so that the span [from, from + length) of the body shows: where it is, if the
// span shows already; else moved as little as it must. A span longer than the view shows its start, which is its far
// end on an axis read from the end (the width, right to left).
int viewStartFor(int viewFrom, int viewLength, int from, int length, bool readFromEnd) {
    if (length > viewLength) {
        const int start = readFromEnd ? from + length : from;
        if (readFromEnd) return start > viewFrom + viewLength || start <= viewFrom ? start - viewLength : viewFrom;
        return start < viewFrom || start >= viewFrom + viewLength ? start : viewFrom;
    }
    const int margin = std::min(kRoundAField, (viewLength - length) / 2);
    if (from - margin < viewFrom) return from - margin;
    if (from + length + margin > viewFrom + viewLength) return from + length + margin - viewLength;
    return viewFrom;
}

// Scrolls the body so that the field shows whole, or where it is larger than the view, its top and the edge its
// text starts at. The toolkit's own ensureWidgetVisible shows the middle of such a field (the top rows of a grid cut
// off), and reads the width left to right whatever the direction.
void bringIntoView(QScrollArea *scroll, QWidget *field) {
    const QWidget *body = scroll->widget();
    const QRect place(field->mapTo(body, QPoint(0, 0)), field->size());
    const QSize view = scroll->viewport()->size();
    const QRect shown(-body->pos(), view);
    QScrollBar *down = scroll->verticalScrollBar();
    down->setValue(viewStartFor(shown.top(), view.height(), place.top(), place.height(), false));
    // Right to left, the scroll bar counts from the right edge of the body.
    const bool rightToLeft = scroll->isRightToLeft();
    const int left = viewStartFor(shown.left(), view.width(), place.left(), place.width(), rightToLeft);
    scroll->horizontalScrollBar()->setValue(rightToLeft ? body->width() - view.width() - left : left);
}

// takesInput, but for a body not yet on screen: shown with its window.
bool acceptsInput(const QWidget *control) {
    if (!(control->focusPolicy() & Qt::TabFocus) || !control->isEnabled()) return false;
    if (const auto *line = qobject_cast<const QLineEdit *>(control)) return !line->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(control)) return !spin->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(control)) return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control)) return !plain->isReadOnly();
    return true;
}

// A button that runs a command: the keyboard lands there only when the user moves it there.
bool isCommand(const QWidget *control) {
    return qobject_cast<const QPushButton *>(control) || qobject_cast<const QToolButton *>(control);
}

// Whether `a` comes before `b` as the eye reads the body: the upper row first, and within a row from the edge the
// text starts at. Boxes of one row differ a little in height, so a row is where one box's middle lies within the
// other.
bool readsBefore(const QRect &a, const QRect &b, bool rightToLeft) {
    const bool oneRow = (a.center().y() >= b.top() && a.center().y() <= b.bottom()) ||
                        (b.center().y() >= a.top() && b.center().y() <= a.bottom());
    if (!oneRow) return a.center().y() < b.center().y();
    return rightToLeft ? a.right() > b.right() : a.left() < b.left();
}

// The field a user starts at: the first, in reading order, that takes input.
QWidget *firstField(QWidget *body) {
    QWidget *first = nullptr;
    QRect firstPlace;
    const bool rightToLeft = body->layoutDirection() == Qt::RightToLeft;
    for (QWidget *child : body->findChildren<QWidget *>()) {
        if (child->focusProxy() || !child->isVisibleTo(body) || !acceptsInput(child) || isCommand(child)) continue;
        const QRect place(child->mapTo(body, QPoint(0, 0)), child->size());
        if (!first || readsBefore(place, firstPlace, rightToLeft)) {
            first = child;
            firstPlace = place;
        }
    }
    return first;
}

// Each time the window opens: it grows on its first show (the registry may have done it already, before placing the
// window), and its body starts at the top with the cursor in the first field. Without this the toolkit hands the
// focus to the first control it made, a grid below the fields perhaps, and the body scrolls down to it, the first
// rows out of sight with nothing but the scroll bar to tell. A window that puts the cursor elsewhere as it shows
// keeps it there, and the body follows the cursor.
class BodyOpening : public QObject {
public:
    // `holder` is the widget the body was made for: the window, or a panel of it not yet placed in the window.
    BodyOpening(QWidget *holder, QScrollArea *scroll, QWidget *body)
        : QObject(holder), m_holder(holder), m_scroll(scroll), m_body(body) {
        holder->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->spontaneous()) return false;
        QWidget *window = m_body->window();
        if (watched == m_holder && event->type() == QEvent::Show) {
            openUsingTheScreen(m_holder);
            // A panel is shown with its window, before the window's own show: the window is watched from now on.
            if (window != m_holder && window != m_window) {
                window->installEventFilter(this);
                m_window = window;
            }
        }
        if (watched != window) return false;
        if (event->type() == QEvent::Show) {
            // Before the window's own code runs: the cursor left in the body when the window last closed is of no
            // use to this opening, and the window may place it anew as it shows.
            startAtTheTop();
            if (QWidget *focus = window->focusWidget(); focus && m_body->isAncestorOf(focus)) focus->clearFocus();
        } else if (event->type() == QEvent::ShowToParent) {
            // After it: where nobody placed the cursor, it goes to the first field.
            if (!window->focusWidget()) {
                // No field to type in: the window itself takes the keyboard, or the toolkit would hand it to a
                // read-only box as the window is activated.
                if (QWidget *first = firstField(m_body))
                    first->setFocus(Qt::OtherFocusReason);
                else
                    window->setFocus(Qt::OtherFocusReason);
            }
            startAtTheTop();
        }
        return false;
    }

private:
    void startAtTheTop() {
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->minimum());
        m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->minimum());
    }

    QWidget *m_holder;
    QScrollArea *m_scroll;
    QWidget *m_body;
    QPointer<QWidget> m_window; // the window, where it is not the holder
};

} // namespace

bool takesInput(const QWidget *control) {
    return control && control->isVisible() && acceptsInput(control);
}

bool isInputField(const QWidget *control) {
    return takesInput(control) && !isCommand(control);
}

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
    new BodyOpening(window, scroll, body);
    // Enter, a pick or a check moves the cursor as well as Tab does: wherever it lands, the field is scrolled into
    // view, so the user always sees where the typing goes.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll, body](QWidget *, QWidget *now) {
        if (now && body->isAncestorOf(now)) bringIntoView(scroll, now);
    });
    return body;
}

} // namespace vartash::ui
