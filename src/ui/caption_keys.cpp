#include "ui/caption_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QKeyEvent>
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
        if (auto *menu = qobject_cast<QMenu *>(widget)) widget = menu->parentWidget();
        return widget ? widget->window() : nullptr;
    };
    if (auto *widget = qobject_cast<QWidget *>(bound)) return widget->window();
    if (auto *shortcut = qobject_cast<QShortcut *>(bound)) return windowOf(shortcut->parentWidget());
    if (auto *action = qobject_cast<QAction *>(bound)) {
        for (QObject *object : action->associatedObjects())
            if (QWidget *window = windowOf(qobject_cast<QWidget *>(object))) return window;
        return windowOf(qobject_cast<QWidget *>(action->parent()));
    }
    return nullptr;
}

class CaptionKeyGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        QKeySequence key;
        if (event->type() == QEvent::Shortcut) {
            key = static_cast<QShortcutEvent *>(event)->key();
        } else if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            // A key nothing in the window is bound to, or bound only where the focus is not (a grid's menu keys):
            // F2 to F12 reach the button that names them. F1 stays the key of the box it stands beside.
            const auto *press = static_cast<QKeyEvent *>(event);
            if (press->key() <= Qt::Key_F1 || press->key() > Qt::Key_F12 || press->isAutoRepeat()) return false;
            const Qt::KeyboardModifiers modifiers = press->modifiers() & ~Qt::KeypadModifier;
            if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier) return false;
            key = QKeySequence(QKeyCombination(modifiers, Qt::Key(press->key())));
        } else {
            return false;
        }
        QWidget *window = windowOfKey(watched);
        if (!window) return false;
        QAbstractButton *button = buttonNamingKey(window, key);
        // A button's own key is the button's to answer.
        if (!button || button == watched) return false;
        button->click();
        return true;
    }
};

} // namespace

QKeySequence keyNamedIn(QString caption) {
    static const QRegularExpression named(
        QStringLiteral(R"((?<![A-Za-z])((?:Ctrl\s*\+\s*)?)(F1[0-2]|F[1-9]|Esc|Enter)(?![A-Za-z0-9]))"));
    caption.remove(QLatin1Char('&'));
    const QRegularExpressionMatch m = named.match(caption);
    if (!m.hasMatch()) return {};
    const QString key = m.captured(2);
    const Qt::KeyboardModifiers modifiers = m.captured(1).isEmpty() ? Qt::NoModifier : Qt::ControlModifier;
    if (key == QLatin1String("Esc")) return QKeySequence(QKeyCombination(modifiers, Qt::Key_Escape));
    if (key == QLatin1String("Enter")) return QKeySequence(QKeyCombination(modifiers, Qt::Key_Return));
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(Qt::Key_F1 + key.mid(1).toInt() - 1)));
}

QAbstractButton *buttonNamingKey(QWidget *window, const QKeySequence &key) {
    if (!window || key.isEmpty()) return nullptr;
    QAbstractButton *found = nullptr;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->window() != window || !button->isVisible() || !button->isEnabled()) continue;
        if (keyNamedIn(button->text()) != key) continue;
        if (found) return nullptr;
        found = button;
    }
    return found;
}

void installCaptionKeyGuard(QApplication &app) {
    static QPointer<CaptionKeyGuard> installed;
    if (installed) return;
    installed = new CaptionKeyGuard(&app);
    app.installEventFilter(installed);
}

} // namespace vartash::ui
