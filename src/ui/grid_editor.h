// A grid whose cells are typed into: the rows of a record cursor, the titles and formats of a column list,
// and the keys of a grid that is edited in place (Enter reported per column, rows started with Insert or
// Down on the last row where the window allows it). The record form binds editors outside a grid; the
// lookup-table editors type straight into the grid, which this class gives them.
#pragma once

#include "ui/data_grid.h"

#include <QPointer>
#include <QTableView>

namespace vartash::db {
class RecordCursor;
}

namespace vartash::ui {

class CursorTableModel;

class GridEditor : public QTableView {
    Q_OBJECT
public:
    explicit GridEditor(QWidget *parent = nullptr);

    // The grid shows the cursor's rows and follows its current row both ways; it owns the model it builds.
    void setRecordCursor(db::RecordCursor *cursor);
    void setColumns(const QList<GridColumn> &columns);
    // The grid's own read-only flag; the cursor's read-only state stops typing as well.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    // Insert, or Down on the last row, start a new row while the grid is editable; default off.
    void setAppendKeys(bool on) { m_appendKeys = on; }

    // Field of the current column; empty when none.
    QString currentField() const;
    // Makes the given column of the current row current (typing then goes into it).
    void focusField(const QString &field);
    // What becomes of a cell's text that is refused when it is written.
    enum class Refused {
        Dropped, // the editor closes and the cell keeps its value, as a move away from the cell leaves it
        Kept,    // the editor stays open with the text, its cell current and the keyboard in it (a save stops there)
    };
    // Writes an open cell editor into the cursor's edit buffer and closes it; false when its text was refused (the
    // message shown).
    bool commitCell(Refused refused = Refused::Dropped);

signals:
    // Enter or Return in a cell, with or without an open editor; the typed text is already in the buffer.
    void enterPressed(const QString &field);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    class CellDelegate;
    void followCursorRow();
    QPointer<db::RecordCursor> m_cursor;
    CursorTableModel *m_model = nullptr;
    GridColumnsModel *m_columnsModel;
    QList<GridColumn> m_columns;
    QPointer<QWidget> m_openEditor;
    CellDelegate *m_delegate;
    int m_chosenColumn = -1; // the column of a cell the user made current, while the cursor moves there
    QList<QMetaObject::Connection> m_cursorConnections;
    bool m_editable = true;
    bool m_appendKeys = false;
};

} // namespace vartash::ui
