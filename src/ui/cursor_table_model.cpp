/*
 * Presents a record cursor as a table by turning the cursor's signals into model signals. Values
 * are read from the cursor on demand, while the field names, row count and last current row are
 * copies, so the shape a view sees changes only along with a reset or an insertion. Typed cells go
 * the other way, through setData() into the cursor, and its fieldChanged signal brings the
 * repaint.
 */
#include "ui/cursor_table_model.h"

namespace vartash::ui {

using db::RecordCursor;

CursorTableModel::CursorTableModel(RecordCursor *cursor, QObject *parent)
    : QAbstractTableModel(parent), m_cursor(cursor) {
    // The copies are renewed between the begin and end calls, as views require. A pending insert
    // counts as one more row: 5 stored rows show as 6.
    auto reset = [this] {
        beginResetModel();
        m_fields = m_cursor && m_cursor->isOpen() ? m_cursor->fieldNames() : QStringList();
        m_shownRows = m_cursor && m_cursor->isOpen()
                          ? m_cursor->rowCount() + (m_cursor->state() == RecordCursor::State::Insert ? 1 : 0)
                          : 0;
        m_lastCurrent = m_cursor ? m_cursor->position() : -1;
        endResetModel();
    };
    connect(cursor, &RecordCursor::rowsReloaded, this, reset);
    connect(cursor, &RecordCursor::stateChanged, this, [this, reset] {
        // Only an appended row coming or going changes the shape.
        const int rows =
            m_cursor->isOpen() ? m_cursor->rowCount() + (m_cursor->state() == RecordCursor::State::Insert ? 1 : 0) : 0;
        // With the count unchanged, repainting the current row is enough, and the view keeps its
        // selection and scroll position, which a reset would disturb.
        if (rows != m_shownRows || !m_cursor->isOpen())
            reset();
        else
            rowChanged(m_cursor->position());
    });
    connect(cursor, &RecordCursor::currentChanged, this, [this, reset](int row) {
        const int rows = m_cursor->rowCount() + (m_cursor->state() == RecordCursor::State::Insert ? 1 : 0);
        if (rows != m_shownRows || m_fields.isEmpty()) {
            reset();
            return;
        }
        // The row just left goes back from the edit buffer to its stored values, so it is
        // repainted as well as the new one.
        rowChanged(m_lastCurrent);
        m_lastCurrent = row;
        rowChanged(row);
    });
    connect(cursor, &RecordCursor::fieldChanged, this, [this] { rowChanged(m_cursor->position()); });
    connect(cursor, &RecordCursor::posted, this, reset);
    // The cursor must announce a batch before its rows arrive, since beginInsertRows() has to come
    // before the count changes; fetchMore() itself signals nothing.
    connect(cursor, &RecordCursor::rowsAboutToBeFetched, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(cursor, &RecordCursor::rowsFetched, this, [this] {
        // Renewed before endInsertRows(), because views ask for rowCount() as soon as that is
        // called.
        m_shownRows = m_cursor->rowCount();
        endInsertRows();
    });
    reset();
}

bool CursorTableModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && m_cursor && m_cursor->canFetchMore();
}

void CursorTableModel::fetchMore(const QModelIndex &parent) {
    if (!parent.isValid() && m_cursor) m_cursor->fetchMore();
}

// Rows outside the shown range are ignored, such as the -1 that m_lastCurrent starts with.
void CursorTableModel::rowChanged(int row) {
    if (row >= 0 && row < m_shownRows && !m_fields.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
}

int CursorTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_shownRows;
}

int CursorTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant CursorTableModel::data(const QModelIndex &index, int role) const {
    // Tested against the copies, so an index that outlived a change of shape yields an empty
    // value.
    if (!m_cursor || !index.isValid() || index.row() >= m_shownRows || index.column() >= m_fields.size())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
    const QString &field = m_fields.at(index.column());
    // The current row shows the edit buffer, so the grid and the fields never disagree.
    if (index.row() == m_cursor->position()) return m_cursor->value(field);
    return m_cursor->valueAt(index.row(), field);
}

QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_fields.size())
        return m_fields.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CursorTableModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (m_editable && m_cursor && !m_cursor->isReadOnly()) result |= Qt::ItemIsEditable;
    return result;
}

bool CursorTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
    // setValue() writes to the cursor's current row, so the cursor is moved first; if the move is
    // refused, the typed value is refused too and does not land in another row.
    if (m_cursor->position() != index.row() && !m_cursor->moveTo(index.row())) return false;
    return m_cursor->setValue(m_fields.at(index.column()), value);
}

} // namespace vartash::ui

#include "moc_cursor_table_model.cpp"
