// Plain message boxes in the program's manner: Persian text, right to left, the program's title.
#pragma once

#include <QString>

class QWidget;

namespace vartash::ui {

// An information box with one OK button.
void showInformation(QWidget *parent, const QString &text);
// A warning box with one OK button.
void showWarning(QWidget *parent, const QString &text);
// A warning with Yes and No; true for Yes.
bool askYesNo(QWidget *parent, const QString &text);
// What to do with unsaved changes: save them, drop them, or stay in the window with them.
enum class UnsavedAnswer { Save, Discard, Stay };
// Asked with three buttons; Esc or closing the box stays.
UnsavedAnswer askSaveDiscardStay(QWidget *parent, const QString &text);

} // namespace vartash::ui
