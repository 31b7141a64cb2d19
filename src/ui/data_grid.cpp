/*
 * Shows a table model in a view through an identity proxy, which looks up each column's title,
 * amount format, mask and choices by field name, and keeps a row count line below. Setting a model
 * changes only the proxy's source, so the view keeps its delegate and its selection model. The
 * column list and the model may come in either order, since the columns are laid out again after
 * each. Typed text passes from the cell editor through the delegate and the proxy to the source.
 * With a record cursor, row changes travel both ways and stop once the two rows agree.
 */
#include "ui/data_grid.h"

#include "common/amount.h"
#include "ui/column_fit.h"
#include "ui/cut_figures.h"
#include "ui/cursor_table_model.h"
#include "ui/kit_texts.h"
#include "ui/number_cell.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace vartash::ui {

namespace {

// The same four stars for a value of any length, so the length does not show either.
const QString kMask = QStringLiteral("****");

// Cells of a pick-list column are typed through a combo box of its choices; other cells as the view would. Figures
// are drawn as every grid draws them.
class GridCellDelegate : public FigureCellDelegate {
public:
    GridCellDelegate(GridColumnsModel *columns, QObject *parent) : FigureCellDelegate(parent), m_columns(columns) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        // The choices are asked for each time an editor opens, so a changed column list takes
        // effect at the next cell typed in.
        const QStringList choices = m_columns->choicesOf(index.column());
        if (choices.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        combo->setEditable(false);
        combo->addItems(choices);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A stored text that is not among the choices gives index -1, and the combo box opens
            // with nothing picked.
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // With nothing picked, nothing is written: a stored text missing from the choices
            // survives opening and closing the cell.
            if (combo->currentIndex() >= 0) model->setData(index, combo->currentText());
            return;
        }
        auto *line = qobject_cast<QLineEdit *>(editor);
        // The typed cell rules come first, with the view (this delegate's parent) as their widget;
        // only NotTyped lets the plain write below run.
        if (line &&
            writeTypedCell(qobject_cast<QWidget *>(parent()), model, index, line->text()) != CellTyping::NotTyped)
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        // Esc in a cell keeps what was typed (the window's own close path then saves it or says why not) and
        // reaches the window, instead of throwing the typing away unseen.
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // The commit must come before the close, which lets the editor go and the typed text
            // with it.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Posted, not sent, so the window gets its Esc only after this filter has returned and
            // the editor is closed; the event queue owns and deletes the event.
            if (auto *view = qobject_cast<QWidget *>(parent()))
                QCoreApplication::postEvent(view->window(),
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            // Stops the event here, as the base filter would answer Esc by closing the editor
            // without a commit.
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Not owned: the grid's proxy, which must outlive the editing done through this delegate.
    GridColumnsModel *m_columns;
};

} // namespace

GridColumnsModel::GridColumnsModel(QObject *parent) : QIdentityProxyModel(parent) {}

void GridColumnsModel::setColumns(const QList<GridColumn> &columns) {
    // Titles and formats change, rows do not: the grid keeps its current row.
    m_columns = columns;
    const int columnCount = this->columnCount();
    // Without a source there are no columns, and without rows no cells; a signal sent then would
    // carry a range ending at -1.
    if (columnCount > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount - 1);
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount - 1), {Qt::DisplayRole});
    }
}

// Asks the source for its headers, never this proxy: the proxy's own headerData comes back here
// through columnFor and would recurse without end. A query model names fields by its record,
// another model by kFieldNameRole or, lacking that, by its displayed header.
QString GridColumnsModel::fieldName(int column) const {
    if (auto *query = qobject_cast<QSqlQueryModel *>(sourceModel())) return query->record().fieldName(column);
    if (!sourceModel()) return QString();
    const QVariant named = sourceModel()->headerData(column, Qt::Horizontal, kFieldNameRole);
    return named.isValid() ? named.toString()
                           : sourceModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The pointer leads into m_columns and holds only until the next setColumns. Where two entries
// name the same field, the first one counts.
const GridColumn *GridColumnsModel::columnFor(int column) const {
    const QString field = fieldName(column);
    for (const GridColumn &c : m_columns) {
        if (c.field == field) return &c;
    }
    return nullptr;
}

QStringList GridColumnsModel::choicesOf(int column) const {
    const GridColumn *c = columnFor(column);
    return c ? c->choices : QStringList();
}

int GridColumnsModel::columnOfField(const QString &field) const {
    if (!sourceModel()) return -1;
    if (auto *query = qobject_cast<QSqlQueryModel *>(sourceModel())) return query->record().indexOf(field);
    for (int c = 0; c < sourceModel()->columnCount(); ++c) {
        if (fieldName(c) == field) return c;
    }
    return -1;
}

QVariant GridColumnsModel::data(const QModelIndex &index, int role) const {
    // Only the shown and the edited value are changed here; alignment, colours and other roles
    // come from the source as they are.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.isValid()) {
        const GridColumn *column = columnFor(index.column());
        if (column && column->masked) {
            // A masked value is never shown; typing replaces it as a whole.
            const QVariant value = QIdentityProxyModel::data(index, Qt::EditRole);
            // A stored "abc" is shown as "****" but opens in the editor as an empty text, while an
            // empty value shows as empty, so the user can tell that nothing is set.
            return role == Qt::DisplayRole && !value.toString().isEmpty() ? QVariant(kMask) : QVariant(QString());
        }
        // For display only: the editor gets the stored value, without the format's separators.
        if (role == Qt::DisplayRole && column && !column->amountFormat.isEmpty()) {
            const QVariant value = QIdentityProxyModel::data(index, Qt::EditRole);
            // A missing value stays blank rather than being read as an amount.
            if (value.isNull() || value.toString().isEmpty()) return QString();
            return formatAmount(amountFromVariant(value), column->amountFormat);
        }
    }
    return QIdentityProxyModel::data(index, role);
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (const GridColumn *column = columnFor(section)) return column->title;
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent), m_view(new QTableView(this)), m_proxy(new GridColumnsModel(this)),
      m_countCaption(new QLabel(texts::kRowCountLabel, this)), m_countValue(new QLabel(QStringLiteral("0"), this)) {
    m_view->setObjectName(QStringLiteral("DBGrid1"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->setDefaultSectionSize(22);
    m_view->setModel(m_proxy);
    // The view has to be the parent: the delegate reaches the window and the typed cell rules
    // through it.
    m_view->setItemDelegate(new GridCellDelegate(m_proxy, m_view));
    keepColumnsWideEnough(m_view);
    m_countCaption->setObjectName(QStringLiteral("rowCountCaption"));
    m_countValue->setObjectName(QStringLiteral("rowCountValue"));

    auto *countLine = new QHBoxLayout;
    countLine->addWidget(m_countCaption);
    countLine->addWidget(m_countValue);
    countLine->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addLayout(countLine);

    // Connected after setModel, which gives the view a new selection model; this connection then
    // lasts, as later models only go in behind the proxy.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    // A reset may bring other fields, so the list is matched to the columns again before the rows
    // are counted.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        refreshCount();
    });
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &DataGrid::refreshCount);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DataGrid::refreshCount);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DataGrid::refreshCount);
}

void DataGrid::setModel(QAbstractItemModel *model) {
    m_proxy->setSourceModel(model);
    applyColumns();
    refreshCount();
}

void DataGrid::setRecordCursor(db::RecordCursor *cursor, bool editable) {
    // The former cursor is let go first; otherwise setting the current row below would move it
    // too. The new cursor must not be null.
    for (const auto &connection : std::as_const(m_cursorConnections)) disconnect(connection);
    m_cursorConnections.clear();
    auto *model = new CursorTableModel(cursor, this);
    model->setEditable(editable);
    m_editable = editable;
    setModel(model);
    // Deleted only now that the proxy has its new source, so the proxy never points to a deleted
    // model.
    delete m_ownModel;
    m_ownModel = model;
    setCurrentRow(cursor->position());
    // The grid's cursor and the record cursor move together; a refused move puts the grid back.
    m_cursorConnections << connect(this, &DataGrid::currentRowChanged, cursor, [this, cursor](int row) {
        // With the cursor at row 4 and a click on row 7, a refused move leaves the cursor at 4 and
        // the grid is set back to 4. That emits currentRowChanged(4), which equals the cursor's
        // position, and the exchange ends.
        if (row >= 0 && row != cursor->position() && !cursor->moveTo(row)) setCurrentRow(cursor->position());
    });
    m_cursorConnections << connect(cursor, &db::RecordCursor::currentChanged, this, [this](int row) {
        if (row != currentRow()) setCurrentRow(row);
    });
    m_cursorConnections << connect(cursor, &db::RecordCursor::rowsReloaded, this,
                                   [this, cursor] { setCurrentRow(cursor->position()); });
    m_cursorConnections << connect(cursor, &db::RecordCursor::posted, this,
                                   [this, cursor] { setCurrentRow(cursor->position()); });
}

void DataGrid::setColumns(const QList<GridColumn> &columns) {
    m_columns = columns;
    m_proxy->setColumns(columns);
    applyColumns();
}

void DataGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // Removing the edit triggers only keeps new editors from opening, so a cell already being
    // typed in is committed and closed here.
    if (readOnly) commitTypedCell();
    m_view->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

void DataGrid::setRowCountShown(bool shown) {
    m_countCaption->setVisible(shown);
    m_countValue->setVisible(shown);
}

void DataGrid::commitTypedCell() {
    // The open editor is found by the focus: with the focus outside the cells there is nothing to
    // commit.
    QWidget *editor = QApplication::focusWidget();
    if (!editor || !m_view->viewport()->isAncestorOf(editor)) return;
    // Called by name because both slots are protected in the view; the commit comes first, while
    // the editor still holds its text.
    QMetaObject::invokeMethod(m_view, "commitData", Q_ARG(QWidget *, editor));
    QMetaObject::invokeMethod(m_view, "closeEditor", Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

void DataGrid::applyColumns() {
    const int count = m_proxy->columnCount();
    QHeaderView *header = m_view->horizontalHeader();
    // A grid without a column list shows every field as stored.
    for (int c = 0; c < count; ++c) m_view->setColumnHidden(c, !m_columns.isEmpty());
    int visualPosition = 0;
    for (const GridColumn &column : std::as_const(m_columns)) {
        const int logical = m_proxy->columnOfField(column.field);
        // A listed field the source lacks is passed over and takes up no position.
        if (logical < 0) continue;
        m_view->setColumnHidden(logical, false);
        // The visual index is looked up afresh, as each move shifts the others. With fields A, B,
        // C and the list C, A, moving C from 2 to 0 gives C, A, B; A is then already at 1, and B
        // stays hidden.
        header->moveSection(header->visualIndex(logical), visualPosition++);
        if (column.width > 0) m_view->setColumnWidth(logical, column.width);
    }
}

void DataGrid::refreshCount() {
    const int rows = m_proxy->rowCount();
    m_countValue->setText(formatAmount(rows, u"#,##0"));
    emit rowCountChanged(rows);
}

int DataGrid::countRows() {
    // Each fetch may insert rows, which refreshes the count line through the proxy's signals; the
    // total is right once nothing is left to fetch.
    if (QAbstractItemModel *source = m_proxy->sourceModel()) {
        while (source->canFetchMore(QModelIndex())) source->fetchMore(QModelIndex());
    }
    refreshCount();
    return m_proxy->rowCount();
}

int DataGrid::currentRow() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row) {
    // A position outside the rows, such as -1 from a cursor on no row, leaves the grid where it
    // is.
    if (row < 0 || row >= m_proxy->rowCount()) return;
    int column = 0;
    while (column < m_proxy->columnCount() && m_view->isColumnHidden(column)) ++column;
    // The current cell goes to the first column not hidden, in the model's order rather than the
    // order on screen.
    m_view->setCurrentIndex(m_proxy->index(row, column));
}

} // namespace vartash::ui

#include "moc_data_grid.cpp"
