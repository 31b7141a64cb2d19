#include "ui/number_cell.h"

#include "common/amount.h"
#include "common/typed_date.h"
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

// The column as the grid shows it; null outside a grid with a column list.
const GridColumn *shownColumn(const QModelIndex &index) {
    const auto *columns = qobject_cast<const GridColumnsModel *>(index.model());
    return columns ? columns->gridColumn(index.column()) : nullptr;
}
} // namespace

CellTyping writeTypedCell(QWidget *messageParent, QAbstractItemModel *model, const QModelIndex &index,
                          const QString &typed) {
    const GridColumn *shown = shownColumn(index);
    const db::Column *column = cellColumn(index);
    const bool date = shown && shown->typedDate;
    if (!date && !(column && isWholeNumber(*column))) return CellTyping::NotTyped;
    const QString text = typed.trimmed();
    const auto written = [&](const QVariant &value) {
        model->setData(index, value, Qt::EditRole);
        return CellTyping::Written;
    };
    if (text.isEmpty()) return written(QVariant());
    QString why;
    QVariant value;
    if (date) {
        const TypedDate read = readTypedDate(text);
        if (read.ok()) value = read.stored;
        why = read.check.message.trimmed();
    } else {
        // Signs stay as the grids have always taken them; fractions, letters and overlong figures are refused.
        const int digits = digitsOf(*column);
        const TypedAmount number = readTypedAmount(text, {.negativeAllowed = true, .maxDigits = digits});
        if (number.ok()) value = QString::number(*number.value);
        why = amountRefusalText(number.refusal, digits);
    }
    if (value.isValid()) return written(value);
    const QString title = shown && !shown->messageTitle.isEmpty()
                              ? shown->messageTitle
                              : model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    showWarning(messageParent, texts::kAmountRefusedInField.arg(title, text, why));
    return CellTyping::Refused;
}

} // namespace vartash::ui
