#include "ui/window_registry.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>

namespace vartash::ui {

namespace {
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
        if (target->isModal() && !target->isVisible()) target->setWindowModality(Qt::NonModal);
        target->show();
        target->raise();
        target->activateWindow();
        return 1;
    }

    if (auto *dialog = qobject_cast<QDialog *>(target)) {
        if (dialog->isVisible()) dialog->hide(); // modality can only change on a hidden window
        return dialog->exec();
    }
    if (target->isVisible()) target->hide();
    target->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(target, &loop);
    QObject::connect(target, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<QWidget> guard(target);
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
