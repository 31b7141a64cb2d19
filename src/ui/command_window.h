// Base of the command windows: a few values asked, one command run over them (a renumbering, a conversion, a
// source move, a refresh of copied titles, the choice of an output), a gauge while it runs and the way out.
//
// Use this when a window keeps no record open and shows no rows: it asks, runs and reports. A window that edits a
// record is a RecordForm, one that prints a stored paper is a PrintWindow, one that computes a report over a period
// is a ReportWindow.
#pragma once

#include "ui/window_catalogue.h"

#include <QDialog>

namespace vartash::ui {

class CommandWindow : public QDialog {
    Q_OBJECT
public:
    // A fixed dialog without title-bar buttons: the window's own exit button is the way out.
    static constexpr Qt::WindowFlags kFixedDialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // A dialog of fixed size that the title bar's close button also leaves.
    static constexpr Qt::WindowFlags kClosableDialog =
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

protected:
    // Named and titled after the window's catalogue row.
    explicit CommandWindow(WindowId id, QWidget *parent = nullptr, Qt::WindowFlags flags = kFixedDialog);
};

} // namespace vartash::ui
