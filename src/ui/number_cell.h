// A text typed into a grid cell of a whole-number column is written only when it reads exactly as a number the
// column holds; otherwise the cell keeps its value and the user is told why, naming the column.
#pragma once

#include <QModelIndex>
#include <QString>

class QAbstractItemModel;
class QWidget;

namespace vartash::db {
struct Column;
}

namespace vartash::ui {

// The schema column of the record cursor behind a grid cell (through the grid's column proxy); null for a cell of
// another model or an unknown table or column.
const db::Column *cellColumn(const QModelIndex &index);

// The whole-number column of the record cursor behind a grid cell (through the grid's column proxy); false for a
// cell of any other column or model, which the caller writes as it always has.
bool isWholeNumberCell(const QModelIndex &index);
// Writes `typed` into the cell of a whole-number column: empty text as null, a number as its plain text; true when
// written. A refused text shows its message over `messageParent` and writes nothing.
bool writeNumberCell(QWidget *messageParent, QAbstractItemModel *model, const QModelIndex &index, const QString &typed);

} // namespace vartash::ui
