// The kit grid over a record cursor, right to left, 8 columns of 18-digit figures: a row move by the Down key at 20
// and at 2,000 rows (a move costs the same whatever the rows below it), and a repaint of a page whose every figure is
// cut by its column beside one whose every figure shows whole (the cut mark costs about what a whole figure does);
// a sideways step of the grid, its page painted as the screen shows it; and a panel of amount boxes in a scroll area
// painted with its edges cutting through boxes beside one wholly in view. The ratios are printed after the runs. The
// moves are timed in a window showing fewer than 20 rows, from its last row shown on: at either size each move scrolls the grid by a row, so the two differ by the rows alone.
#include "db/record_cursor.h"
#include "ui/amount_edit.h"
#include "ui/cut_figures.h"
#include "ui/data_grid.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

constexpr int kColumns = 8;
constexpr qint64 kFigure = 123456789012345678;

// A window with the kit grid over a cursor of `rows` rows of 18-digit figures (every third negative), shown.
struct GridWindow {
    GridWindow(int rows, int height) {
        const QString name = u"grid_bench_%1_%2"_s.arg(rows).arg(height);
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(u":memory:"_s);
        db.open();
        QStringList columns, marks;
        for (int c = 0; c < kColumns; ++c) {
            columns << u"f%1"_s.arg(c);
            marks << u"?"_s;
        }
        QSqlQuery query(db);
        query.exec(
            u"CREATE TABLE figures (ID INTEGER PRIMARY KEY, %1)"_s.arg(columns.join(u" INTEGER, "_s) + u" INTEGER"_s));
        db.transaction();
        query.prepare(u"INSERT INTO figures (%1) VALUES (%2)"_s.arg(columns.join(u", "_s), marks.join(u", "_s)));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kColumns; ++c) query.addBindValue((r % 3 == 2 ? -1 : 1) * (kFigure - r - c));
            if (!query.exec()) std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        }
        db.commit();
        cursor = std::make_unique<db::RecordCursor>(db, u"figures"_s);
        cursor->setReadOnly(true);
        cursor->open();
        window.setLayoutDirection(Qt::RightToLeft);
        grid = new ui::DataGrid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->setRecordCursor(cursor.get());
        QList<ui::GridColumn> shown;
        for (const QString &field : std::as_const(columns))
            shown << ui::GridColumn{.field = field, .title = u"مبلغ"_s, .amountFormat = u"###,###,###,###,###,###"_s};
        grid->setColumns(shown);
        window.resize(1000, height);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        settle();
    }

    QTableView *view() const { return grid->view(); }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    std::unique_ptr<db::RecordCursor> cursor;
    QWidget window;
    ui::DataGrid *grid;
};

// The windows by their rows; closed before the application object goes.
std::map<std::pair<int, int>, std::unique_ptr<GridWindow>> windows;

// A page of a grid that moves by rows, and one repainted whole.
constexpr int kMovedHeight = 300;
constexpr int kPageHeight = 600;

GridWindow &gridOf(int rows, int height) {
    auto &window = windows[{rows, height}];
    if (!window) window = std::make_unique<GridWindow>(rows, height);
    return *window;
}

// Down held: one row a round, the grid painted after it; back (untimed) to the last row of the first page at the
// last row.
void move(benchmark::State &state, int rows) {
    GridWindow &w = gridOf(rows, kMovedHeight);
    QTableView *view = w.view();
    view->setFocus();
    const auto toPageEnd = [&] {
        w.grid->setCurrentRow(0);
        view->scrollToTop();
        GridWindow::settle();
        w.grid->setCurrentRow(view->rowAt(view->viewport()->height() - 1) - 1);
        GridWindow::settle();
    };
    toPageEnd();
    for (auto _ : state) {
        if (w.grid->currentRow() >= rows - 1) {
            state.PauseTiming();
            toPageEnd();
            state.ResumeTiming();
        }
        QTest::keyClick(view, Qt::Key_Down);
        GridWindow::settle();
    }
    state.counters["rows"] = rows;
}

void BM_MoveAt20(benchmark::State &state) {
    move(state, 20);
}
void BM_MoveAt2000(benchmark::State &state) {
    move(state, 2000);
}

// A page of the grid painted again, its columns narrowed to half of each figure or left as wide as their figures.
void repaint(benchmark::State &state, bool cut) {
    GridWindow &w = gridOf(200, kPageHeight);
    QTableView *view = w.view();
    const int whole = view->fontMetrics().horizontalAdvance(u"-123,456,789,012,345,678"_s) + 16;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c)) view->setColumnWidth(c, cut ? whole / 2 : whole);
    view->horizontalScrollBar()->setValue(0);
    GridWindow::settle();
    for (auto _ : state) view->viewport()->repaint();
}

void BM_RepaintCut(benchmark::State &state) {
    repaint(state, true);
}
void BM_RepaintWhole(benchmark::State &state) {
    repaint(state, false);
}

// A sideways step of the grid and back, its page painted after each as the screen shows it: the columns at the view's
// edges cut through 18-digit figures.
void BM_GridScrolledSideways(benchmark::State &state) {
    GridWindow &w = gridOf(200, kPageHeight);
    QTableView *view = w.view();
    const int whole = view->fontMetrics().horizontalAdvance(u"-123,456,789,012,345,678"_s) + 16;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c)) view->setColumnWidth(c, whole);
    w.window.resize(4 * whole, kPageHeight);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScrollBar *bar = view->horizontalScrollBar();
    bar->setValue(whole / 3);
    GridWindow::settle();
    const int at = bar->value();
    for (auto _ : state) {
        bar->setValue(at + 29);
        GridWindow::settle();
        bar->setValue(at);
        GridWindow::settle();
    }
    w.window.resize(1000, kPageHeight);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    GridWindow::settle();
}

// A panel of amount boxes in a scroll area, as the distribution windows hold theirs: 8 rows of 24 boxes of 18-digit
// figures, the area a third as wide as the panel, its edges cutting through boxes; beside it a panel of 8 rows of 8
// such boxes wholly in view, about as many boxes painted. Painted again, and scrolled sideways a step and back.
struct BoxPanel {
    explicit BoxPanel(bool cutAtEdges) {
        auto *contents = new QWidget;
        auto *grid = new QGridLayout(contents);
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < (cutAtEdges ? 24 : 8); ++column) {
                auto *box = new vartash::ui::AmountEdit(contents);
                box->setNegativeAllowed(true);
                box->setAmount(row % 3 ? 123456789012345678 : -123456789012345678);
                box->setFixedWidth(box->fontMetrics().horizontalAdvance(box->text()) + 16);
                grid->addWidget(box, row, column);
            }
        }
        scroll = new QScrollArea(&window);
        scroll->setWidget(contents);
        (new QVBoxLayout(&window))->addWidget(scroll);
        window.resize(cutAtEdges ? contents->sizeHint().width() / 3 : contents->sizeHint().width() + 40, 320);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        GridWindow::settle();
        if (cutAtEdges) scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum() / 2 + 37);
        GridWindow::settle();
    }
    QWidget window;
    QScrollArea *scroll;
};

std::map<bool, std::unique_ptr<BoxPanel>> panels;

BoxPanel &panelOf(bool cutAtEdges) {
    auto &panel = panels[cutAtEdges];
    if (!panel) panel = std::make_unique<BoxPanel>(cutAtEdges);
    return *panel;
}

void BM_BoxesInView(benchmark::State &state) {
    BoxPanel &panel = panelOf(false);
    for (auto _ : state) panel.scroll->widget()->repaint();
}
void BM_BoxesAtEdges(benchmark::State &state) {
    BoxPanel &panel = panelOf(true);
    for (auto _ : state) panel.scroll->widget()->repaint();
}
void BM_BoxesScrolled(benchmark::State &state) {
    BoxPanel &panel = panelOf(true);
    QScrollBar *bar = panel.scroll->horizontalScrollBar();
    const int at = bar->value();
    for (auto _ : state) {
        bar->setValue(at + 29);
        panel.scroll->viewport()->repaint();
        bar->setValue(at);
        panel.scroll->viewport()->repaint();
    }
}

// The console lines, and each run's real time kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        // The median of the repetitions where there are several, else the one run.
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !medians.contains(run.run_name.function_name)))
                times[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            if (median) medians.insert(run.run_name.function_name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void ratio(const char *what, const std::string &over, const std::string &under) const {
        const auto a = times.find(over), b = times.find(under);
        if (a == times.end() || b == times.end() || b->second.first <= 0 || b->second.second <= 0) return;
        // The CPU time beside the real time: on a busy machine the real time also holds other programs' turns.
        std::printf("%s: %s %.3f ms / %s %.3f ms = %.2f (CPU %.3f ms / %.3f ms = %.2f)\n", what, over.c_str(),
                    a->second.first, under.c_str(), b->second.first, a->second.first / b->second.first,
                    a->second.second, b->second.second, a->second.second / b->second.second);
    }
    std::map<std::string, std::pair<double, double>> times; // real, CPU
    std::set<std::string> medians;
};

} // namespace

BENCHMARK(BM_MoveAt20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAt2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridScrolledSideways)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesInView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesAtEdges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesScrolled)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    vartash::ui::installCutFigureGuard(app);
    benchmark::Initialize(&argc, argv);
    // The windows are made before any timing.
    gridOf(20, kMovedHeight);
    gridOf(2000, kMovedHeight);
    gridOf(200, kPageHeight);
    panelOf(false);
    panelOf(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("move ratio", "BM_MoveAt2000", "BM_MoveAt20");
    reporter.ratio("cut repaint ratio", "BM_RepaintCut", "BM_RepaintWhole");
    reporter.ratio("boxes at edges ratio", "BM_BoxesAtEdges", "BM_BoxesInView");
    std::fflush(stdout);
    windows.clear();
    panels.clear();
    benchmark::Shutdown();
    return 0;
}
