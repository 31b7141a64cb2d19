// The all-projects computation over the generated year beside a bare SQL GROUP BY of the same figures (per plan,
// project and source, variants A, B and D over the whole year). The year file is shared with the engine's bench.
#include "reports/projects/all_projects_rules.h"
#include "peak_memory.h"
#include "bench_support.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

// The figures alone, as the report asks the engine for them (whole year, no write-back).
void BM_ReportFigures(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    absorption::AbsorptionRequest request;
    request.keyColumns = {u"barname"_s, u"proje"_s, u"manb"_s};
    request.measures = {absorption::Measure::paid(reports::AllProjectsRules::variants({}))};
    for (auto _ : state) {
        const absorption::AbsorptionResult result = absorption::computeAbsorption(db, request);
        if (!result.ok()) state.SkipWithError(qPrintable(result.error()));
        state.counters["keys"] = double(result.byKey().size());
    }
    bench::reportPeakMemory(state);
}

// The whole run: sort keys, counties, figures, and the write-back of every project credit row in one transaction.
void BM_ReportRunWithWriteBack(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    for (auto _ : state) {
        QString error;
        const auto rows = reports::AllProjectsRules::run(db, {}, {}, &error);
        if (!rows)
            state.SkipWithError(qPrintable(error));
        else
            state.counters["rows"] = double(rows->size());
    }
    bench::reportPeakMemory(state);
}

void BM_BareSqlGroupBy(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    const QString sql = uR"(SELECT barname, proje, manb,
  SUM(CASE WHEN cod = 18 THEN mablag WHEN cod = 19 THEN -mablag ELSE 0 END),
  SUM(CASE WHEN cod IN (12, 63, 65, 66, 79) OR (cod > 110 AND cod < 111) THEN mablag
           WHEN cod IN (13, 67, 68, 69, 80, 91) OR (cod > 111 AND cod < 112) THEN -mablag ELSE 0 END),
  SUM(CASE WHEN cod = 14 THEN mablag WHEN cod = 15 THEN -mablag ELSE 0 END),
  SUM(CASE WHEN (cod > 0 AND cod < 12) OR (cod >= 20 AND cod < 29) OR (cod >= 51 AND cod < 63)
             OR (cod >= 64 AND cod < 65) OR (cod >= 70 AND cod < 79) OR (cod > 101 AND cod < 110)
             OR (cod > 114 AND cod < 115) OR (cod BETWEEN 141 AND 144) OR (cod BETWEEN 147 AND 152)
             OR (cod >= 164 AND cod < 166) OR (cod BETWEEN 170 AND 171)
             OR cod IN (90, 92, 93, 160, 167, 168, 169, 173, 175, 178, 179, 180, 50.2, 127.2) THEN mablag
           WHEN cod IN (48, 50, 89, 159, 176) THEN -mablag ELSE 0 END)
FROM zir_form_sabt_hazina GROUP BY barname, proje, manb)"_s;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) state.SkipWithError(qPrintable(q.lastError().text()));
        qint64 rows = 0;
        qint64 check = 0;
        while (q.next()) {
            ++rows;
            check += q.value(3).toLongLong() + q.value(6).toLongLong() + q.value(0).toString().size() +
                     q.value(1).toString().size() + q.value(2).toString().size();
        }
        benchmark::DoNotOptimize(check);
        state.counters["keys"] = double(rows);
    }
    bench::reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_BareSqlGroupBy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportFigures)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportRunWithWriteBack)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::compareWithBare("BM_ReportFigures", "BM_BareSqlGroupBy");
    bench::compareWithBare("BM_ReportRunWithWriteBack", "BM_BareSqlGroupBy");
    bench::sharedYear(); // generate before timing
    bench::runSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
