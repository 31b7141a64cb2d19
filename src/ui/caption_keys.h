// The keys the commands' captions name ("جستجو F9", "حذف F7", "جستجو Ctrl + F9"): each answers its key in its
// window as its button answers a click, whatever the window binds the key to besides.
#pragma once

#include <QKeySequence>
#include <QString>

class QAbstractButton;
class QApplication;
class QShortcut;
class QWidget;

namespace vartash::ui {

// The key a caption names (F1 to F12, Esc, Enter, with Ctrl when it says so); none when it names no key.
QKeySequence keyNamedIn(QString caption);

// The one button of `window` whose caption names `key` and that the user could click now (shown and enabled); none
// when there is no such button, or more than one (an "F1" beside each of several boxes picks into its own box).
QAbstractButton *buttonNamingKey(QWidget *window, const QKeySequence &key);

// Binds the key the button's caption names, wherever the focus is in its window, to a click of the button: for a
// window that binds the key to nothing else. None when the caption names no key.
QShortcut *giveButtonItsKey(QAbstractButton *button);

// Makes every key bound to a whole window (a command's key, a menu item's, a window's own) click the button of that
// window whose caption names the key, where there is one: the key then does exactly what the button does. A key bound
// to one part of the window (a box's F1) stays that part's where the focus is. Installed once; a second call does
// nothing.
void installCaptionKeyGuard(QApplication &app);

} // namespace vartash::ui
