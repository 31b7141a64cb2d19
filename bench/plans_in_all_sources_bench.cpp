// The plans-in-all-sources computation over the generated year beside a bare SQL GROUP BY of the same figures
// (per plan and source, every source but "2", variants A and B). The year file is shared with the engine's bench.
#include "reports/absorption/line_figures.h"
#include "reports/absorption/plans_in_all_sources_rules.h"
#include "bench_support.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

// The figures alone, as the report asks the engine for them.
void BM_ReportFigures(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    reports::LineRequest lines;
    lines.keyColumns = {u"barname"_s, u"manb"_s};
    lines.selection = db::Condition::notEquals(u"manb"_s, u"2"_s);
    lines.variants = PaidVariant::A | PaidVariant::B;
    for (auto _ : state) {
        QString error;
        const auto paid = reports::paidByKey(db, lines, &error);
        if (!paid)
            state.SkipWithError(qPrintable(error));
        else
            state.counters["keys"] = double(paid->size());
    }
}

// The whole run: sort keys, figures, and the write-back of every plan credit row in one transaction.
void BM_ReportRunWithWriteBack(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    for (auto _ : state) {
        QString error;
        const auto rows = reports::PlansInAllSourcesRules::run(db, {}, {}, &error);
        if (!rows)
            state.SkipWithError(qPrintable(error));
        else
            state.counters["rows"] = double(rows->size());
    }
}

void BM_BareSqlGroupBy(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    const QString sql = uR"(SELECT barname, manb,
)"_s + bench::kPaidCategorySums +
                        uR"(
FROM zir_form_sabt_hazina WHERE manb <> '2' GROUP BY barname, manb)"_s;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) state.SkipWithError(qPrintable(q.lastError().text()));
        qint64 rows = 0;
        qint64 check = 0;
        while (q.next()) {
            ++rows;
            check += q.value(2).toLongLong() + q.value(5).toLongLong() + q.value(0).toString().size();
        }
        benchmark::DoNotOptimize(check);
        state.counters["keys"] = double(rows);
    }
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
