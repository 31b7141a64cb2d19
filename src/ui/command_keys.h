// The command keys of the data-window bases (record form, grid form): one action per command, answering its key
// wherever the focus is in the window, and one key serving one command only.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QPair>
#include <QWidget>

#include <functional>

namespace vartash::ui {

// Adds an action per command to `window`, with the command's default key; a key runs `run(command)`.
template <typename Command>
QMap<Command, QAction *> addCommandKeys(QWidget *window, const QList<QPair<Command, QKeySequence>> &keys,
                                        const std::function<void(Command)> &run) {
    QMap<Command, QAction *> actions;
    for (const auto &[command, key] : keys) {
        auto *action = new QAction(window);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, window, [run, command = command] { run(command); });
        window->addAction(action);
        actions.insert(command, action);
    }
    return actions;
}

// Gives `command` the key `key`, taken from any other command that had it.
template <typename Command>
void setCommandKey(const QMap<Command, QAction *> &actions, Command command, const QKeySequence &key) {
    for (QAction *action : actions) {
        if (!key.isEmpty() && action->shortcut() == key) action->setShortcut(QKeySequence());
    }
    actions.value(command)->setShortcut(key);
}

} // namespace vartash::ui
