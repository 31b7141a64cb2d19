#include "ui/number_cell.h"

#include "common/amount.h"
#include "common/typed_date.h"
#include "db/column_contents.h"
#include "db/number_columns.h"
#include "db/record_cursor.h"
#include "db/schema.h"
#include "ui/cursor_table_model.h"
#include "ui/data_grid.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"

#include <QAbstractProxyModel>

namespace vartash::ui {

namespace {
// The table of the record cursor behind a grid cell and the cell's field; empty outside a cursor's grid.
QPair<QString, QString> cellField(const QModelIndex &index) {
    auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model());
    auto *source = proxy ? qobject_cast<CursorTableModel *>(proxy->sourceModel()) : nullptr;
    if (!source || !source->recordCursor()) return {};
    return {source->recordCursor()->table(), source->headerData(index.column(), Qt::Horizontal).toString()};
}
} // namespace

const db::Column *cellColumn(const QModelIndex &index) {
    const auto [tableName, field] = cellField(index);
    const db::Table *table = tableName.isEmpty() ? nullptr : db::findTable(tableName);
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

bool isDateCell(const QModelIndex &index) {
    const GridColumn *shown = shownColumn(index);
    const auto [table, field] = cellField(index);
    return (shown && shown->typedDate) || db::isDate(db::columnContents(table, field));
}

QString cellTitle(const QModelIndex &index) {
    const GridColumn *shown = shownColumn(index);
    if (shown && !shown->messageTitle.isEmpty()) return shown->messageTitle;
    return index.model() ? index.model()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString()
                         : QString();
}

CellTyping writeTypedCell(QWidget *messageParent, QAbstractItemModel *model, const QModelIndex &index,
                          const QString &typed) {
    const db::Column *column = cellColumn(index);
    const auto [table, field] = cellField(index);
    const db::ColumnContents contents = db::columnContents(table, field);
    const bool date = isDateCell(index);
    const auto written = [&](const QVariant &value) {
        model->setData(index, value, Qt::EditRole);
        return CellTyping::Written;
    };
    // A code column's cell holds the code as it is stored, whatever digits and blanks were typed.
    if (contents == db::ColumnContents::Code) {
        const QString code = db::codeAsStored(typed);
        return written(code.isEmpty() ? QVariant() : QVariant(code));
    }
    const bool floating = column && column->type == db::ColumnType::Float;
    if (!date && !floating && !(column && isWholeNumber(*column))) return CellTyping::NotTyped;
    const QString text = typed.trimmed();
    if (text.isEmpty()) return written(QVariant());
    // A date kept from an older row in another shape stays as it stands while nobody changes it.
    if (date && typed == index.data(Qt::EditRole).toString()) return CellTyping::Written;
    QString why;
    QVariant value;
    if (date) {
        // A cell of a declared date column is read in its column's form; a grid's own date column as "yy/mm/dd".
        const db::TypedValue read = db::readTyped(db::isDate(contents) ? contents : db::ColumnContents::Date, text);
        if (read.ok()) value = read.stored;
        why = read.check.message.trimmed();
    } else if (floating) {
        // A number with a fraction, its decimal sign "." or "٫", stored as the number it is.
        if (const std::optional<QVariant> number = db::readTypedNumberAs(db::NumberKind::Floating, text, &why))
            value = *number;
    } else {
        // Signs stay as the grids have always taken them; fractions, letters and overlong figures are refused.
        const int digits = digitsOf(*column);
        const TypedAmount number = readTypedAmount(text, {.negativeAllowed = true, .maxDigits = digits});
        if (number.ok()) value = QString::number(*number.value);
        why = amountRefusalText(number.refusal, digits);
    }
    if (value.isValid()) return written(value);
    showWarning(messageParent, texts::kAmountRefusedInField.arg(cellTitle(index), text, why));
    return CellTyping::Refused;
}

} // namespace vartash::ui
