// A keystroke in the expense search over the shared generated year of a million expense lines: the criterion's
// condition runs in the database and the grid shows the found lines. Measured for an exact project, a county
// (about one line in fourteen) and a description that is contained nowhere (the whole table is looked through),
// and the showing with no criterion at all.
#include "expenses/search/expense_search_window.h"
#include "year_generator.h"

#include "db/record_cursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

expenses::ExpenseSearchWindow &searchWindow() {
    static expenses::ExpenseSearchWindow *window = [] {
        expenses::ExpensesContext context;
        context.perYearDatabase = [] { return bench::sharedYear(); };
        auto *w = new expenses::ExpenseSearchWindow(context);
        w->show();
        return w;
    }();
    return *window;
}

// Ticks the box, then types `text` into the edit one keystroke a round.
void keystroke(benchmark::State &state, const QString &box, const QString &edit, const QString &text) {
    expenses::ExpenseSearchWindow &w = searchWindow();
    auto *check = w.findChild<QCheckBox *>(box);
    auto *line = w.findChild<QLineEdit *>(edit);
    check->setChecked(true);
    qint64 rows = 0;
    for (auto _ : state) {
        line->setText(text); // one change of the criterion: the filter is rebuilt and the lines read
        rows = w.cursor()->rowCount();
        state.PauseTiming();
        line->clear();
        state.ResumeTiming();
    }
    check->setChecked(false);
    state.counters["rows"] = double(rows);
}

QString firstValue(const QString &column) {
    QSqlQuery q(bench::sharedYear());
    q.exec(u"SELECT %1 FROM zir_form_sabt_hazina WHERE ID = 500000"_s.arg(column));
    q.next();
    return q.value(0).toString();
}

void BM_SearchKeystrokeProject(benchmark::State &state) {
    keystroke(state, u"CheckBox5"_s, u"Edit4"_s, firstValue(u"proje"_s));
}

void BM_SearchKeystrokeCounty(benchmark::State &state) {
    keystroke(state, u"CheckBox9"_s, u"Edit35"_s, firstValue(u"giranda"_s));
}

// Showing the window again with no criterion: every line of the year, of which the first screenfuls are read.
void BM_SearchShowsEveryLine(benchmark::State &state) {
    expenses::ExpenseSearchWindow &w = searchWindow();
    for (auto _ : state) {
        w.hide();
        w.show();
        benchmark::DoNotOptimize(w.cursor()->rowCount());
    }
}

void BM_SearchKeystrokeDescription(benchmark::State &state) {
    keystroke(state, u"CheckBox12"_s, u"Edit24"_s, u"پرداخت نشده"_s);
}

} // namespace

BENCHMARK(BM_SearchKeystrokeProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeCounty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchShowsEveryLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeDescription)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::sharedYear(); // generate before timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
