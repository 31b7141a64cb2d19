/*
 * Sums one column over a cursor's rows into a display, and separately keeps a strip of widgets
 * lined up with a grid's columns. The total is added up afresh on the cursor's signals rather than
 * adjusted by differences. The strip likewise keeps no positions: signals from the header, the
 * scroll bar and the model, and events of the widgets, lead to follow(), which turns each widget's
 * field names into columns, those into a pixel span, and that into a geometry.
 */
#include "ui/column_total.h"

#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "db/record_cursor.h"
#include "ui/data_grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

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
    // Shows a total at once for a cursor that is already open, without waiting for a signal.
    recompute();
}

// A closed cursor or an absent field adds nothing, and the display is still rewritten. With stored
// rows of 100 and 250, typing 300 over the second gives 100 + 300 = 400.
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
        // The row being inserted is not among rowCount() yet, so it is added here once: 100 and
        // 250 stored and 50 typed give 400.
        if (m_cursor->state() == RecordCursor::State::Insert) total.add(m_cursor->amount(m_column));
    }
    // Compared in the wide form, before m_value is overwritten: value() is nullopt for every total
    // past 64 bits, so it could not tell two such totals apart.
    const bool differs = total.wide() != m_value.wide();
    m_value = total;
    // Exact whatever its size: a total past 64 bits shows its own digits, never a wrapped figure.
    const QString shown = formatWideAmount(total.wide(), m_format);
    if (auto *edit = qobject_cast<QLineEdit *>(m_display.data()))
        edit->setText(shown);
    else if (auto *label = qobject_cast<QLabel *>(m_display.data()))
        label->setText(shown);
    // Emitted last, so a slot that reads value() or the display finds the new total.
    if (differs) emit changed();
}

// ---------------------------------------------------------------- the bar that follows the columns

ColumnAlignedBar::ColumnAlignedBar(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view) {
    // The layout alone sets the width, which must not be driven by the placed widgets; the height
    // is held to sizeHint().
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QHeaderView *header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &ColumnAlignedBar::follow);
    connect(header, &QHeaderView::sectionMoved, this, &ColumnAlignedBar::follow);
    connect(header, &QHeaderView::sectionCountChanged, this, &ColumnAlignedBar::follow);
    connect(header, &QHeaderView::geometriesChanged, this, &ColumnAlignedBar::follow);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ColumnAlignedBar::follow);
    connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &ColumnAlignedBar::follow);
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnAlignedBar::follow);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnAlignedBar::follow);
    }
    // Both are watched because the viewport can move or change size inside a view that itself
    // stays put.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

void ColumnAlignedBar::place(QWidget *widget, const QString &first, const QString &last) {
    // Reparenting hides a widget; follow() below shows it again if its columns are in view.
    widget->setParent(this);
    m_placed.append({widget, first, last.isEmpty() ? first : last});
    updateGeometry();
    follow();
}

// Gives the logical column, or -1. A model that is not a GridColumnsModel is searched by its
// header's field name role, and by the header text where that role is unset, as with a model whose
// headers are the field names.
int ColumnAlignedBar::columnOf(const QString &field) const {
    const QAbstractItemModel *model = m_view ? m_view->model() : nullptr;
    if (!model) return -1;
    if (auto *columns = qobject_cast<const GridColumnsModel *>(model)) return columns->columnOfField(field);
    for (int c = 0; c < model->columnCount(); ++c) {
        const QVariant named = model->headerData(c, Qt::Horizontal, kFieldNameRole);
        if ((named.isValid() ? named : model->headerData(c, Qt::Horizontal, Qt::DisplayRole)).toString() == field)
            return c;
    }
    return -1;
}

// Returns the left and right edges, the right one exclusive: shown columns at 100 (80 wide) and
// 180 (50 wide) give {100, 230}. Needs a live view, which follow() checks first.
std::optional<std::pair<int, int>> ColumnAlignedBar::spanInViewport(const Placed &placed) const {
    const QHeaderView *header = m_view->horizontalHeader();
    const int first = columnOf(placed.first);
    const int last = columnOf(placed.last);
    if (first < 0 || last < 0 || first >= header->count() || last >= header->count()) return std::nullopt;
    // The user may have dragged the columns into another order, so the walk goes by visual place:
    // ends at places 4 and 2 are walked from 2 to 4, taking in whatever column now stands between.
    const int from = std::min(header->visualIndex(first), header->visualIndex(last));
    const int to = std::max(header->visualIndex(first), header->visualIndex(last));
    std::optional<std::pair<int, int>> span; // left and right edges
    for (int visual = from; visual <= to; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || header->isSectionHidden(logical) || header->sectionSize(logical) <= 0) continue;
        // The position in the viewport counts from its left edge in either direction of reading.
        const int left = header->sectionViewportPosition(logical);
        const int right = left + header->sectionSize(logical);
        span = span ? std::pair{std::min(span->first, left), std::max(span->second, right)} : std::pair{left, right};
    }
    return span;
}

void ColumnAlignedBar::follow() {
    if (!m_view) return;
    const QWidget *viewport = m_view->viewport();
    // Where the grid's viewport starts, in the bar's own coordinates (the two may stand in different parents).
    const int origin = viewport->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    for (const Placed &placed : std::as_const(m_placed)) {
        if (!placed.widget) continue;
        const std::optional<std::pair<int, int>> span = spanInViewport(placed);
        // Only the part of the columns the grid shows: the bar ends where the grid's view ends.
        const int left = span ? origin + std::max(span->first, 0) : 0;
        const int right = span ? origin + std::min(span->second, viewport->width()) : 0;
        // With the viewport 400 wide at origin 10, a span of {-30, 90} gives 10 to 100, a widget
        // 90 wide. A span scrolled off at {-200, -50} gives 10 to -40, a negative width, so the
        // widget is hidden below.
        const int from = std::max(left, 0);
        const int to = std::min(right, width());
        if (!span || to - from < 2) {
            placed.widget->hide();
            continue;
        }
        placed.widget->setGeometry(from, 0, to - from, height());
        placed.widget->show();
    }
}

// Widgets hidden by follow() still count, so the bar keeps its height when their columns scroll
// out of view.
QSize ColumnAlignedBar::sizeHint() const {
    int height = 0;
    for (const Placed &placed : m_placed)
        if (placed.widget) height = std::max(height, placed.widget->sizeHint().height());
    return {0, height};
}

QSize ColumnAlignedBar::minimumSizeHint() const {
    return sizeHint();
}

// Only listens: the event is passed on, so the grid still handles it.
bool ColumnAlignedBar::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::LayoutDirectionChange:
        follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ColumnAlignedBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    follow();
}

// The origin in follow() is measured from the bar's own place on the screen, so a move changes it.
void ColumnAlignedBar::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    follow();
}

} // namespace vartash::ui

#include "moc_column_total.cpp"
