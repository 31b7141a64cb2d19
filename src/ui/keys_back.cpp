#include "ui/keys_back.h"

#include "common/lazy_library.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QInputEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define VARTASH_DATES_BY_X11 1
#endif

// The toolkit's own way of delivering a key typed into a window, command keys through its shortcuts (as its test
// library types them).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace vartash::ui {

namespace {
// Set on a window as it takes the keys: how many of the user's keys and clicks the program had handled by then.
constexpr const char *kKeysSinceProperty = "vartashKeysSinceUserAction";

struct UserTimes {
    // The times the window system gave the keys and clicks it sent that the program has not handled yet, in its order:
    // an event the program handles is the user's own only when its time is among them (a test's or the program's own
    // events are not). The few the toolkit never hands on are let go as a later one is handled, the oldest beyond a
    // bound as others come.
    std::deque<quint32> sent;
    // The windows the window manager asked to close at the user's click on their close button, with its time.
    QHash<quint32, quint32> closeAsked;
    // The last key or click of the user the program handled, how many it handled, and how many it had handled when a
    // window of the program last took the keys.
    std::optional<quint32> last;
    quint64 handled = 0;
    quint64 handledAtActivation = 0;
    // The window of the last click the program handled, while no key or click came after it.
    QPointer<QWidget> clickedLast;

    void noteSent(quint32 time) {
        if (sent.size() == 64) sent.pop_front();
        sent.push_back(time);
    }
    // Whether an event the program is about to handle is one the window system sent, which it then no longer waits for.
    bool takeSent(quint64 time) {
        const auto at = std::find(sent.cbegin(), sent.cend(), time);
        if (time == 0 || at == sent.cend()) return false;
        sent.erase(sent.cbegin(), at + 1);
        return true;
    }
    void handle(quint32 time) {
        last = time;
        ++handled;
        clickedLast = nullptr;
    }
};

UserTimes &userTimes() {
    static UserTimes times;
    return times;
}

#ifdef VARTASH_DATES_BY_X11
#define VARTASH_XCB_FUNCTIONS(X) X(xcb_set_input_focus) X(xcb_flush) X(xcb_intern_atom) X(xcb_intern_atom_reply)
VARTASH_LAZY_TABLE(XcbFunctions, VARTASH_XCB_FUNCTIONS)

// Opened only on the X window system, where the toolkit has it open already.
LazyLibrary<XcbFunctions> &xcbLibrary() {
    static LazyLibrary<XcbFunctions> library{QStringLiteral("libxcb.so.1")};
    return library;
}

xcb_connection_t *xcbConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window system's events as the toolkit reads them, before it hands them on: the time of each key and click, and
// of the window manager's request to close a window (the user's click on its close button).
class XEventTimes : public QAbstractNativeEventFilter {
public:
    explicit XEventTimes(xcb_atom_t deleteWindow) : m_deleteWindow(deleteWindow) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            userTimes().noteSent(static_cast<const xcb_key_press_event_t *>(message)->time);
            break;
        case XCB_GE_GENERIC: {
            // The input extension's keys and clicks (the toolkit takes the mouse from it): key press and release,
            // button press and release are its events 2 to 5, their time at byte 12.
            const auto *generic = static_cast<const xcb_ge_generic_event_t *>(message);
            if (generic->event_type >= 2 && generic->event_type <= 5) {
                quint32 time = 0;
                std::memcpy(&time, static_cast<const char *>(message) + 12, sizeof time);
                userTimes().noteSent(time);
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto *client = static_cast<const xcb_client_message_event_t *>(message);
            if (m_deleteWindow != XCB_NONE && client->format == 32 && client->data.data32[0] == m_deleteWindow) {
                userTimes().closeAsked.insert(client->window, client->data.data32[1]);
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    xcb_atom_t m_deleteWindow;
};

xcb_atom_t internAtom(xcb_connection_t *connection, const XcbFunctions &xcb, const char *name) {
    xcb_intern_atom_reply_t *reply = xcb.xcb_intern_atom_reply(
        connection, xcb.xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// Asks the X server itself to hand the keys to `target` at `time`. It refuses when the keys moved after that time, by
// the user's click or the window manager's answer to it: what the user did last stands.
bool askKeysAt(QWidget *target, quint32 time) {
    xcb_connection_t *connection = xcbConnection();
    const XcbFunctions *xcb = connection ? xcbLibrary().functions() : nullptr;
    // Only a window the window system shows takes the keys; one still being mapped takes them as it shows.
    if (!xcb || !target->windowHandle() || !target->windowHandle()->isExposed()) return false;
    target->raise();
    xcb->xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(target->winId()), time);
    xcb->xcb_flush(connection);
    return true;
}
#else
bool askKeysAt(QWidget *, quint32) {
    return false;
}
#endif

// Keys the user typed while a window held them that closed before the program handled them: a box answered with a
// click and the command keys typed at once after it. The window system sent them to the box, which the program
// closed first; the toolkit would hand them to the closed box, where they are lost. They are held, and every key
// after them so that none overtakes them, until a window of the program takes the keys (the one they were handed back
// to, or the one the user chose), and go there one by one, each as a key typed there: a window a key opens (the
// delete's code prompt) takes the ones after it, as it would have. Keys that go to another program are dropped.
std::deque<std::unique_ptr<QKeyEvent>> &heldKeys() {
    static std::deque<std::unique_ptr<QKeyEvent>> held;
    return held;
}

// Command keys (F1 and on, without Ctrl or Alt) the user typed into a box that holds the run, as the box got them. The
// window manager holds a click in a window until it has looked at it while the keys go on, so the keys typed after
// the click that answers a box can reach the box before the click does: the box uses none of them, and they would be
// lost. Kept on the box (a few) until it closes; closed by that click, the ones typed after its press go where the keys
// go back to, as held keys do.
constexpr const char *kPressedAtProperty = "vartashUserPressedAt";

std::unordered_map<const QWidget *, std::vector<std::unique_ptr<QKeyEvent>>> &boxKeys() {
    static std::unordered_map<const QWidget *, std::vector<std::unique_ptr<QKeyEvent>>> kept;
    return kept;
}

bool isCommandKey(const QKeyEvent *key) {
    return key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35 &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

void keepIfTypedIntoABox(QObject *watched, const QKeyEvent *key) {
    QWidget *window = watched->isWidgetType() ? static_cast<QWidget *>(watched)->window() : nullptr;
    if (!isCommandKey(key) || !window || !window->isVisible() || !window->isModal() || !qobject_cast<QDialog *>(window))
        return;
    std::vector<std::unique_ptr<QKeyEvent>> &kept = boxKeys()[window];
    if (kept.size() < 16) kept.emplace_back(static_cast<QKeyEvent *>(key->clone()));
}

void scheduleHeldKeys();

// A box closed: the command keys typed into it after the press of the click that closed it are held for the window
// the keys go back to; any other keys it got stay with it.
void keysAfterTheAnsweringClick(QWidget *box) {
    const auto kept = boxKeys().find(box);
    const QVariant pressed = box->property(kPressedAtProperty);
    box->setProperty(kPressedAtProperty, QVariant());
    if (kept == boxKeys().end()) return;
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(kept->second);
    boxKeys().erase(kept);
    if (!pressed.isValid() || userTimes().clickedLast != box) return;
    const auto pressedAt = static_cast<quint32>(pressed.toULongLong());
    bool any = false;
    for (std::unique_ptr<QKeyEvent> &key : keys) {
        // Not before the press (in the same millisecond the window system sent the press first), the clock of the
        // window system wrapping round included.
        const auto since = static_cast<quint32>(static_cast<quint32>(key->timestamp()) - pressedAt);
        if (since >= 0x80000000u) continue;
        heldKeys().push_back(std::move(key));
        any = true;
    }
    if (any) scheduleHeldKeys();
}

bool typedIntoAClosedWindow(QObject *watched) {
    if (!watched->isWidgetType()) return false;
    const QWidget *window = static_cast<QWidget *>(watched)->window();
    return window && !window->isVisible();
}

// The window of the program the user works in, when it holds the keys.
QWidget *windowHoldingTheKeys() {
    QWidget *window = QApplication::activeModalWidget();
    if (!window) window = QApplication::activeWindow();
    return window && window->isVisible() ? window : nullptr;
}

void deliverHeldKey();

void scheduleHeldKeys() {
    QTimer::singleShot(0, qApp, deliverHeldKey);
}

// The first held key, to the window holding the keys, as the toolkit delivers a key typed there (a command key
// through the window's shortcuts); the next one after it, even while a window this one opened runs.
void deliverHeldKey() {
    std::deque<std::unique_ptr<QKeyEvent>> &held = heldKeys();
    if (held.empty()) return;
    QWidget *window = windowHoldingTheKeys();
    if (!window) return; // a window of the program taking the keys delivers them
    const std::unique_ptr<QKeyEvent> key = std::move(held.front());
    held.pop_front();
    if (!held.empty()) scheduleHeldKeys();
    QWidget *receiver = QApplication::focusWidget();
    if (!receiver || receiver->window() != window) receiver = window->focusWidget() ? window->focusWidget() : window;
    if (key->type() == QEvent::KeyPress &&
        qt_sendShortcutOverrideEvent(receiver, static_cast<ulong>(key->timestamp()), key->key(), key->modifiers(),
                                     key->text(), key->isAutoRepeat(), static_cast<ushort>(key->count())))
        return;
    QCoreApplication::sendEvent(receiver, key.get());
}

// Every event of the run before it is delivered: the user's keys and clicks as the program handles them, in the
// window system's order, and each window as it takes the keys.
class UserActionWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        UserTimes &times = userTimes();
        // A key or click comes to the toolkit's window first, then to the widget it is for: the widget decides.
        const bool input = watched->isWidgetType() && event->spontaneous();
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!input || !times.takeSent(key->timestamp())) break;
            times.handle(static_cast<quint32>(key->timestamp()));
            std::deque<std::unique_ptr<QKeyEvent>> &held = heldKeys();
            if (held.empty()) keepIfTypedIntoABox(watched, key);
            // A key released as its window closes (the Esc that closed it) starts nothing.
            if (held.empty() && (event->type() != QEvent::KeyPress || !typedIntoAClosedWindow(watched))) break;
            held.emplace_back(static_cast<QKeyEvent *>(key->clone()));
            if (held.size() == 1 && windowHoldingTheKeys()) scheduleHeldKeys();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const quint64 time = static_cast<QInputEvent *>(event)->timestamp();
            if (!input || !times.takeSent(time)) break;
            times.handle(static_cast<quint32>(time));
            QWidget *window = static_cast<QWidget *>(watched)->window();
            times.clickedLast = window;
            if (event->type() == QEvent::MouseButtonPress) window->setProperty(kPressedAtProperty, time);
            break;
        }
        case QEvent::Hide:
            if (!event->spontaneous() && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                keysAfterTheAnsweringClick(static_cast<QWidget *>(watched));
            break;
        case QEvent::Close:
            if (event->spontaneous() && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
                const auto window = static_cast<quint32>(static_cast<QWidget *>(watched)->internalWinId());
                if (const auto asked = times.closeAsked.constFind(window); asked != times.closeAsked.cend()) {
                    times.handle(*asked);
                    times.closeAsked.erase(asked);
                }
            }
            break;
        case QEvent::WindowActivate:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
                watched->setProperty(kKeysSinceProperty, times.handled);
                times.handledAtActivation = times.handled;
                if (!heldKeys().empty() && static_cast<QWidget *>(watched)->isVisible()) scheduleHeldKeys();
            }
            break;
        case QEvent::ApplicationStateChange:
            if (static_cast<QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive)
                heldKeys().clear();
            break;
        default:
            break;
        }
        return false;
    }
};
} // namespace

void installUserTimeWatch(QApplication &app) {
    static QPointer<UserActionWatch> installed;
    if (installed) return;
    installed = new UserActionWatch(&app);
    app.installEventFilter(installed);
#ifdef VARTASH_DATES_BY_X11
    xcb_connection_t *connection = xcbConnection();
    const XcbFunctions *xcb = connection ? xcbLibrary().functions() : nullptr;
    if (!xcb) return;
    static XEventTimes times(internAtom(connection, *xcb, "WM_DELETE_WINDOW"));
    app.installNativeEventFilter(&times);
#endif
}

void handKeysBack(QWidget *target, const QWidget *holder) {
    const UserTimes &times = userTimes();
    const QVariant since = holder ? holder->property(kKeysSinceProperty) : QVariant();
    // Dated only by a key or click that came after the window took the keys: the X server refuses a time before the
    // keys last moved, and the keys would be left to nobody.
    if (times.last && since.isValid() && since.toULongLong() < times.handled && askKeysAt(target, *times.last)) return;
    target->activateWindow();
}

void handKeysAsTheUserAsked(QWidget *target) {
    const UserTimes &times = userTimes();
    if (times.last && times.handled > times.handledAtActivation && askKeysAt(target, *times.last)) return;
    target->activateWindow();
}

} // namespace vartash::ui
