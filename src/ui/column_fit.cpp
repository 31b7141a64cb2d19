#include "ui/column_fit.h"

#include "ui/cut_figures.h"
#include "ui/screen_placement.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace vartash::ui {

namespace {

// A title may be long; a figure or a code never comes near this.
constexpr int kWidestColumn = 420;
// Rows measured from the top; enough for every figure a user scrolls through first.
constexpr int kRowsMeasured = 500;
// Changed rows measured one cell at a time; a change over more rows (every row given new titles or formats) is
// measured as the columns are fitted.
constexpr int kChangedRowsMeasured = 50;
// Times a grown window is measured again before it is left as it is.
constexpr int kFollowUps = 3;

class ColumnFit : public QObject {
public:
    explicit ColumnFit(QTableView *view) : QObject(view), m_watched(view), m_view(view) {
        view->installEventFilter(this);
        view->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
        // What a column still cannot show whole (a column the user narrowed, a row beyond those measured) is drawn
        // with the cut mark. The kit's grids draw their cells through a figure delegate of their own; a view that
        // draws its cells as Qt does is given one.
        if (QAbstractItemDelegate *drawn = view->itemDelegate(); drawn && typeid(*drawn) == typeid(QStyledItemDelegate))
            view->setItemDelegate(new FigureCellDelegate(view));
        if (QItemSelectionModel *selection = view->selectionModel())
            connect(selection, &QItemSelectionModel::currentChanged, this, &ColumnFit::showCurrentFigure);
        QAbstractItemModel *model = view->model();
        if (!model) return;
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFit::schedule);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFit::schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFit::schedule);
        // A figure typed or computed into a cell may be longer than any before it. A row move changes the cells of
        // the rows left and reached: only those cells are measured, so that a move costs the same over many rows.
        connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFit::measureChanged);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Events keep coming while the view is being torn down, when it is no longer a table view: it is known here
        // by its address alone, and taken as the table view only once it is shown.
        if (event->type() == QEvent::Show && watched == m_watched) fit(true);
        if (event->type() == QEvent::FocusIn && watched == m_watched) showCurrentFigure();
        // The window grown, the view may have received only its share of the width: it is measured again.
        if (event->type() == QEvent::Resize && m_followUps > 0 && watched == m_watched)
            QMetaObject::invokeMethod(
                this, [this] { widenWindow(); }, Qt::QueuedConnection);
        return false;
    }

private:
    // The cell the keyboard reaches shows a figure it cannot show whole in full beside it; once the view has
    // scrolled to the cell.
    void showCurrentFigure() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_view || !m_view->hasFocus()) return;
                const QModelIndex current = m_view->currentIndex();
                if (const std::optional<QString> figure = cutFigureInCell(m_view, current))
                    showWholeFigure(m_view->viewport(), m_view->visualRect(current), *figure);
            },
            Qt::QueuedConnection);
    }

    void schedule() {
        if (m_pending) return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this, [this] { fit(false); }, Qt::QueuedConnection);
    }

    // The changed cells' columns whose text grew wider than they are, widened once the changes have come.
    void measureChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight) {
        if (!m_view || !m_view->isVisible() || !topLeft.isValid() || !bottomRight.isValid()) return;
        const QAbstractItemModel *model = topLeft.model();
        const int rows = bottomRight.row() - topLeft.row() + 1;
        const QAbstractItemView *cells = m_view; // the table view hides the measure its base offers
        const int gridLine = m_view->showGrid() ? 1 : 0;
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
            if (m_view->isColumnHidden(column)) continue;
            int wanted = 0;
            if (rows > kChangedRowsMeasured) {
                wanted = cells->sizeHintForColumn(column);
            } else {
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    wanted =
                        std::max(wanted, m_view->sizeHintForIndex(model->index(row, column, topLeft.parent())).width() +
                                             gridLine);
            }
            wanted = std::min(kWidestColumn, wanted);
            if (wanted > m_view->columnWidth(column)) m_grown[column] = std::max(m_grown.value(column), wanted);
        }
        if (m_grown.isEmpty() || m_widenPending) return;
        m_widenPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_widenPending = false;
                const QHash<int, int> grown = std::exchange(m_grown, {});
                if (!m_view || !m_view->model() || !m_view->isVisible()) return;
                bool widened = false;
                for (auto at = grown.cbegin(); at != grown.cend(); ++at) {
                    if (at.key() >= m_view->model()->columnCount() || at.value() <= m_view->columnWidth(at.key()))
                        continue;
                    m_view->setColumnWidth(at.key(), at.value());
                    widened = true;
                }
                m_measuredLength = m_view->horizontalHeader()->length();
                if (widened) widenWindow();
            },
            Qt::QueuedConnection);
    }

    // Widens the columns; as the view is shown, or when the columns became longer (a column had to widen, columns or
    // rows came), its window too.
    void fit(bool showing) {
        m_pending = false;
        if (!m_view || !m_view->model() || !m_view->isVisible()) return;
        const QHeaderView *header = m_view->horizontalHeader();
        const QAbstractItemView *cells = m_view; // the table view hides the measure its base offers
        bool widened = false;
        for (int column = 0; column < m_view->model()->columnCount(); ++column) {
            if (m_view->isColumnHidden(column)) continue;
            const int wanted =
                std::min(kWidestColumn, std::max(cells->sizeHintForColumn(column), header->sectionSizeHint(column)));
            if (wanted > m_view->columnWidth(column)) {
                m_view->setColumnWidth(column, wanted);
                widened = true;
            }
        }
        // Rows loaded after the view was shown bring their columns only then: the window grows as they arrive.
        const int length = header->length();
        const bool longer = length > m_measuredLength;
        m_measuredLength = length;
        if (showing || widened || longer) widenWindow();
    }

    // The window grows by what the columns lack, as far as the screen's free area lets it, and is kept inside that
    // area; a window the user has made narrower keeps its width until its columns change. A window of fixed size
    // stays fixed, at its new width.
    void widenWindow() {
        QWidget *window = m_view->window();
        if (window->isMaximized() || window->isFullScreen()) return;
        int lacking = m_view->horizontalHeader()->length() - m_view->viewport()->width();
        // Rows below the fold take a vertical scroll bar's width off the columns once the bar shows.
        const QScrollBar *bar = m_view->verticalScrollBar();
        if (!bar->isVisible() && m_view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
            m_view->verticalHeader()->length() > m_view->viewport()->height())
            lacking += bar->sizeHint().width();
        if (lacking <= 0) {
            m_followUps = 0;
            return;
        }
        // A view that shares the window's width with others gets only part of what the window gains: the window
        // grows by as much more as that part asks.
        int grow = lacking;
        const int windowGain = window->width() - m_grownFrom.window;
        const int viewGain = m_view->viewport()->width() - m_grownFrom.view;
        if (m_followUps > 0 && windowGain > 0 && viewGain > 0 && viewGain < windowGain)
            grow = (lacking * windowGain + viewGain - 1) / viewGain;
        const bool fixed = window->minimumWidth() == window->maximumWidth();
        int width = std::min(window->width() + grow, roomOnScreen(window).width());
        if (!fixed) width = std::min(width, window->maximumWidth());
        if (width <= window->width()) {
            m_followUps = 0;
            return;
        }
        m_followUps = m_followUps > 0 ? m_followUps - 1 : kFollowUps;
        m_grownFrom = {window->width(), m_view->viewport()->width()};
        // Grown on both sides alike, then held inside the free area.
        const QRect at = window->geometry();
        if (fixed)
            window->setFixedWidth(width);
        else
            window->resize(width, window->height());
        window->setGeometry(QRect(QPoint(at.left() - (width - at.width()) / 2, at.top()), window->size()));
        placeOnScreen(window, Placement::Keep);
    }

    const QObject *m_watched;
    QPointer<QTableView> m_view;
    bool m_pending = false;
    // Columns a changed cell needs wider, with the width it needs, until they are widened.
    QHash<int, int> m_grown;
    bool m_widenPending = false;
    // The columns' length when they were last measured: a window the user made narrower keeps its width until they
    // grow.
    int m_measuredLength = 0;
    // Measurements still to come after the window grew, and the widths it grew from.
    int m_followUps = 0;
    struct {
        int window = 0;
        int view = 0;
    } m_grownFrom;
};

} // namespace

void keepColumnsWideEnough(QTableView *view) {
    if (view) new ColumnFit(view);
}

} // namespace vartash::ui
