// A grid's window opens as wide as its columns need, within the screen: no code or figure is cut and no sideways
// scrolling is left where the screen has room for the columns.
#include "ui/column_fit.h"
#include "ui/cut_figures.h"
#include "ui/data_grid.h"
#include "waits.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vartash::ui;

namespace {

// A grid in `parent` over `model`, given `columns` columns with `text` in each cell of its one row.
DataGrid *addGrid(QWidget *parent, QStandardItemModel &model, int columns, const QString &text) {
    model.setColumnCount(columns);
    QList<QStandardItem *> row;
    QList<GridColumn> shown;
    for (int c = 0; c < columns; ++c) {
        const QString field = QStringLiteral("f%1").arg(c);
        model.setHorizontalHeaderItem(c, new QStandardItem(field));
        row << new QStandardItem(text);
        shown << GridColumn{.field = field, .title = QStringLiteral("ك")};
    }
    model.appendRow(row);
    auto *grid = new DataGrid(parent);
    grid->setModel(&model);
    grid->setColumns(shown);
    return grid;
}

// A window holding one grid over `columns` columns, each of `text` in its one row.
struct GridWindow {
    GridWindow(int columns, const QString &text) : grid(addGrid(&window, model, columns, text)) {
        (new QVBoxLayout(&window))->addWidget(grid);
    }
    QTableView *view() const { return grid->view(); }
    int widestNeed(const QString &text) const { return view()->fontMetrics().horizontalAdvance(text); }
    void show() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));
        QCoreApplication::processEvents();
    }

    QStandardItemModel model;
    QWidget window;
    DataGrid *grid;
};

TEST(ColumnFit, theWindowOpensWideEnoughForItsColumnsWhereTheScreenHasRoom) {
    const QString code = QStringLiteral("1401-12");
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    // A window sized by its code, one fixed by its code, each narrower than its columns.
    for (const bool fixed : {false, true}) {
        GridWindow shown(4, code + code);
        if (fixed)
            shown.window.setFixedSize(200, 200);
        else
            shown.window.resize(200, 200);
        shown.show();
        for (int c = 0; c < 4; ++c) EXPECT_GE(shown.view()->columnWidth(c), shown.widestNeed(code + code)) << fixed;
        EXPECT_GT(shown.window.width(), 200) << fixed;
        EXPECT_GE(shown.view()->viewport()->width(), shown.view()->horizontalHeader()->length()) << fixed;
        EXPECT_FALSE(shown.view()->horizontalScrollBar()->isVisible()) << fixed;
        EXPECT_TRUE(area.contains(shown.window.frameGeometry())) << fixed;
        EXPECT_EQ(shown.window.minimumWidth() == shown.window.maximumWidth(), fixed) << fixed;
        EXPECT_EQ(shown.window.height(), 200) << fixed;
    }
}

TEST(ColumnFit, aWindowNeverGrowsPastTheScreenAndOneMadeNarrowerStaysSoUntilAColumnWidens) {
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    GridWindow many(40, QStringLiteral("1,800,000,000"));
    many.window.resize(200, 200);
    many.show();
    EXPECT_LE(many.window.frameGeometry().width(), area.width());
    EXPECT_GT(many.window.width(), area.width() / 2);
    EXPECT_TRUE(area.contains(many.window.frameGeometry()));

    GridWindow few(2, QStringLiteral("12"));
    few.window.resize(100, 200);
    few.show();
    const int opened = few.window.width();
    few.window.resize(opened - 40, 200); // the user narrows it
    few.model.appendRow({new QStandardItem(QStringLiteral("3")), new QStandardItem(QStringLiteral("4"))});
    QCoreApplication::processEvents();
    EXPECT_EQ(few.window.width(), opened - 40);
    // A longer figure arrives with the next rows: the window makes room for it.
    const QString figure = QStringLiteral("1,800,000,000,000");
    few.model.appendRow({new QStandardItem(figure), new QStandardItem(QStringLiteral("5"))});
    QCoreApplication::processEvents();
    EXPECT_GE(few.view()->columnWidth(0), few.widestNeed(figure));
    EXPECT_GE(few.view()->viewport()->width(), few.view()->horizontalHeader()->length());
}

// A figure typed or computed into a cell after the grid was shown widens its column as rows that come do.
TEST(ColumnFit, aColumnWidensWhenAValueInItBecomesLongerThanItsWidth) {
    GridWindow shown(2, QStringLiteral("12"));
    shown.show();
    const QString figure = QStringLiteral("-123,456,789,012,345,678");
    shown.model.setData(shown.model.index(0, 1), figure);
    QCoreApplication::processEvents();
    EXPECT_GE(shown.view()->columnWidth(1), shown.widestNeed(figure));
}

// A delegate that counts the cells it is asked to measure.
class CountingDelegate : public FigureCellDelegate {
public:
    using FigureCellDelegate::FigureCellDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        ++measured;
        return FigureCellDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

// A row move reports the rows left and reached as changed, and a value set reports its row: the cells reported are
// measured, not the column's rows, and only a column whose changed text no longer fits it widens; a column the user
// narrowed keeps its width while other columns change.
TEST(ColumnFit, aChangeMeasuresOnlyTheChangedCellsAndWidensOnlyAColumnItsTextOutgrew) {
    constexpr int kRows = 600;
    QStandardItemModel model(kRows, 3);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 3; ++c)
            model.setItem(r, c, new QStandardItem(c < 2 ? QStringLiteral("1,234") : QStringLiteral("1,234,567,890")));
    QWidget window;
    auto *view = new QTableView(&window);
    auto *delegate = new CountingDelegate(view);
    view->setItemDelegate(delegate);
    view->setModel(&model);
    keepColumnsWideEnough(view);
    (new QVBoxLayout(&window))->addWidget(view);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));
    QCoreApplication::processEvents();
    const int narrowed = view->horizontalHeader()->minimumSectionSize();
    view->setColumnWidth(2, narrowed); // the user narrows the last column
    const int opened = view->columnWidth(1);
    const QString figure = QStringLiteral("-123,456,789,012,345,678");

    const struct {
        int row;
        int column;
        QString text;
        int measuredAtMost;
        bool widens;
    } changes[] = {
        {300, 1, QStringLiteral("5,678"), 1, false}, // as wide as before
        {450, 1, figure, 1, true},                   // outgrows its column
        {500, 1, QStringLiteral("9"), 1, false},     // narrower: the column keeps its width
    };
    for (const auto &change : changes) {
        delegate->measured = 0;
        const int before = view->columnWidth(change.column);
        model.setData(model.index(change.row, change.column), change.text);
        QCoreApplication::processEvents();
        EXPECT_LE(delegate->measured, change.measuredAtMost) << change.row;
        if (change.widens) {
            EXPECT_GE(view->columnWidth(change.column), view->fontMetrics().horizontalAdvance(change.text));
        } else {
            EXPECT_EQ(view->columnWidth(change.column), before) << change.row;
        }
        EXPECT_EQ(view->columnWidth(2), narrowed) << change.row;
    }
    EXPECT_GT(view->columnWidth(1), opened);

    // A whole row reported changed, as a move reports it: its cells alone are measured.
    delegate->measured = 0;
    emit model.dataChanged(model.index(10, 0), model.index(10, 1));
    QCoreApplication::processEvents();
    EXPECT_LE(delegate->measured, 2);
    // Rows loaded again are all fitted, as when the grid was shown.
    emit model.layoutChanged();
    QCoreApplication::processEvents();
    EXPECT_GE(view->columnWidth(2), view->fontMetrics().horizontalAdvance(QStringLiteral("1,234,567,890")));
}

// Two grids side by side, as the copies under the project editor: each gets half of what the window gains, and both
// show their figures whole all the same.
TEST(ColumnFit, gridsSharingTheWindowsWidthBothGetTheRoomTheyNeed) {
    const QString figure = QStringLiteral("800,000,000");
    QStandardItemModel models[2];
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    QList<DataGrid *> grids;
    for (QStandardItemModel &model : models) {
        grids << addGrid(&window, model, 3, figure);
        row->addWidget(grids.last());
    }
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));
    for (DataGrid *grid : grids) {
        QTableView *view = grid->view();
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->viewport()->width() >= view->horizontalHeader()->length(); },
                                    vartash::testing::kFaultBoundMs));
        EXPECT_GE(view->columnWidth(0), view->fontMetrics().horizontalAdvance(figure));
    }
    EXPECT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(window.frameGeometry()));
}

} // namespace
