#include "ui/grid_editor.h"

#include "db/record_cursor.h"
#include "db/schema.h"
#include "ui/column_fit.h"
#include "ui/cut_figures.h"
#include "ui/cursor_table_model.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/number_cell.h"
#include "ui/width_guard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include <functional>

namespace vartash::ui {

// Cell editors that report Enter to the grid, and refuse a text that is no whole number in a numeric column
// (the database would otherwise keep it as text in one engine and refuse it in the other) or no date in a date
// column. A refused text stays in its open editor, so the user corrects what he typed. Figures are drawn as every
// grid draws them.
class GridEditor::CellDelegate : public FigureCellDelegate {
public:
    CellDelegate(GridEditor *grid, std::function<void(QWidget *)> created, std::function<void()> enter)
        : FigureCellDelegate(grid), m_grid(grid), m_created(std::move(created)), m_enter(std::move(enter)) {}

    // Whether the text last handed over from an editor was refused.
    bool refused() const { return m_refused; }
    void forgetRefusal() { m_refused = false; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // A text longer than the column is refused whole, never cut to what fits. A date cell takes any length,
            // as a date box does: the date rule reads what was typed or pasted whole, and refuses it so.
            if (const db::Column *column = cellColumn(index);
                column && column->type == db::ColumnType::Text && !isDateCell(index)) {
                const int width = column->width;
                guardWidth(
                    line, width,
                    [grid = QPointer<GridEditor>(m_grid), title = cellTitle(index), width](WidthRefusal refusal) {
                        if (grid && refusal == WidthRefusal::Inserted)
                            showWarning(grid, texts::kTextTooLong.arg(title).arg(width));
                    });
            }
        }
        m_created(editor);
        return editor;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        auto *line = qobject_cast<QLineEdit *>(editor);
        const CellTyping typing = line ? writeTypedCell(m_grid, model, index, line->text()) : CellTyping::NotTyped;
        m_refused = typing == CellTyping::Refused;
        if (typing == CellTyping::NotTyped) QStyledItemDelegate::setModelData(editor, model, index);
    }

    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                m_refused = false;
                emit commitData(editor);
                if (m_refused) return true; // the refused text stays, and the chain with it
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_enter();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    GridEditor *m_grid;
    std::function<void(QWidget *)> m_created;
    std::function<void()> m_enter;
    mutable bool m_refused = false;
};

GridEditor::GridEditor(QWidget *parent) : QTableView(parent), m_columnsModel(new GridColumnsModel(this)) {
    setObjectName(QStringLiteral("DBGrid1"));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    verticalHeader()->setDefaultSectionSize(22);
    m_delegate = new CellDelegate(
        this, [this](QWidget *editor) { m_openEditor = editor; }, [this] { emit enterPressed(currentField()); });
    setItemDelegate(m_delegate);
    setModel(m_columnsModel);
    keepColumnsWideEnough(this);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // The cursor follows the grid; a refused move (a pending row that cannot be stored) puts the grid back.
        if (!m_cursor || !current.isValid() || current.row() == m_cursor->position()) return;
        // A move can read the rows anew (a blank new row left behind goes): the grid then stands on the column the
        // user chose again, where his typing goes.
        QScopedValueRollback chosen(m_chosenColumn, current.column());
        if (!m_cursor->moveTo(current.row())) followCursorRow();
    });
    connect(m_columnsModel, &QAbstractItemModel::modelReset, this, [this] {
        setColumns(m_columns);
        followCursorRow();
    });
}

void GridEditor::setRecordCursor(db::RecordCursor *cursor) {
    for (const auto &connection : std::as_const(m_cursorConnections)) disconnect(connection);
    m_cursorConnections.clear();
    m_cursor = cursor;
    auto *model = new CursorTableModel(cursor, this);
    model->setEditable(m_editable);
    m_columnsModel->setSourceModel(model);
    delete m_model;
    m_model = model;
    m_cursorConnections << connect(cursor, &db::RecordCursor::currentChanged, this, [this] { followCursorRow(); });
    m_cursorConnections << connect(cursor, &db::RecordCursor::posted, this, [this] { followCursorRow(); });
    setColumns(m_columns);
    followCursorRow();
}

void GridEditor::setColumns(const QList<GridColumn> &columns) {
    m_columns = columns;
    m_columnsModel->setColumns(columns);
    const int count = m_columnsModel->columnCount();
    for (int c = 0; c < count; ++c) setColumnHidden(c, !columns.isEmpty());
    int visual = 0;
    for (const GridColumn &column : columns) {
        const int logical = m_columnsModel->columnOfField(column.field);
        if (logical < 0) continue;
        setColumnHidden(logical, false);
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(logical), visual++);
        if (column.width > 0) setColumnWidth(logical, column.width);
    }
}

void GridEditor::setEditable(bool editable) {
    m_editable = editable;
    if (!editable) commitCell();
    if (m_model) m_model->setEditable(editable);
}

QString GridEditor::currentField() const {
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !m_model) return QString();
    return m_model->headerData(index.column(), Qt::Horizontal).toString();
}

void GridEditor::focusField(const QString &field) {
    const int column = m_columnsModel->columnOfField(field);
    if (column < 0 || !m_cursor) return;
    const int row = m_cursor->position();
    if (row < 0 || row >= m_columnsModel->rowCount()) return;
    if (!commitCell(Refused::Kept)) return;
    setCurrentIndex(m_columnsModel->index(row, column));
    setFocus(Qt::OtherFocusReason);
}

bool GridEditor::commitCell(Refused refused) {
    if (state() != QAbstractItemView::EditingState || !m_openEditor) return true;
    QWidget *editor = m_openEditor;
    m_delegate->forgetRefusal();
    commitData(editor);
    const bool taken = !m_delegate->refused();
    if (!taken && refused == Refused::Kept) {
        editor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_openEditor = nullptr;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return taken;
}

void GridEditor::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit enterPressed(currentField());
        return;
    }
    const bool startsRow =
        key == Qt::Key_Insert ||
        (key == Qt::Key_Down && m_cursor && m_cursor->state() == db::RecordCursor::State::Browse && m_cursor->atLast());
    if (m_appendKeys && m_editable && m_cursor && startsRow && event->modifiers() == Qt::NoModifier) {
        const QString field = currentField();
        if (!commitCell(Refused::Kept)) return;
        if (m_cursor->append()) focusField(field.isEmpty() && !m_columns.isEmpty() ? m_columns.first().field : field);
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridEditor::followCursorRow() {
    if (!m_cursor) return;
    const int row = m_cursor->position();
    if (row < 0 || row >= m_columnsModel->rowCount() || row == currentIndex().row()) return;
    int column = m_chosenColumn >= 0 ? m_chosenColumn : currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || isColumnHidden(column)) {
        column = 0;
        while (column < m_columnsModel->columnCount() && isColumnHidden(column)) ++column;
    }
    setCurrentIndex(m_columnsModel->index(row, column));
}

} // namespace vartash::ui

#include "moc_grid_editor.cpp"
