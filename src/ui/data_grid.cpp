#include "ui/data_grid.h"

#include "common/amount.h"
#include "ui/cursor_table_model.h"
#include "ui/kit_texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace vartash::ui {

GridColumnsModel::GridColumnsModel(QObject *parent) : QIdentityProxyModel(parent) {}

void GridColumnsModel::setColumns(const QList<GridColumn> &columns)
{
    // Titles and formats change, rows do not: the grid keeps its current row.
    m_columns = columns;
    const int columnCount = this->columnCount();
    if (columnCount > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount - 1);
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount - 1), {Qt::DisplayRole});
    }
}

QString GridColumnsModel::fieldName(int column) const
{
    if (auto *query = qobject_cast<QSqlQueryModel *>(sourceModel()))
        return query->record().fieldName(column);
    return sourceModel() ? sourceModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

int GridColumnsModel::columnOfField(const QString &field) const
{
    if (!sourceModel())
        return -1;
    if (auto *query = qobject_cast<QSqlQueryModel *>(sourceModel()))
        return query->record().indexOf(field);
    for (int c = 0; c < sourceModel()->columnCount(); ++c) {
        if (fieldName(c) == field)
            return c;
    }
    return -1;
}

QVariant GridColumnsModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid()) {
        const QString field = fieldName(index.column());
        for (const GridColumn &column : m_columns) {
            if (column.field == field && !column.amountFormat.isEmpty()) {
                const QVariant value = QIdentityProxyModel::data(index, Qt::EditRole);
                if (value.isNull() || value.toString().isEmpty())
                    return QString();
                return formatAmount(amountFromVariant(value), column.amountFormat);
            }
        }
    }
    return QIdentityProxyModel::data(index, role);
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const QString field = fieldName(section);
        for (const GridColumn &column : m_columns) {
            if (column.field == field)
                return column.title;
        }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent), m_view(new QTableView(this)), m_proxy(new GridColumnsModel(this)),
      m_countCaption(new QLabel(texts::kRowCountLabel, this)), m_countValue(new QLabel(QStringLiteral("0"), this))
{
    m_view->setObjectName(QStringLiteral("DBGrid1"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->setDefaultSectionSize(22);
    m_view->setModel(m_proxy);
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

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        refreshCount();
    });
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &DataGrid::refreshCount);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DataGrid::refreshCount);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DataGrid::refreshCount);
}

void DataGrid::setModel(QAbstractItemModel *model)
{
    m_proxy->setSourceModel(model);
    applyColumns();
    refreshCount();
}

void DataGrid::setRecordCursor(db::RecordCursor *cursor, bool editable)
{
    for (const auto &connection : std::as_const(m_cursorConnections))
        disconnect(connection);
    m_cursorConnections.clear();
    auto *model = new CursorTableModel(cursor, this);
    model->setEditable(editable);
    setModel(model);
    delete m_ownModel;
    m_ownModel = model;
    setCurrentRow(cursor->position());
    // The grid's cursor and the record cursor move together; a refused move puts the grid back.
    m_cursorConnections << connect(this, &DataGrid::currentRowChanged, cursor, [this, cursor](int row) {
        if (row >= 0 && row != cursor->position() && !cursor->moveTo(row))
            setCurrentRow(cursor->position());
    });
    m_cursorConnections << connect(cursor, &db::RecordCursor::currentChanged, this, [this](int row) {
        if (row != currentRow())
            setCurrentRow(row);
    });
    m_cursorConnections << connect(cursor, &db::RecordCursor::rowsReloaded, this,
                                   [this, cursor] { setCurrentRow(cursor->position()); });
    m_cursorConnections << connect(cursor, &db::RecordCursor::posted, this,
                                   [this, cursor] { setCurrentRow(cursor->position()); });
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    m_proxy->setColumns(columns);
    applyColumns();
}

void DataGrid::applyColumns()
{
    const int count = m_proxy->columnCount();
    QHeaderView *header = m_view->horizontalHeader();
    // A grid without a column list shows every field as stored.
    for (int c = 0; c < count; ++c)
        m_view->setColumnHidden(c, !m_columns.isEmpty());
    int visualPosition = 0;
    for (const GridColumn &column : std::as_const(m_columns)) {
        const int logical = m_proxy->columnOfField(column.field);
        if (logical < 0)
            continue;
        m_view->setColumnHidden(logical, false);
        header->moveSection(header->visualIndex(logical), visualPosition++);
        if (column.width > 0)
            m_view->setColumnWidth(logical, column.width);
    }
}

void DataGrid::refreshCount()
{
    const int rows = m_proxy->rowCount();
    m_countValue->setText(formatAmount(rows, u"#,##0"));
    emit rowCountChanged(rows);
}

int DataGrid::countRows()
{
    if (QAbstractItemModel *source = m_proxy->sourceModel()) {
        while (source->canFetchMore(QModelIndex()))
            source->fetchMore(QModelIndex());
    }
    refreshCount();
    return m_proxy->rowCount();
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_proxy->rowCount())
        return;
    int column = 0;
    while (column < m_proxy->columnCount() && m_view->isColumnHidden(column))
        ++column;
    m_view->setCurrentIndex(m_proxy->index(row, column));
}

} // namespace vartash::ui
