// A keystroke in the expense search over the shared generated year of a million expense lines: the criterion's
// condition runs in the database and the grid shows the found lines. Measured for an exact project, a county
// (about one line in fourteen) and a description that is contained nowhere (the whole table is looked through),
// and the showing with no criterion at all. A keystroke holds the window's thread for no read: the lines are read
// after a pause in the typing on a worker's connection; the description's is compared with the bare query of its
// filter.
#include "expenses/search/expense_search_window.h"
#include "bench_support.h"
#include "year_generator.h"

#include "db/record_cursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

expenses::ExpenseSearchWindow &searchWindow() {
    static expenses::ExpenseSearchWindow *window = [] {
        expenses::ExpensesContext context;
        context.databaseOverride = ui::ownDatabases([] { return bench::sharedYear(); });
        auto *w = new expenses::ExpenseSearchWindow(context);
        w->show();
        return w;
    }();
    return *window;
}

// Ticks the box, then types `text` into the edit one keystroke a round, and waits for the found lines: the time
// until they are shown, the pause in the typing left out (the search starts at once). The counter "typing_ms" is
// what the keystroke itself holds the window's thread.
void keystroke(benchmark::State &state, const QString &box, const QString &edit, const QString &text) {
    expenses::ExpenseSearchWindow &w = searchWindow();
    auto *check = w.findChild<QCheckBox *>(box);
    auto *line = w.findChild<QLineEdit *>(edit);
    check->setChecked(true);
    qint64 rows = 0;
    double typing = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        line->setText(text); // one change of the criterion
        typing += clock.nsecsElapsed() / 1e6;
        w.settleSearch(); // the filter rebuilt and the first lines read
        rows = w.cursor()->rowCount();
        state.PauseTiming();
        line->clear();
        w.settleSearch();
        state.ResumeTiming();
    }
    check->setChecked(false);
    state.counters["rows"] = double(rows);
    state.counters["typing_ms"] = typing / double(state.iterations());
}

// The same filter as bare SQL: the grid's columns of the first screenful and one more, in line order.
void bareKeystroke(benchmark::State &state, const QString &column, const QString &text) {
    const db::Condition filter = db::Condition::containsAnyLetterForm(column, text);
    const QSqlDatabase db = bench::sharedYear();
    const QString sql = u"SELECT %1 FROM zir_form_sabt_hazina%2 ORDER BY ID LIMIT 201"_s.arg(
        searchWindow().cursor()->fieldNames().join(u", "_s), filter.whereClause(db::Dialect::Sqlite));
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &value : filter.values(db::Dialect::Sqlite)) q.addBindValue(value);
        if (!q.exec()) state.SkipWithError(qPrintable(q.lastError().text()));
        rows = 0;
        while (q.next()) ++rows;
    }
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

const QString kDescription = u"پرداخت نشده"_s;

void BM_SearchKeystrokeDescriptionBareSql(benchmark::State &state) {
    bareKeystroke(state, u"sharh_pardakht"_s, kDescription);
}

void BM_SearchKeystrokeDescription(benchmark::State &state) {
    keystroke(state, u"CheckBox12"_s, u"Edit24"_s, kDescription);
}

} // namespace

BENCHMARK(BM_SearchKeystrokeProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeCounty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchShowsEveryLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeDescriptionBareSql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchKeystrokeDescription)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::compareWithBare("BM_SearchKeystrokeDescription", "BM_SearchKeystrokeDescriptionBareSql");
    bench::sharedYear(); // generate before timing
    bench::runSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
