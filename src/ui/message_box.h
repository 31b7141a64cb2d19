// The boxes the program asks with, in its manner: Persian text, right to left, the program's title. Each opens above
// every window of the program, those that stay on top included, and takes the keyboard (openAboveEveryWindow).
// Windows ask through these, not through Qt's static boxes and file dialogs; those that code below the kit shows
// (the report preview's) are readied the same way as they are shown (applyApplicationStyle).
#pragma once

#include <QString>

#include <optional>

class QDialog;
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
// Runs a box or dialog a window built itself, above every window of the program; its result.
int execAboveEveryWindow(QDialog &dialog);
// A line of text typed into a box, as typed (prefilled with `text`); nothing when the box is cancelled. The box is
// named `objectName` when one is given.
std::optional<QString> askText(QWidget *parent, const QString &caption, const QString &prompt, const QString &text = {},
                               const QString &objectName = {});
// The name of an existing file to open, in Qt's own file dialog (a desktop's dialog would open beside the program's
// windows, not above them); empty when cancelled.
QString askOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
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
