/*
 * Gives a dialog the object name and title held in the catalogue row of its window id.
 */
#include "ui/command_window.h"

namespace vartash::ui {

CommandWindow::CommandWindow(WindowId id, QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    const WindowRow &row = windowRow(id);
    setObjectName(row.objectName);
    setWindowTitle(row.title);
}

} // namespace vartash::ui

#include "moc_command_window.cpp"
