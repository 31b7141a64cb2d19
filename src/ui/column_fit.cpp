#include "ui/column_fit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace vartash::ui {

namespace {

// A title may be long; a figure or a code never comes near this.
constexpr int kWidestColumn = 420;
// Rows measured from the top; enough for every figure a user scrolls through first.
constexpr int kRowsMeasured = 500;

class ColumnFit : public QObject {
public:
    explicit ColumnFit(QTableView *view) : QObject(view), m_watched(view), m_view(view) {
        view->installEventFilter(this);
        view->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
        QAbstractItemModel *model = view->model();
        if (!model) return;
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFit::schedule);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFit::schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFit::schedule);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Events keep coming while the view is being torn down, when it is no longer a table view: it is known here
        // by its address alone, and taken as the table view only once it is shown.
        if (event->type() == QEvent::Show && watched == m_watched) fit();
        return false;
    }

private:
    void schedule() {
        if (m_pending) return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this, [this] { fit(); }, Qt::QueuedConnection);
    }

    void fit() {
        m_pending = false;
        if (!m_view || !m_view->model() || !m_view->isVisible()) return;
        const QHeaderView *header = m_view->horizontalHeader();
        const QAbstractItemView *cells = m_view; // the table view hides the measure its base offers
        for (int column = 0; column < m_view->model()->columnCount(); ++column) {
            if (m_view->isColumnHidden(column)) continue;
            const int wanted =
                std::min(kWidestColumn, std::max(cells->sizeHintForColumn(column), header->sectionSizeHint(column)));
            if (wanted > m_view->columnWidth(column)) m_view->setColumnWidth(column, wanted);
        }
    }

    const QObject *m_watched;
    QPointer<QTableView> m_view;
    bool m_pending = false;
};

} // namespace

void keepColumnsWideEnough(QTableView *view) {
    if (view) new ColumnFit(view);
}

} // namespace vartash::ui
