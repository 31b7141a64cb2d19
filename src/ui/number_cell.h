// A text typed into a grid cell of a column of numbers, or of a column the grid reads as dates or the schema declares
// a date, is written only when it reads exactly as a value the column holds; otherwise the cell keeps its value and the
// user is told why, naming the column. A declared code column's cell is written as the code is stored.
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

// Whether a grid cell is read as a date (the grid says so, or the schema declares its column a date).
bool isDateCell(const QModelIndex &index);
// The name a message gives a grid cell's column: the grid column's message title, else its header.
QString cellTitle(const QModelIndex &index);

enum class CellTyping {
    NotTyped, // a cell of another column: the caller writes it as it always has
    Written,  // handed to the model
    Refused,  // its message shown, nothing written
};

// Writes `typed` into a cell of a whole-number column (empty text as null, a number as its plain text), of a floating
// number column (a number read with "." or "٫" as its decimal sign, stored as the number), of a code
// column (Latin digits, blanks around dropped) or of a date column (empty text as null, a date in its stored form "yy/mm/dd", read as every date box reads it). A text
// the column cannot take exactly is refused with its message over `messageParent`, naming the column.
CellTyping writeTypedCell(QWidget *messageParent, QAbstractItemModel *model, const QModelIndex &index,
                          const QString &typed);

} // namespace vartash::ui
