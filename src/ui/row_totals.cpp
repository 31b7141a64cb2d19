/*
 * Works out a row's derived figures from its stored parts and writes back those that differ, in
 * list order, so that a later figure reads what an earlier one has just written.
 */
#include "ui/row_totals.h"

#include "db/record_cursor.h"

namespace vartash::ui {

std::optional<WideAmount> rowTotalValue(const db::RecordCursor &row, const RowTotal &total) {
    QList<qint64> values;
    values.reserve(total.parts.size());
    for (const QString &part : total.parts) values.append(row.amount(part));
    return rowFormulaValue(total, values);
}

bool isRowTotalPart(const QList<RowTotal> &totals, const QString &column) {
    for (const RowTotal &total : totals)
        if (total.parts.contains(column)) return true;
    return false;
}

const RowTotal *writeRowTotals(db::RecordCursor &row, const QList<RowTotal> &totals, WideAmount *tooWide) {
    for (const RowTotal &total : totals) {
        if (!row.hasField(total.column)) continue;
        const std::optional<WideAmount> value = rowTotalValue(row, total);
        const QVariant held = row.value(total.column);
        if (!value) {
            // A figure without a value is stored as a typed null, and a column already null is
            // left untouched.
            if (!held.isNull()) row.setValue(total.column, QVariant(QMetaType::fromType<qint64>()));
            continue;
        }
        if (!fitsAmountColumn(*value)) {
            if (tooWide) *tooWide = *value;
            // Figures before this one stay written and later ones are not worked out; the pointer
            // is into the caller's list, which must outlive it.
            return &total;
        }
        // A figure held as text is rewritten as a number even when its amount is equal.
        if (held.isNull() || row.amount(total.column) != *value || held.typeId() == QMetaType::QString)
            row.setValue(total.column, qint64(*value));
    }
    return nullptr;
}

} // namespace vartash::ui
