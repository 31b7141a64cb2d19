// Plain message boxes in the program's manner: Persian text, right to left, the program's title.
#pragma once

#include <QString>

class QLabel;
class QMessageBox;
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

// Shows the paths and options of a selectable plain-text label's message on lines of their own, laid out left to
// right (see leftToRightLines in common/bidi_text.h), so no line breaks inside one and no piece of one is read out of
// order. Only what is drawn changes: the label's text, and so what a box copies as a whole, stays the message.
// Called again after each change of the label's text.
void keepLeftToRightLinesWhole(QLabel *label);
// The same for a message box's text; applyApplicationStyle has every box shown do it, those Qt's static functions
// show included.
void keepLeftToRightLinesWhole(QMessageBox &box);

} // namespace vartash::ui
