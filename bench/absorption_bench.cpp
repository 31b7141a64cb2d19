// The absorption engine over a generated year of a million expense lines: the whole-year computation per plan,
// project and source beside a bare SQL GROUP BY of the same figures, and the balance panel of one project.
// The year file is generated into the build folder on the first run (seeded, so every run measures the same data).
#include "absorption/absorption.h"
#include "peak_memory.h"
#include "absorption/balance_sums.h"
#include "generated_file.h"
#include "reports/counties_years/county_absorption_rules.h"
#include "bench_support.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace vartash;
using namespace vartash::absorption;
using namespace Qt::StringLiterals;

namespace {

AbsorptionRequest wholeYear() {
    AbsorptionRequest r;
    r.keyColumns = {u"barname"_s, u"proje"_s, u"manb"_s};
    r.measures = {Measure::paid(PaidVariant::A | PaidVariant::B)};
    return r;
}

void BM_EngineWholeYear(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    const AbsorptionRequest r = wholeYear();
    qsizetype keys = 0;
    for (auto _ : state) {
        const AbsorptionResult res = computeAbsorption(db, r);
        if (!res.ok()) state.SkipWithError(qPrintable(res.error()));
        keys = res.byKey().size();
    }
    state.counters["keys"] = double(keys);
    bench::reportPeakMemory(state);
}

// The same figures as a report would take them, with the date window, credit sums and first and last lines.
void BM_EngineWholeYearReportForm(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    AbsorptionRequest r = wholeYear();
    r.dateWindow = DateWindow{u"96/03/01"_s, u"96/09/31"_s};
    r.edgeColumns = {u"barname"_s};
    r.credit = CreditRequest{u"atbar_ablagi"_s,
                             {u"barname"_s, u"proje"_s, u"cod_manb"_s},
                             {},
                             {u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s}};
    for (auto _ : state) {
        const AbsorptionResult res = computeAbsorption(db, r);
        if (!res.ok()) state.SkipWithError(qPrintable(res.error()));
    }
    bench::reportPeakMemory(state);
}

// A bare GROUP BY that classifies in SQL (variants A and B), reading every group row.
void BM_BareSqlGroupBy(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    const QString sql = uR"(SELECT barname, proje, manb,
)"_s + bench::kPaidCategorySums +
                        uR"(,
  COUNT(*)
FROM zir_form_sabt_hazina GROUP BY barname, proje, manb)"_s;
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) state.SkipWithError(qPrintable(q.lastError().text()));
        rows = 0;
        qint64 check = 0;
        while (q.next()) {
            ++rows;
            check += q.value(3).toLongLong() + q.value(6).toLongLong() + q.value(0).toString().size() +
                     q.value(1).toString().size() + q.value(2).toString().size();
        }
        benchmark::DoNotOptimize(check);
    }
    state.counters["keys"] = double(rows);
    bench::reportPeakMemory(state);
}

// The balance panel of one project and source, going round the credit rows.
void BM_BalancePanel(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    QList<BalancePanelKey> keys;
    QSqlQuery q(db);
    q.exec(u"SELECT barname, proje, cod_manb FROM atbar_ablagi WHERE ID % 97 = 0"_s);
    while (q.next())
        keys << BalancePanelKey{q.value(1).toString(), q.value(2).toString(),
                                q.value(0).toString(), u"10100"_s,
                                q.value(0).toString(), u"G-5"_s};
    qsizetype i = 0;
    for (auto _ : state) {
        const BalancePanelSums s = balancePanelSums(db, keys[i++ % keys.size()]);
        if (!s.ok()) state.SkipWithError(qPrintable(s.error));
        benchmark::DoNotOptimize(s.project.jam_pardakht());
    }
    bench::reportPeakMemory(state);
}

void BM_CreditRowPaid(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    QSqlQuery q(db);
    q.exec(u"SELECT proje, cod_manb FROM atbar_ablagi WHERE ID % 89 = 0"_s);
    QList<QPair<QString, QString>> keys;
    while (q.next()) keys << qMakePair(q.value(0).toString(), q.value(1).toString());
    qsizetype i = 0;
    for (auto _ : state) {
        const auto &k = keys[i++ % keys.size()];
        const CreditRowPaid p = creditRowPaid(db, k.first, k.second);
        benchmark::DoNotOptimize(p.projectTotal);
    }
}

// The absorption by county without county or source: every project credit row, its payments and the write-back.
void BM_CountyAbsorptionAllRows(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    const reports::CountyChoices choices;
    qsizetype rows = 0;
    for (auto _ : state) {
        QString error;
        const auto result = reports::CountyAbsorptionRules::run(db, choices, {}, &error);
        if (!result)
            state.SkipWithError(qPrintable(error));
        else
            rows = result->rows.size();
    }
    state.counters["rows"] = double(rows);
    bench::reportPeakMemory(state);
}

// What the window computes before it shows the absorption by county: the run, which writes, and the print it shows,
// over the year of 100,000 lines and of 1,000,000 lines.
void BM_CountyAbsorptionAsShown(benchmark::State &state) {
    const int lines = int(state.range(0));
    const QSqlDatabase db = lines == 1000000 ? bench::sharedYear()
                                             : bench::openGeneratedYear(QStringLiteral(VARTASH_BENCH_DATA_DIR), lines);
    const reports::CountyChoices choices;
    qsizetype printed = 0;
    for (auto _ : state) {
        QString error;
        const auto run = reports::CountyAbsorptionRules::run(db, choices, {}, &error);
        if (!run) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        printed = run->printed.rowCount();
    }
    state.counters["printed"] = double(printed);
}

} // namespace

BENCHMARK(BM_BareSqlGroupBy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineWholeYear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineWholeYearReportForm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BalancePanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreditRowPaid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountyAbsorptionAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CountyAbsorptionAsShown)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::compareWithBare("BM_EngineWholeYear", "BM_BareSqlGroupBy");
    bench::sharedYear(); // generate before timing
    bench::runSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
