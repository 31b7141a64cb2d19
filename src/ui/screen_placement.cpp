#include "ui/screen_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vartash::ui {

namespace {

// Until a frame has been measured: a title bar taller than most window managers draw, and a border on each side.
constexpr QMargins kUnmeasuredFrame{8, 36, 8, 8};

struct MeasuredFrames {
    bool any = false;
    QMargins largest;
};

MeasuredFrames &measuredFrames() {
    static MeasuredFrames frames;
    return frames;
}

bool hasNoFrame(const QWidget *window) {
    return window->windowFlags().testFlag(Qt::FramelessWindowHint) || window->windowType() == Qt::Popup ||
           window->windowType() == Qt::ToolTip || window->windowType() == Qt::SplashScreen;
}

// The frame the window manager put around the shown window; null while the window is not on screen, or when the
// window manager has not told it yet.
QMargins measuredFrame(const QWidget *window) {
    const QWindow *handle = window->windowHandle();
    if (!handle || !handle->isExposed()) return {};
    const QMargins frame = handle->frameMargins();
    if (!frame.isNull()) {
        MeasuredFrames &frames = measuredFrames();
        frames.any = true;
        frames.largest = QMargins(
            std::max(frames.largest.left(), frame.left()), std::max(frames.largest.top(), frame.top()),
            std::max(frames.largest.right(), frame.right()), std::max(frames.largest.bottom(), frame.bottom()));
    }
    return frame;
}

QRect frameOf(const QWidget *window, const QMargins &frame) {
    return window->geometry().marginsAdded(frame);
}

// Keeps one window inside the free area while it is shown (see placeOnScreen).
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget *window) : QObject(window), m_window(window) {
        setObjectName(QStringLiteral("screenKeeper"));
        window->installEventFilter(this);
    }

    // Places the window, and not again for the resizes that placing makes.
    void place(Placement placement) {
        // A maximised window is the window manager's to place.
        if (m_placing || m_window->isMaximized() || m_window->isFullScreen()) return;
        QScopedValueRollback placing(m_placing, true);
        const QRect area = freeArea(m_window);
        if (area.isEmpty()) return;
        const QMargins frame = windowFrame(m_window);
        const QSize size = m_window->size().boundedTo(roomOnScreen(m_window)).expandedTo(m_window->minimumSize());
        if (size != m_window->size()) m_window->resize(size);
        const QSize outer = size.grownBy(frame);
        QPoint at;
        if (placement == Placement::Centre) {
            at = QPoint(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                        area.top() + std::max(0, (area.height() - outer.height()) / 2));
        } else {
            const QRect now = frameOf(m_window, frame);
            at = QPoint(std::clamp(now.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                        std::clamp(now.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
        }
        // The window itself is placed inside its frame: that holds whether or not the platform knows the frame yet.
        const QPoint inside = at + QPoint(frame.left(), frame.top());
        if (m_window->geometry().topLeft() != inside) m_window->setGeometry(QRect(inside, size));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_window) return false;
        switch (event->type()) {
        case QEvent::Show:
            m_frameUnsure = true;
            break;
        case QEvent::Resize:
            // Resized by its own code while shown (a window sized each time it opens, a grid widening it).
            if (!event->spontaneous() && m_window->isVisible()) place(Placement::Keep);
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::Paint:
            // Moved, resized or painted by the window system: the window manager may have framed the window, and
            // its real frame may be larger than the estimate.
            if (m_frameUnsure && (event->spontaneous() || event->type() == QEvent::Paint) && !m_checkPending) {
                m_checkPending = true;
                QMetaObject::invokeMethod(
                    this, [this] { checkFrame(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void checkFrame() {
        m_checkPending = false;
        if (!m_frameUnsure || !m_window || !m_window->isVisible()) return;
        const QMargins frame = measuredFrame(m_window);
        // Not framed yet: the next event asks again, a few times (a desktop without a window manager never frames).
        if (frame.isNull() && ++m_unframedChecks < kChecksBeforeGivingUp) return;
        m_frameUnsure = false;
        m_unframedChecks = 0;
        if (frame.isNull()) return;
        if (!freeArea(m_window).contains(frameOf(m_window, frame))) place(Placement::Keep);
    }

    static constexpr int kChecksBeforeGivingUp = 20;
    QPointer<QWidget> m_window;
    bool m_placing = false;
    bool m_frameUnsure = false;
    bool m_checkPending = false;
    int m_unframedChecks = 0;
};

// Places every other window of the run as it is first shown: the boxes, previews and dialogs that do not open
// through the registry.
class ScreenGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || hasNoFrame(window) ||
            window->findChild<ScreenKeeper *>(QStringLiteral("screenKeeper"), Qt::FindDirectChildrenOnly))
            return false;
        // A dialog the toolkit placed over its parent stays near it; a window nobody placed is centred.
        placeOnScreen(window, window->testAttribute(Qt::WA_Moved) ? Placement::Keep : Placement::Centre);
        return false;
    }
};

} // namespace

QRect freeArea(const QWidget *window) {
    const QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins windowFrame(const QWidget *window) {
    if (hasNoFrame(window)) return {};
    const QMargins measured = measuredFrame(window);
    if (!measured.isNull()) return measured;
    const MeasuredFrames &frames = measuredFrames();
    return frames.any ? frames.largest : kUnmeasuredFrame;
}

QSize roomOnScreen(const QWidget *window) {
    const QMargins frame = windowFrame(window);
    return freeArea(window).size().shrunkBy(frame).expandedTo(QSize(0, 0));
}

void placeOnScreen(QWidget *window, Placement placement) {
    if (!window || !window->isWindow()) return;
    auto *keeper = window->findChild<ScreenKeeper *>(QStringLiteral("screenKeeper"), Qt::FindDirectChildrenOnly);
    if (!keeper) keeper = new ScreenKeeper(window);
    keeper->place(placement);
}

void installScreenGuard(QApplication &app) {
    static QPointer<ScreenGuard> installed;
    if (installed) return;
    installed = new ScreenGuard(&app);
    app.installEventFilter(installed);
}

} // namespace vartash::ui
