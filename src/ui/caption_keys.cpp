/*
 * Turns a shortcut into a click on the button whose caption names the same key. A filter on the
 * application sees the shortcut event before its target does, works out the target's window and
 * looks there for the one matching button. When it finds one, it clicks it and swallows the event;
 * otherwise the event goes on to whatever the key was bound to. Both the filter and the per-button
 * shortcuts read captions through one parser, so they agree on what a caption names.
 */
#include "ui/caption_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QShortcutEvent>

namespace vartash::ui {

namespace {

// The window a key bound to `bound` (an action, a shortcut, a widget) is the key of: an action's first widget, or the
// window of the menu it stands in.
QWidget *windowOfKey(QObject *bound) {
    const auto windowOf = [](QWidget *widget) -> QWidget * {
        // A menu is a popup with a window of its own, so its parent widget leads to the window it
        // serves.
        if (auto *menu = qobject_cast<QMenu *>(widget)) widget = menu->parentWidget();
        return widget ? widget->window() : nullptr;
    };
    if (auto *widget = qobject_cast<QWidget *>(bound)) return widget->window();
    if (auto *shortcut = qobject_cast<QShortcut *>(bound)) return windowOf(qobject_cast<QWidget *>(shortcut->parent()));
    if (auto *action = qobject_cast<QAction *>(bound)) {
        for (QObject *object : action->associatedObjects())
            if (QWidget *window = windowOf(qobject_cast<QWidget *>(object))) return window;
        return windowOf(qobject_cast<QWidget *>(action->parent()));
    }
    return nullptr;
}

bool scopedToAPart(QObject *bound) {
    Qt::ShortcutContext context = Qt::WindowShortcut;
    if (auto *action = qobject_cast<QAction *>(bound)) context = action->shortcutContext();
    if (auto *shortcut = qobject_cast<QShortcut *>(bound)) context = shortcut->context();
    return context == Qt::WidgetShortcut || context == Qt::WidgetWithChildrenShortcut;
}

class CaptionKeyGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A key bound to one part of the window (a grid's own keys, a box's) is that part's, where the focus is.
        if (event->type() != QEvent::Shortcut || scopedToAPart(watched)) return false;
        QWidget *window = windowOfKey(watched);
        if (!window) return false;
        QAbstractButton *button = buttonNamingKey(window, static_cast<QShortcutEvent *>(event)->key());
        // A button's own key is the button's to answer.
        if (!button || button == watched) return false;
        button->click();
        // Swallowing the event keeps the bound action or shortcut from running too, so a key from
        // giveButtonItsKey clicks once.
        return true;
    }
};

} // namespace

QKeySequence keyNamedIn(QString caption) {
    // "F12" is tried before "F1", and the lookahead makes "F13" name no key instead of F1.
    static const QRegularExpression named(
        QStringLiteral(R"((?<![A-Za-z])((?:Ctrl\s*\+\s*)?)(F1[0-2]|F[1-9]|Esc|Enter)(?![A-Za-z0-9]))"));
    caption.remove(QLatin1Char('&'));
    const QRegularExpressionMatch m = named.match(caption);
    if (!m.hasMatch()) return {};
    const QString key = m.captured(2);
    const Qt::KeyboardModifiers modifiers = m.captured(1).isEmpty() ? Qt::NoModifier : Qt::ControlModifier;
    if (key == QLatin1String("Esc")) return QKeySequence(QKeyCombination(modifiers, Qt::Key_Escape));
    if (key == QLatin1String("Enter")) return QKeySequence(QKeyCombination(modifiers, Qt::Key_Return));
    // Function keys are consecutive in Qt: "F9" gives Key_F1 + 9 - 1, which is Key_F9.
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(Qt::Key_F1 + key.mid(1).toInt() - 1)));
}

QAbstractButton *buttonNamingKey(QWidget *window, const QKeySequence &key) {
    if (!window || key.isEmpty()) return nullptr;
    QAbstractButton *found = nullptr;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // The search also reaches buttons of child dialogs, which are windows of their own.
        if (button->window() != window || !button->isVisible() || !button->isEnabled()) continue;
        if (keyNamedIn(button->text()) != key) continue;
        if (found) return nullptr;
        found = button;
    }
    return found;
}

QShortcut *giveButtonItsKey(QAbstractButton *button) {
    const QKeySequence key = button ? keyNamedIn(button->text()) : QKeySequence();
    if (key.isEmpty()) return nullptr;
    // The shortcut belongs to the window the button is in now, so the button must already be
    // placed there.
    auto *shortcut = new QShortcut(key, button->window());
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled()) button->click();
    });
    return shortcut;
}

void installCaptionKeyGuard(QApplication &app) {
    // Clears itself when the application deletes the guard, so a later QApplication gets a new
    // one.
    static QPointer<CaptionKeyGuard> installed;
    if (installed) return;
    installed = new CaptionKeyGuard(&app);
    app.installEventFilter(installed);
}

} // namespace vartash::ui
