// The keys handed back to a window as the user's own action asks, dated by that action: the window system takes the
// request only if nothing moved the keys after it, so a click the user made after the key or the click that closed a
// window wins, however late the program handles the closing.
#pragma once

class QApplication;
class QWidget;

namespace vartash::ui {

// Starts noting the window system's time of every key and click the program handles, and which of them came after
// each window took the keys (once; later calls do nothing).
void installUserTimeWatch(QApplication &app);

// Hands the keys to `target`, raised, because of what the user did while `holder` held them (the window closed by a
// key or a click, or the window a key was pressed in): dated by the last key or click the program handled after
// `holder` took the keys, so that any later click of the user, even one on a title bar the program never hears of,
// keeps the keys where it put them. Without such a time (the window closed by itself, or a window system that does
// not date its events) the keys are asked for as any activation is.
void handKeysBack(QWidget *target, const QWidget *holder);

// Hands the keys to `target`, a window already shown that a key or click of the user brings forward (a search handing
// its row back to the window it serves): dated by the last key or click the program handled, while no window took the
// keys after it, so that a click the user made later, even one on a title bar the program never hears of, wins however
// late the program handles this one. Without such a time the keys are asked for as any activation is.
void handKeysAsTheUserAsked(QWidget *target);

} // namespace vartash::ui
