// The full refresh of the expense browser's balance panel for one line over a generated year of a million expense
// lines in 2,000 projects of 50 plans: credit rows, the plan row, the six sums, previous years and the contract.
// The year file is generated into the build folder on the first run (seeded, so every run measures the same data).
#include "bench_support.h"
#include "expenses/balance_rule.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

void BM_BalancePanelFullRefresh(benchmark::State &state) {
    const QSqlDatabase db = bench::fiftyPlanYear();
    QList<expenses::ExpenseLine> lines;
    QSqlQuery q(db);
    q.exec(u"SELECT proje, manb, barname, riz_fasl, gharardad FROM zir_form_sabt_hazina WHERE ID % 9973 = 0"_s);
    while (q.next()) {
        expenses::ExpenseLine line;
        line.project = q.value(0).toString();
        line.source = q.value(1).toString();
        line.plan = q.value(2).toString();
        line.chapter = q.value(3).toString();
        line.contract = q.value(4).toString();
        lines << line;
    }
    const expenses::BalanceRule rule(db, db);
    qsizetype i = 0;
    for (auto _ : state) {
        const expenses::ExpenseLine &line = lines[i++ % lines.size()];
        expenses::BalanceCells cells;
        const expenses::BalanceOutcome outcome =
            rule.run(expenses::BalanceChain::Full, {line, line.project, line.source}, cells);
        if (!outcome.ok()) state.SkipWithError(qPrintable(outcome.error));
        benchmark::DoNotOptimize(cells.text(u"Edit23"_s));
    }
    state.counters["lines"] = double(lines.size());
}

} // namespace

BENCHMARK(BM_BalancePanelFullRefresh)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] { bench::fiftyPlanYear(); });
}
