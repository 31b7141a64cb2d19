// A grid over any table model with the column titles and display formats of its window, and the
// row count line under it.
#pragma once

#include <QIdentityProxyModel>
#include <QStringList>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QTableView;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::ui {

// One shown column: the model's field, the title users see, and an amount pattern such as
// "###,###,###" or "#," (empty: shown as stored).
struct GridColumn {
    QString field;
    QString title;
    QString amountFormat = {};
    int width = -1;            // pixels; -1 leaves the view's choice
    QStringList choices = {};  // typed cells offer these texts only (a pick list)
    bool masked = false;       // shown as stars and never sorted by (passwords kept readable for a printout)
    bool typedDate = false;    // typed cells are Persian dates, read and refused as every date box reads them
    QString messageTitle = {}; // the column's name in messages where its title alone does not tell it apart (a
                               // heading over several columns); empty: the title
};

// The role under which a model that titles its own headers gives a column's field name.
inline constexpr int kFieldNameRole = Qt::UserRole + 701;

// Gives a source model the titles and formats of a column list; fields not listed are hidden by the grid.
class GridColumnsModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit GridColumnsModel(QObject *parent = nullptr);
    void setColumns(const QList<GridColumn> &columns);
    // Model column of a field name; -1 when the source has no such field.
    int columnOfField(const QString &field) const;
    // The pick-list texts of a model column (empty for free text).
    QStringList choicesOf(int column) const;
    // The listed column shown in a model column; null for a column the list does not name.
    const GridColumn *gridColumn(int column) const { return columnFor(column); }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString fieldName(int column) const;
    const GridColumn *columnFor(int column) const;
    QList<GridColumn> m_columns;
};

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    // The grid shows `model` through its column list; the grid does not own the model.
    void setModel(QAbstractItemModel *model);
    // The grid shows the cursor's rows and follows its current row both ways; the grid owns the
    // model it builds for it. With `editable`, cells are typed into the cursor's edit buffer.
    void setRecordCursor(db::RecordCursor *cursor, bool editable = false);
    void setColumns(const QList<GridColumn> &columns);
    // No cell can be typed into (the opener's "grid read-only").
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Whether the model's cells are typed into (set by setRecordCursor; a model of its own says it here).
    void setEditable(bool editable) { m_editable = editable; }
    bool acceptsTyping() const { return m_editable && !m_readOnly; }
    // The row count line under the grid; shown by default.
    void setRowCountShown(bool shown);
    // A cell still being typed in is handed to the model (before a save, a move or a close).
    void commitTypedCell();
    QTableView *view() const { return m_view; }
    GridColumnsModel *columnsModel() const { return m_proxy; }

    // Rows of the model, all of them fetched first (a lazily filled query counts every row).
    int countRows();
    // The source row under the grid's cursor, -1 when none.
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);
    void rowCountChanged(int count);

private:
    void applyColumns();
    void refreshCount();
    QList<GridColumn> m_columns;
    bool m_readOnly = false;
    bool m_editable = false;
    QAbstractItemModel *m_ownModel = nullptr;
    QList<QMetaObject::Connection> m_cursorConnections;
    QTableView *m_view;
    GridColumnsModel *m_proxy;
    QLabel *m_countCaption;
    QLabel *m_countValue;
};

} // namespace vartash::ui
