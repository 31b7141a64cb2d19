#include "ui/window_registry.h"

#include "ui/line_start.h"
#include "ui/screen_placement.h"
#include "ui/scroll_body.h"
#include "ui/wheel_guard.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

namespace vartash::ui {

namespace {
// The modal window the user is in, when it is not the window being opened.
QWidget *modalCaller(const QWidget *target) {
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != target ? modal : nullptr;
}

constexpr const char *kPlacedProperty = "vartashPlacedOnScreen";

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
} // namespace

void keepAbove(QWidget *target, QWidget *caller) {
    QWindow *callerHandle = caller && caller->window() != target ? caller->window()->windowHandle() : nullptr;
    if (!callerHandle && !target->windowHandle()) return;
    target->createWinId();
    if (QWindow *handle = target->windowHandle()) handle->setTransientParent(callerHandle);
}

void keepAboveModalCaller(QWidget *target) {
    keepAbove(target, modalCaller(target));
}

QWidget *workingWindow(const QWidget *except) {
    for (QWidget *window : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (window && window != except) return window;
    return nullptr;
}

void openAboveEveryWindow(QWidget *dialog, QWidget *caller) {
    QWidget *owner = caller ? caller->window() : workingWindow(dialog);
    bool onTop = false;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window != dialog && window->isVisible() && !window->isMinimized() &&
            window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            onTop = true;
    }
    Qt::WindowFlags flags = dialog->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (flags != dialog->windowFlags()) {
        // Told to the window system directly: a box may already be on its way to the screen, and setWindowFlags
        // would take it down again to make its window anew.
        dialog->overrideWindowFlags(flags);
        if (QWindow *handle = dialog->windowHandle()) handle->setFlags(flags);
    }
    keepAbove(dialog, owner);
    // Without a window manager nobody hands the keyboard to a window that appears: the box takes it itself.
    QTimer::singleShot(0, dialog, [dialog] {
        if (!dialog->isVisible()) return;
        dialog->raise();
        dialog->activateWindow();
    });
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
        }
        keepOnScreen(target);
        target->show();
        target->raise();
        target->activateWindow();
        return 1;
    }

    QWidget *caller = modalCaller(target);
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
