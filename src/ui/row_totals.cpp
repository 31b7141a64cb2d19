#include "ui/row_totals.h"

#include "db/record_cursor.h"

namespace vartash::ui {

WideAmount rowTotalValue(const db::RecordCursor &row, const RowTotal &total) {
    QList<qint64> values;
    values.reserve(total.parts.size());
    for (const QString &part : total.parts) values.append(row.amount(part));
    if (total.combine) return total.combine(values);
    AmountSum sum;
    for (qint64 value : std::as_const(values)) sum.add(value);
    return sum.wide();
}

const RowTotal *writeRowTotals(db::RecordCursor &row, const QList<RowTotal> &totals, WideAmount *tooWide) {
    for (const RowTotal &total : totals) {
        if (!row.hasField(total.column)) continue;
        const WideAmount value = rowTotalValue(row, total);
        if (!fitsAmountColumn(value)) {
            if (tooWide) *tooWide = value;
            return &total;
        }
        const QVariant held = row.value(total.column);
        if (held.isNull() || row.amount(total.column) != value || held.typeId() == QMetaType::QString)
            row.setValue(total.column, qint64(value));
    }
    return nullptr;
}

} // namespace vartash::ui
