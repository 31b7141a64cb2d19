#include "ui/window_registry.h"

#include "ui/caption_keys.h"
#include "ui/keys_back.h"
#include "ui/line_start.h"
#include "ui/screen_placement.h"
#include "ui/scroll_body.h"
#include "ui/search_window.h"
#include "ui/wheel_guard.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace vartash::ui {

namespace {
// The modal window the user is in, when it is not the window being opened.
QWidget *modalCaller(const QWidget *target) {
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != target ? modal : nullptr;
}

constexpr const char *kPlacedProperty = "vartashPlacedOnScreen";
// Set while a window stays on top for this opening only, not by its own design.
constexpr const char *kBorrowedOnTopProperty = "vartashBorrowedOnTop";

// A window opens inside the screen's free area, title bar included. The first time it is sized as it will open and
// centred: a dialog without a parent would otherwise be placed by the window manager around the program's invisible
// leader window, its title bar above the screen. A window shown before is moved back inside the area if it stands
// partly outside. While it is shown it is kept inside (see placeOnScreen).
void keepOnScreen(QWidget *window) {
    const bool first = !window->property(kPlacedProperty).toBool();
    if (first) {
        window->setProperty(kPlacedProperty, true);
        window->ensurePolished();
        if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
        openUsingTheScreen(window);
    }
    placeOnScreen(window, first && !window->testAttribute(Qt::WA_Moved) ? Placement::Centre : Placement::Keep);
}

// Ends a local event loop once the watched window hides or goes away.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget *window, QEventLoop *loop) : m_loop(loop) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Hide) m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop *m_loop;
};

// The main window while it is on screen: the window every window of the program tied to no other is kept above, as
// the frame they all belong to. Maximised and raised by a click, or by the window system as a window closes, it would
// otherwise cover every window beneath it.
QWidget *shownMainWindow() {
    static const QString name = windowName(WindowId::MainWindow);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible() && !window->isMinimized()) return window;
    return nullptr;
}
} // namespace

// The window each shown window was tied to for this opening: the toolkit ties a window to its parent as it shows it,
// and the window system's tie is lost when a native window is made anew; the window is tied again as it shows.
QHash<const QWidget *, QPointer<QWidget>> &tiedTo() {
    static QHash<const QWidget *, QPointer<QWidget>> ties;
    return ties;
}

void keepAbove(QWidget *target, QWidget *caller) {
    if (!caller || caller->window() == target) caller = shownMainWindow();
    QWindow *callerHandle = caller && caller->window() != target ? caller->window()->windowHandle() : nullptr;
    tiedTo().insert(target, callerHandle ? caller->window() : nullptr);
    if (!callerHandle && !target->windowHandle()) return;
    target->createWinId();
    QWindow *handle = target->windowHandle();
    if (!handle) return;
    // A window kept above the target from an earlier opening is no longer: the newest tie wins, and the window
    // system is never told of two windows each above the other.
    for (QWindow *w = callerHandle; w; w = w->transientParent()) {
        if (w->transientParent() == handle) {
            w->setTransientParent(nullptr);
            break;
        }
    }
    handle->setTransientParent(callerHandle);
}

QWidget *tiedForThisOpening(const QWidget *window) {
    QWidget *tied = tiedTo().value(window);
    return tied && tied->isVisible() && !tied->isMinimized() ? tied : nullptr;
}

void keepAboveModalCaller(QWidget *target) {
    keepAbove(target, modalCaller(target));
}

namespace {
// The windows of the run in the order they were last activated, the latest last.
QList<QPointer<QWidget>> &activatedWindows() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void noteActivated(QWidget *window) {
    QList<QPointer<QWidget>> &windows = activatedWindows();
    windows.removeIf([window](const QPointer<QWidget> &w) { return !w || w == window; });
    windows.append(window);
}
} // namespace

QWidget *openingWindow(const QWidget *target, QWidget *named) {
    if (QWidget *modal = modalCaller(target)) return modal;
    if (QWidget *window = named ? named->window() : nullptr;
        window && window != target && window->isVisible() && !window->isMinimized())
        return window;
    return workingWindow(target);
}

QWidget *workingWindow(const QWidget *except) {
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != except) return modal;
    if (QWidget *active = QApplication::activeWindow(); active && active != except && active->isVisible())
        return active;
    // The window system may not have told yet which window took over from one that closed: the window the user was
    // in last that is still open.
    const QList<QPointer<QWidget>> &windows = activatedWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (QWidget *window = *it; window && window != except && window->isVisible() && !window->isMinimized())
            return window;
    return nullptr;
}

bool staysOnTop(const QWidget *window) {
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void setOnTopLayer(QWidget *window, bool needed) {
    const bool borrowed = window->property(kBorrowedOnTopProperty).toBool();
    const bool own = staysOnTop(window) && !borrowed;
    const bool onTop = own || needed;
    window->setProperty(kBorrowedOnTopProperty, onTop && !own);
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (flags == window->windowFlags()) return;
    // Told to the window system directly: the window may already be on its way to the screen, or on it, and
    // setWindowFlags would take it down again to make its window anew.
    window->overrideWindowFlags(flags);
    if (QWindow *handle = window->windowHandle()) handle->setFlags(flags);
}

namespace {
// Set while a window is in the layer of the windows that stay on top only because it was opened while another window
// of the program was there: it keeps the layer until no such window is shown.
constexpr const char *kSharedOnTopProperty = "vartashSharedOnTop";

// Whether a window of the program other than `except` is shown in the layer of the windows that stay on top; those
// that hold it only for the others shown there do not count when `sharedToo` is false.
bool onTopWindowShown(const QWidget *except, bool sharedToo = true) {
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window == except || !window->isVisible() || window->isMinimized() || !staysOnTop(window)) continue;
        if (sharedToo || !window->property(kSharedOnTopProperty).toBool()) return true;
    }
    return false;
}
} // namespace

void openAboveEveryWindow(QWidget *dialog, QWidget *caller) {
    QWidget *owner = openingWindow(dialog, caller);
    setOnTopLayer(dialog, onTopWindowShown(dialog));
    keepAbove(dialog, owner);
    // Without a window manager nobody hands the keyboard to a window that appears: the box takes it itself.
    QTimer::singleShot(0, dialog, [dialog, owner = QPointer<QWidget>(owner)] {
        // A modal window opened from it meanwhile keeps the keyboard.
        const QWidget *modal = QApplication::activeModalWidget();
        if (!dialog->isVisible() || (modal && modal != dialog)) return;
        // Shown, a box with a parent was tied to that parent by the toolkit: it stays above the window it was opened
        // from.
        if (owner && owner->isVisible()) keepAbove(dialog, owner);
        dialog->raise();
        dialog->activateWindow();
    });
}

namespace {
QWidget *transientOwner(const QWidget *window);

// The windows in the layer of those that stay on top for the window they were opened from, each with that window.
struct LentLayer {
    QPointer<QWidget> window;
    QPointer<QWidget> lender;
};
QList<LentLayer> &layerLenders() {
    static QList<LentLayer> lent;
    return lent;
}

void lendLayer(QWidget *window, QWidget *lender) {
    QList<LentLayer> &lent = layerLenders();
    lent.removeIf([window](const LentLayer &l) { return !l.window || l.window == window; });
    if (lender) lent.append(LentLayer{window, lender});
}

// A window closed takes back the layer it lent: the windows opened from it no longer cover every other window.
void takeBackLayer(const QWidget *closed) {
    QList<QPointer<QWidget>> returned;
    layerLenders().removeIf([&](const LentLayer &l) {
        if (!l.window) return true;
        if (l.lender && l.lender != closed) return false;
        returned << l.window;
        return true;
    });
    for (QWidget *window : std::as_const(returned)) {
        if (!window) continue;
        setOnTopLayer(window, false);
        // Still tied to the closed window (handBackToOpener ties it to the window that one was opened from).
        if (transientOwner(window) == closed) keepAbove(window, nullptr);
    }
    // The last window on top gone, the windows that joined the layer because of it leave it too.
    if (onTopWindowShown(closed, false)) return;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->property(kSharedOnTopProperty).toBool()) continue;
        window->setProperty(kSharedOnTopProperty, false);
        setOnTopLayer(window, false);
    }
}
} // namespace

void openAboveOpener(QWidget *window, QWidget *opener) {
    if (window->isModal()) {
        // Shown last in the layer of the windows that stay on top while one is shown, it is above every window;
        // whoever shows it ties it and hands it the keyboard (the registry, or openAboveEveryWindow for a box). A
        // window of the program shown as it is, modal since an earlier opening and tied to nothing since it closed,
        // is tied to the window it is opened from.
        setOnTopLayer(window, onTopWindowShown(window));
        if (!window->parentWidget() && !tiedTo().value(window) && !transientOwner(window) && opener &&
            opener->window() != window)
            keepAbove(window, opener->window());
        return;
    }
    QWidget *owner = opener && opener->window() != window ? opener->window() : nullptr;
    // A window the user is in that was itself opened from this one (a notice it shows) lends it nothing; opened from
    // a window further above it, the newest tie wins (keepAbove lets the older go).
    if (owner && transientOwner(owner) == window) owner = nullptr;
    const bool ownerOnTop = staysOnTop(owner);
    // Opened from a plain window (the main window's menus, a plain window's command) while a window of the program
    // stays on top: the window the user opens is in front while the user works in it, so it joins that layer, shown
    // last in it; it leaves the layer once no window of the program is on top.
    const bool ownOnTop = staysOnTop(window) && !window->property(kBorrowedOnTopProperty).toBool();
    const bool shared = !ownerOnTop && !ownOnTop && onTopWindowShown(window, false);
    window->setProperty(kSharedOnTopProperty, shared);
    setOnTopLayer(window, ownerOnTop || shared);
    // Tied to the window it is opened from, whatever its layer: the window manager keeps it above that window, so a
    // click on the opener never covers it. Opened from nowhere, it is kept above the main window.
    keepAbove(window, owner ? owner : window->parentWidget());
    lendLayer(window, ownerOnTop ? owner : nullptr);
}

namespace {
// The widget of the window the window system keeps `window` above, if any.
QWidget *transientOwner(const QWidget *window) {
    const QWindow *handle = window->windowHandle();
    const QWindow *parent = handle ? handle->transientParent() : nullptr;
    if (!parent) return nullptr;
    for (QWidget *candidate : QApplication::topLevelWidgets())
        if (candidate->windowHandle() == parent) return candidate;
    return nullptr;
}

bool isFramedWindow(const QWidget *widget) {
    if (!widget->isWindow()) return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::SubWindow:
        return false;
    default:
        return !widget->windowFlags().testFlag(Qt::FramelessWindowHint);
    }
}

// The first control Tab reaches in the window, as the toolkit hands the keyboard to a window that has no focus yet.
QWidget *firstInTabChain(QWidget *window) {
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && w->isVisible() &&
            w->window() == window)
            return w;
    }
    return nullptr;
}

QWidget *firstInputField(QWidget *window) {
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && !w->focusProxy() && isInputField(w)) return w;
    }
    return nullptr;
}

// As a window is shown, after its own code placed the cursor: the keyboard in a control that takes input. The
// window's own choice stands where it takes input, and so does the toolkit's (the first control Tab reaches, which
// gets the keyboard as the window is activated); a read-only box, which would be painted focused with its text
// selected while keys and commands did nothing there, gives way to the first field that takes input, or to none.
// A body that scrolls places the cursor itself, in reading order, once this has run.
void keyboardInAField(QWidget *window) {
    QWidget *focus = window->focusWidget();
    if (focus == window || (focus && takesInput(focus))) return;
    if (!focus) {
        if (window->findChild<QWidget *>(QStringLiteral("bodyScroll"))) return;
        focus = firstInTabChain(window);
        if (!focus || takesInput(focus)) return;
    }
    if (QWidget *field = firstInputField(window)) {
        field->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Nowhere to type: the window itself holds the keyboard, so that its command keys still work.
    window->setFocus(Qt::OtherFocusReason);
}

// How many times a window of the program was shown in this run.
int &windowsShownCount() {
    static int count = 0;
    return count;
}
int windowsShown() {
    return windowsShownCount();
}

// The window of the program the user was in last that is still open, but `except` and `main`.
QWidget *lastUsedWindow(const QWidget *except, const QWidget *main) {
    const QList<QPointer<QWidget>> &windows = activatedWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (QWidget *window = *it;
            window && window != except && window != main && window->isVisible() && !window->isMinimized())
            return window;
    return nullptr;
}

// A window closed while another held the keys: a window manager slower than the program may still be mapping the
// closed one, hand it the keys, find it gone and leave them to no window (a notice that shows without the keys and
// closes by itself a moment later). The keys are owed to the window that held them until the window system has
// answered with a window the user or the window manager chose: keys it hands the closed window, or no window of the
// program, go back there, once; keys another shown window takes stay there, and so do those of a window the program
// shows meanwhile. Only the window system's events decide, however late they come.
struct OwedKeys {
    QPointer<QWidget> holder;
    QPointer<QWidget> closed;
    int opened = 0;
};

std::optional<OwedKeys> &owedKeys() {
    static std::optional<OwedKeys> owed;
    return owed;
}

void oweKeys(QWidget *holder, QWidget *closed) {
    owedKeys() = OwedKeys{holder, closed, windowsShown()};
}

// Whether the keys are still owed: no window was shown since, and the window owed them is still there.
bool stillOwed(const OwedKeys &owed) {
    return windowsShown() == owed.opened && owed.holder && owed.holder->isVisible() && !owed.holder->isMinimized();
}

// Whether a window the user or the window manager chose holds the keys: a shown window of the program other than
// `closed`.
bool keysChosen(const QWidget *closed) {
    const QWidget *active = QApplication::activeWindow();
    return active && active != closed && active->isVisible();
}

// Once the window system's answer is in: the keys back to the window owed them, unless they came back meanwhile or
// another window was chosen.
void giveOwedKeysBack() {
    QTimer::singleShot(0, qApp, [] {
        std::optional<OwedKeys> &owed = owedKeys();
        if (!owed) return;
        const OwedKeys keys = *owed;
        owed.reset();
        if (!stillOwed(keys) || keysChosen(keys.closed)) return;
        if (keys.closed && keys.closed->isVisible()) return;
        keys.holder->activateWindow();
    });
}

// The window owed the keys lost them: back to it when they went to no window of the program.
void keysLeft(QWidget *window) {
    std::optional<OwedKeys> &owed = owedKeys();
    if (!owed || owed->holder != window) return;
    if (!stillOwed(*owed)) {
        owed.reset();
        return;
    }
    QTimer::singleShot(0, qApp, [] {
        std::optional<OwedKeys> &owed = owedKeys();
        // Another window of the program took them: that window's activation decides.
        if (owed && !keysChosen(owed->closed)) giveOwedKeysBack();
    });
}

// The keys went to a window no longer shown: the window system answered its showing after it had closed (a box
// answered at once, a notice gone by itself). No user chooses a window that is not there, and every key would be
// lost in it: they go to the window owed them, else to the window it was opened from, else to the one the user was in
// last, else to the main window.
void keysTakenByAClosedWindow(QWidget *closed) {
    QPointer<QWidget> guarded(closed);
    QTimer::singleShot(0, qApp, [guarded] {
        if (!guarded || guarded->isVisible() || QApplication::activeWindow() != guarded) return;
        QWidget *main = shownMainWindow();
        const auto shown = [](QWidget *w) { return w && w->isVisible() && !w->isMinimized() ? w : nullptr; };
        std::optional<OwedKeys> &owed = owedKeys();
        QWidget *target = owed ? shown(owed->holder) : nullptr;
        owed.reset();
        if (!target) target = QApplication::activeModalWidget();
        if (!target) target = shown(tiedTo().value(guarded));
        if (!target) target = shown(transientOwner(guarded));
        if (!target) target = lastUsedWindow(guarded, main);
        if (!target) target = main;
        if (target) target->activateWindow();
    });
}

// Another window took the keys: the user's click or the window manager's pick; they stay there.
void keysTaken(QWidget *window) {
    if (!window->isVisible()) {
        keysTakenByAClosedWindow(window);
        return;
    }
    std::optional<OwedKeys> &owed = owedKeys();
    if (owed && window != owed->holder) owed.reset();
}

// A window closed: the windows tied to it are tied to the window it was opened from (the window system would keep them
// above a window no longer shown), and the keys it held go back to that window while it is shown; else to the window
// the user was in last, and to the main window only when no other window is open.
void handBackToOpener(QWidget *closed) {
    QWidget *opener = tiedTo().take(closed);
    if (!opener) opener = transientOwner(closed);
    if (opener && (opener == closed || !opener->isVisible() || opener->isMinimized())) opener = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == closed || !window->isVisible() || transientOwner(window) != closed) continue;
        // A search serves the window it was opened from, and closes with it.
        if (auto *search = qobject_cast<SearchWindow *>(window)) {
            static_cast<QDialog *>(search)->reject();
            continue;
        }
        keepAbove(window, opener);
    }
    // A closed window is tied to nothing (it is tied anew as it shows again): the toolkit counts a window active while
    // a window tied to it holds the keys, and a closed window the window system hands the keys late would leave its
    // opener looking active while every key went to a window nobody sees. Untied, the window manager is also asked,
    // not bypassed, to hand the keys back below.
    if (QWindow *handle = closed->windowHandle()) handle->setTransientParent(nullptr);
    QWidget *active = QApplication::activeWindow();
    if (active && active != closed) {
        oweKeys(active, closed);
        return;
    }
    // At once, as the window system learns of the closing, and dated by the user's key or click that closed it: the
    // window manager's own pick comes after the request and finds the keys placed, and a click the user made after
    // the closing wins however late the program handles it (the window manager grants any window of the program the
    // keys it asks for, whenever it asks, so the X server, which refuses a request older than the keys' last move,
    // decides). Nothing of the program takes the keys back later; a window that shows again, or one opened meanwhile,
    // takes them in turn. (For a window the one holding the keys is still tied to, the toolkit would set the keys
    // itself, past the window manager, at a time the X server may find stale and ignore.)
    QWidget *main = shownMainWindow();
    QWidget *target = QApplication::activeModalWidget(); // the user can work nowhere else
    if (target == closed) target = nullptr;
    if (!target && opener && opener != main) target = opener;
    if (!target) target = lastUsedWindow(closed, main);
    if (!target) target = main;
    if (target) handKeysBack(target, closed);
}

// Every window of the program as it opens: above the window that opened it (see openAboveOpener), a modal one
// above every window, and the keyboard in a control that takes input.
class WindowOpeningGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowActivate && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            noteActivated(static_cast<QWidget *>(watched));
            keysTaken(static_cast<QWidget *>(watched));
        }
        if (type == QEvent::WindowDeactivate && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            keysLeft(static_cast<QWidget *>(watched));
        // Closed or hidden by the program, not minimised.
        if (type == QEvent::Hide && !event->spontaneous() && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            auto *closed = static_cast<QWidget *>(watched);
            if (isFramedWindow(closed)) handBackToOpener(closed);
            takeBackLayer(closed);
        }
        if ((type != QEvent::Show && type != QEvent::ShowToParent) || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!isFramedWindow(window)) return false;
        if (type == QEvent::Show) {
            ++windowsShownCount();
            // The window it was tied to by whoever showed it, else its parent's, while that is shown; else the window
            // the user is in.
            QWidget *named = tiedTo().value(window);
            if (!named) named = transientOwner(window);
            if (!named && window->parentWidget()) named = window->parentWidget()->window();
            openAboveOpener(window, openingWindow(window, named));
        } else {
            // Shown, the toolkit tied a window with a parent to that parent: the tie made for this opening stands.
            if (QWidget *tied = tiedTo().value(window); tied && tied->isVisible() && transientOwner(window) != tied)
                keepAbove(window, tied);
            keyboardInAField(window);
        }
        return false;
    }
};
} // namespace

void installWindowOpeningGuard(QApplication &app) {
    static QPointer<WindowOpeningGuard> installed;
    if (installed) return;
    installed = new WindowOpeningGuard(&app);
    app.installEventFilter(installed);
}

WindowRegistry::WindowRegistry(QObject *parent) : QObject(parent) {}

WindowRegistry::~WindowRegistry() {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->window && !it->window->parent()) delete it->window.data();
    }
}

void WindowRegistry::registerWindow(const QString &name, Factory factory) {
    Entry &entry = m_entries[name];
    if (entry.window) return; // a built window stays for the run
    entry.factory = std::move(factory);
}

bool WindowRegistry::isRegistered(const QString &name) const {
    return m_entries.contains(name);
}

bool WindowRegistry::isBuilt(const QString &name) const {
    auto it = m_entries.constFind(name);
    return it != m_entries.constEnd() && !it->window.isNull();
}

QStringList WindowRegistry::registeredNames() const {
    QStringList names = m_entries.keys();
    names.sort();
    return names;
}

QWidget *WindowRegistry::window(const QString &name) {
    auto it = m_entries.find(name);
    if (it == m_entries.end() || !it->factory) return nullptr;
    if (!it->window) {
        // A factory may register further windows, which can move the entries: call a copy.
        // No box of a window changes under a wheel it did not ask for, a box not typed in shows its text from the
        // start, and no window opens off the screen, whoever started the run.
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
            installWheelGuard(*app);
            installLineStartGuard(*app);
            installScreenGuard(*app);
            installWindowOpeningGuard(*app);
            installUserTimeWatch(*app);
            installCaptionKeyGuard(*app);
        }
        const Factory factory = it->factory;
        QWidget *built = factory(*this);
        if (!built) return nullptr;
        built->setObjectName(name);
        // The entry may have moved if the factory registered other windows meanwhile.
        m_entries[name].window = built;
        emit windowBuilt(name, built);
        return built;
    }
    return it->window;
}

int WindowRegistry::open(const QString &name, const OpenOptions &options) {
    QWidget *target = window(name);
    if (!target) return -1;
    // Shown before this opening: a window brought forward, not one the window system maps anew (what it is handed
    // may show it meanwhile).
    const bool shownBefore = target->isVisible();
    if (auto *receiver = dynamic_cast<OpenOptionsReceiver *>(target)) receiver->applyOpenOptions(options);

    if (!options.modal) {
        if (QWidget *caller = modalCaller(target)) {
            // Opened from a modal window: modal to it in turn, or the window would wait behind its caller without
            // taking a key or a click until the caller closed. The caller's code goes on; the modality ends with the
            // next plain opening.
            if (!target->isModal()) {
                target->hide(); // modality can only change on a hidden window
                target->setWindowModality(Qt::ApplicationModal);
            }
            keepAbove(target, caller);
        } else {
            if (target->isModal() && !target->isVisible()) target->setWindowModality(Qt::NonModal);
            if (!target->isVisible()) keepAbove(target, nullptr);
            // Above the window it is opened from, shown already or not: one that stays on top would hide it.
            openAboveOpener(target, openingWindow(target, options.opener));
        }
        // A window shown all along is brought forward at the user's key or click (a search handing its row back): a
        // click the user made after it wins, however late the program handles this one.
        const bool shownAlready = shownBefore && target->isVisible();
        keepOnScreen(target);
        target->show();
        target->raise();
        if (shownAlready)
            handKeysAsTheUserAsked(target);
        else
            target->activateWindow();
        return 1;
    }

    // Above the window it is opened from: the modal window the user is in, else the opener named, else the window the
    // user is in; tied to the main window instead, it would open under the window that opened it.
    QWidget *caller = openingWindow(target, options.opener);
    if (auto *dialog = qobject_cast<QDialog *>(target)) {
        if (dialog->isVisible()) dialog->hide(); // modality can only change on a hidden window
        keepAbove(dialog, caller);
        keepOnScreen(dialog);
        return dialog->exec();
    }
    if (target->isVisible()) target->hide();
    target->setWindowModality(Qt::ApplicationModal);
    keepAbove(target, caller);
    QEventLoop loop;
    HideWatcher watcher(target, &loop);
    QObject::connect(target, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<QWidget> guard(target);
    keepOnScreen(target);
    target->show();
    target->raise();
    target->activateWindow();
    loop.exec(QEventLoop::DialogExec);
    if (guard) guard->setWindowModality(Qt::NonModal);
    return 0;
}

bool WindowRegistry::runCommand(const QString &name, const QString &command, const OpenOptions &options) {
    QWidget *target = window(name);
    if (!target) return false;
    if (auto *receiver = dynamic_cast<OpenOptionsReceiver *>(target)) receiver->applyOpenOptions(options);
    auto *commands = dynamic_cast<CommandReceiver *>(target);
    return commands && commands->runCommand(command);
}

} // namespace vartash::ui

#include "moc_window_registry.cpp"
