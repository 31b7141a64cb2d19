// The chapter reports over the generated year beside a bare SQL GROUP BY of the same figures: the projects of the
// source with most project credit rows, and the paid run of the plans of the source with most plan credit rows
// (both with their write-back). The year file is shared with the engine's bench.
#include "reports/chapters/plans_by_chapter_rules.h"
#include "peak_memory.h"
#include "reports/chapters/projects_by_chapter_rules.h"
#include "bench_support.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace vartash;
using namespace vartash::reports::chapters;
using namespace Qt::StringLiterals;

namespace {

// The source code with most rows in a credit table.
QString busiestSource(const QString &table) {
    QSqlQuery q(bench::sharedYear());
    q.exec(u"SELECT cod_manb, COUNT(*) AS n FROM %1 GROUP BY cod_manb ORDER BY n DESC LIMIT 1"_s.arg(table));
    return q.next() ? q.value(0).toString() : QString();
}

// The four categories per key and chapter, classified in SQL; the narrowed definite expense of 10300 and 30100 in
// a fifth sum. `hint` chooses the plan the report's own query runs with.
QString bareSql(const QString &key, const QString &hint) {
    return uR"(SELECT %1, riz_fasl,
  SUM(CASE WHEN cod = 18 THEN mablag WHEN cod = 19 THEN -mablag ELSE 0 END),
  SUM(CASE WHEN cod IN (12, 63, 65, 66, 79) OR (cod > 110 AND cod < 111) THEN mablag
           WHEN cod IN (13, 67, 68, 69, 80, 91, 176) OR (cod > 111 AND cod < 112) THEN -mablag ELSE 0 END),
  SUM(CASE WHEN cod = 14 THEN mablag WHEN cod = 15 THEN -mablag ELSE 0 END),
  SUM(CASE WHEN (cod > 0 AND cod < 12) OR (cod >= 20 AND cod < 29) OR (cod >= 51 AND cod < 63)
             OR (cod >= 64 AND cod < 65) OR (cod >= 70 AND cod < 79) OR (cod > 101 AND cod < 110)
             OR (cod > 114 AND cod < 115) OR (cod BETWEEN 141 AND 144) OR (cod BETWEEN 147 AND 152)
             OR (cod BETWEEN 164 AND 166) OR (cod BETWEEN 170 AND 171)
             OR cod IN (90, 92, 93, 160, 167, 168, 169, 173, 175, 178, 179, 180, 50.2, 127.2) THEN mablag
           WHEN cod IN (48, 50, 89, 159) THEN -mablag ELSE 0 END),
  SUM(CASE WHEN cod = 166 THEN mablag ELSE 0 END),
  MIN(ID)
FROM zir_form_sabt_hazina%2 WHERE manb = ? GROUP BY %1, riz_fasl)"_s.arg(key, hint);
}

void runBare(benchmark::State &state, const QString &key, const QString &source, const QString &hint = {}) {
    const QString sql = bareSql(key, hint);
    for (auto _ : state) {
        QSqlQuery q(bench::sharedYear());
        q.setForwardOnly(true);
        q.prepare(sql);
        q.addBindValue(source);
        if (!q.exec()) state.SkipWithError(qPrintable(q.lastError().text()));
        qint64 rows = 0, check = 0;
        while (q.next()) {
            ++rows;
            check += q.value(2).toLongLong() + q.value(5).toLongLong() + q.value(0).toString().size() +
                     q.value(1).toString().size();
        }
        benchmark::DoNotOptimize(check);
        state.counters["groups"] = double(rows);
    }
    bench::reportPeakMemory(state);
}

void BM_ProjectsBareSqlGroupBy(benchmark::State &state) {
    // No index leads with the source: the source's lines are found by reading the table through, as the report
    // reads them, rather than through the project index and a look-up of every line.
    runBare(state, u"proje"_s, busiestSource(u"atbar_ablagi"_s), u" NOT INDEXED"_s);
}

void BM_ProjectsOfSourceByChapter(benchmark::State &state) {
    const QString source = busiestSource(u"atbar_ablagi"_s);
    for (auto _ : state) {
        QString error;
        const auto rows = ProjectsByChapterRules::run(bench::sharedYear(), source, source, {}, &error);
        if (!rows)
            state.SkipWithError(qPrintable(error));
        else
            state.counters["rows"] = double(rows->size());
    }
    bench::reportPeakMemory(state);
}

void BM_PlansBareSqlGroupBy(benchmark::State &state) {
    runBare(state, u"barname"_s, busiestSource(u"sabt_takhsis"_s));
}

void BM_PlansPaidRun(benchmark::State &state) {
    const QString source = busiestSource(u"sabt_takhsis"_s);
    for (auto _ : state) {
        QString error;
        const auto rows =
            PlansByChapterRules::run(bench::sharedYear(), source, PlansByChapterRules::Mode::Paid, {}, &error);
        if (!rows)
            state.SkipWithError(qPrintable(error));
        else
            state.counters["printed"] = double(rows->size());
    }
    bench::reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_ProjectsBareSqlGroupBy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjectsOfSourceByChapter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlansBareSqlGroupBy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlansPaidRun)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::compareWithBare("BM_ProjectsOfSourceByChapter", "BM_ProjectsBareSqlGroupBy");
    bench::compareWithBare("BM_PlansPaidRun", "BM_PlansBareSqlGroupBy");
    bench::sharedYear(); // generate before timing
    bench::runSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
