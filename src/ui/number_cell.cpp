#include "ui/number_cell.h"

#include "common/amount.h"
#include "db/record_cursor.h"
#include "db/schema.h"
#include "ui/cursor_table_model.h"
#include "ui/data_grid.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"

#include <QAbstractProxyModel>

namespace vartash::ui {

const db::Column *cellColumn(const QModelIndex &index) {
    auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model());
    auto *source = proxy ? qobject_cast<CursorTableModel *>(proxy->sourceModel()) : nullptr;
    if (!source || !source->recordCursor()) return nullptr;
    const db::Table *table = db::findTable(source->recordCursor()->table());
    const QString field = source->headerData(index.column(), Qt::Horizontal).toString();
    return table ? table->column(field) : nullptr;
}

namespace {
bool isWholeNumber(const db::Column &column) {
    return column.type == db::ColumnType::Decimal || column.type == db::ColumnType::Integer ||
           column.type == db::ColumnType::BigInt;
}

// Digits a column holds: its declared width for decimal columns, 18 (what a 64-bit whole number always holds)
// otherwise.
int digitsOf(const db::Column &column) {
    if (column.type == db::ColumnType::Decimal && column.width > 0) return qMin(column.width, 18);
    return 18;
}
} // namespace

bool isWholeNumberCell(const QModelIndex &index) {
    const db::Column *column = cellColumn(index);
    return column && isWholeNumber(*column);
}

bool writeNumberCell(QWidget *messageParent, QAbstractItemModel *model, const QModelIndex &index,
                     const QString &typed) {
    const db::Column *column = cellColumn(index);
    if (!column) return false;
    const QString text = typed.trimmed();
    if (text.isEmpty()) return model->setData(index, QVariant(), Qt::EditRole);
    // Signs stay as the grids have always taken them; fractions, letters and overlong figures are refused.
    const int digits = digitsOf(*column);
    const TypedAmount number = readTypedAmount(text, {.negativeAllowed = true, .maxDigits = digits});
    if (!number.ok()) {
        const QString title = model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
        showWarning(messageParent,
                    texts::kAmountRefusedInField.arg(title, text, amountRefusalText(number.refusal, digits)));
        return false;
    }
    return model->setData(index, QString::number(*number.value), Qt::EditRole);
}

} // namespace vartash::ui
