// The total of one column over every row of a cursor (the pending edit counted as it stands), shown in a box or a
// label and recomputed whenever the rows or a value of that column change; and the bar that keeps such totals (or
// the headings over a span of columns) where their columns stand in the grid.
#pragma once

#include "common/money_arithmetic.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QTableView;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::ui {

class ColumnTotal : public QObject {
    Q_OBJECT
public:
    // `display` (a QLineEdit or QLabel, may be null) shows the total with `format` ("#," or "###,###,###").
    ColumnTotal(db::RecordCursor *cursor, const QString &column, QWidget *display = nullptr,
                const QString &format = QStringLiteral("#,"), QObject *parent = nullptr);

    // The total, added in 128 bits; nullopt when it passes 64 bits (the display then shows its exact digits).
    std::optional<qint64> value() const { return m_value.value(); }
    void recompute();

signals:
    void changed();

private:
    QPointer<db::RecordCursor> m_cursor;
    QString m_column;
    QPointer<QWidget> m_display;
    QString m_format;
    AmountSum m_value;
};

// A strip beside a grid (under it for totals, over it for headings) whose widgets stand where their columns stand in
// the grid as it is shown: same left edge and width, however the columns widen, move or scroll sideways, and
// whichever way the grid reads. A widget's columns partly out of the grid's view narrow it to the part in view (a
// box then shows its figure cut with the mark, whole on hover); a widget whose columns are all out of view, or are
// not in the grid at all (no rows opened yet), is hidden.
class ColumnAlignedBar : public QWidget {
    Q_OBJECT
public:
    explicit ColumnAlignedBar(QTableView *view, QWidget *parent = nullptr);

    // `widget` stands over the columns of the fields `first` to `last` in the grid's order (`last` empty: the one
    // column). The bar takes the widget as its child.
    void place(QWidget *widget, const QString &first, const QString &last = QString());
    // Places every widget anew; done by the bar itself on every change of the grid that moves a column.
    void follow();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QString first;
        QString last;
    };
    int columnOf(const QString &field) const;
    // The span's left edge and width in the grid's viewport; empty when no column of it is shown.
    std::optional<std::pair<int, int>> spanInViewport(const Placed &placed) const;

    QPointer<QTableView> m_view;
    QList<Placed> m_placed;
};

} // namespace vartash::ui
