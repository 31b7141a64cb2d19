#include "ui/column_total.h"

#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "db/record_cursor.h"

#include <QLabel>
#include <QLineEdit>

namespace vartash::ui {

using db::RecordCursor;

ColumnTotal::ColumnTotal(RecordCursor *cursor, const QString &column, QWidget *display, const QString &format,
                         QObject *parent)
    : QObject(parent ? parent : cursor), m_cursor(cursor), m_column(column), m_display(display), m_format(format) {
    connect(cursor, &RecordCursor::rowsReloaded, this, &ColumnTotal::recompute);
    connect(cursor, &RecordCursor::posted, this, &ColumnTotal::recompute);
    connect(cursor, &RecordCursor::stateChanged, this, &ColumnTotal::recompute);
    connect(cursor, &RecordCursor::currentChanged, this, &ColumnTotal::recompute);
    connect(cursor, &RecordCursor::fieldChanged, this, [this](const QString &field) {
        if (field == m_column) recompute();
    });
    recompute();
}

void ColumnTotal::recompute() {
    AmountSum total;
    if (m_cursor && m_cursor->isOpen() && m_cursor->hasField(m_column)) {
        const int current = m_cursor->position();
        const bool editing = m_cursor->state() == RecordCursor::State::Edit;
        for (int row = 0; row < m_cursor->rowCount(); ++row) {
            // The row being edited counts with the values typed so far.
            total.add(editing && row == current ? m_cursor->amount(m_column)
                                                : amountFromVariant(m_cursor->valueAt(row, m_column)));
        }
        if (m_cursor->state() == RecordCursor::State::Insert) total.add(m_cursor->amount(m_column));
    }
    const bool differs = total.wide() != m_value.wide();
    m_value = total;
    // Exact whatever its size: a total past 64 bits shows its own digits, never a wrapped figure.
    const QString shown = formatWideAmount(total.wide(), m_format);
    if (auto *edit = qobject_cast<QLineEdit *>(m_display.data()))
        edit->setText(shown);
    else if (auto *label = qobject_cast<QLabel *>(m_display.data()))
        label->setText(shown);
    if (differs) emit changed();
}

} // namespace vartash::ui

#include "moc_column_total.cpp"
