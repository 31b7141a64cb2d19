// The source inputs of the plan and chapter windows: a code with its F1 button and a title, switched on and off
// together, and the pick list it opens.
#pragma once

#include "ui/report_window.h"

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vartash::reports {

struct SourceInputs {
    QCheckBox *mode = nullptr; // the source-mode box, where the window has one
    QLineEdit *code = nullptr;
    QLineEdit *title = nullptr;
    QPushButton *pick = nullptr;

    // Enabled inputs are white; disabled ones take the grey of the date boxes.
    void setEnabled(bool enabled);
    // The typed source as the rows hold its code: "01", "۱" and "1 " are source 1. An empty box asks for the source
    // and a code that is no whole number names none: either is said over `parent`, the focus goes back to the box,
    // and nullopt is returned.
    std::optional<QString> readCode(QWidget *parent) const;
};

// `CheckBox1` (with `modeBox`) or a label, `Edit2`, `BitBtn1` and `Edit6`, in one row of `layout`.
SourceInputs addSourceInputs(QWidget *parent, QBoxLayout *layout, bool modeBox, const QString &text);

// Asks a pick list in a mode ("TForm10.Button6"), which writes the choice into the caller's boxes; nothing happens
// without a registry or without the list.
void openPickList(QWidget *caller, const ui::WindowContext &context, const QString &mode);

} // namespace vartash::reports
