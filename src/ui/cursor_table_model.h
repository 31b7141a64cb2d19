// A table model over a record cursor, so a grid shows the same rows, current row and pending edit
// as the window's bound fields. Edits typed in the grid go into the cursor's edit buffer; the
// cursor stores them through the window's save path when the row is left.
#pragma once

#include "db/record_cursor.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace vartash::ui {

class CursorTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CursorTableModel(db::RecordCursor *cursor, QObject *parent = nullptr);

    db::RecordCursor *recordCursor() const { return m_cursor; }
    // Whether cells can be typed into (never while the cursor is read-only); default off.
    void setEditable(bool editable) { m_editable = editable; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // A cursor that reads in batches reads its next batch when the view scrolls to the end.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Horizontal headers are the field names; the grid puts the titles over them.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void rowChanged(int row);
    QPointer<db::RecordCursor> m_cursor;
    QStringList m_fields;
    int m_shownRows = 0;
    int m_lastCurrent = -1;
    bool m_editable = false;
};

} // namespace vartash::ui
