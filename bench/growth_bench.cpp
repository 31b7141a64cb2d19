// How the engine's reads for each report family grow with the year: the same request over the generated year of
// 100,000 lines and of 1,000,000 lines (same plans, sources and projects), timed in one run; "ratio" is the second
// time over the first. A read that grows no faster than its lines stays at or under 10. Each size counts its fastest
// of the runs: a read of 40 ms that another process delays by 5 ms once would otherwise move the ratio by a whole
// point.
#include "absorption/absorption.h"
#include "common/yearly_analysis_rule.h"
#include "common/legacy_numbering.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::absorption;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSmallYear = 100000;
constexpr int kLargeYear = 1000000;

QSqlDatabase year(int lines) {
    return bench::openGeneratedYear(QStringLiteral(VARTASH_BENCH_DATA_DIR), lines);
}

// Milliseconds of one computation of `request` over `db`, the keys counted.
double timeOnce(benchmark::State &state, const QSqlDatabase &db, const AbsorptionRequest &request) {
    QElapsedTimer timer;
    timer.start();
    qint64 keys = 0;
    const QString failed = streamAbsorption(db, request, [&](const Key &, const KeyFigures &) { ++keys; });
    if (!failed.isEmpty()) state.SkipWithError(qPrintable(failed));
    benchmark::DoNotOptimize(keys);
    return double(timer.nsecsElapsed()) / 1e6;
}

void growth(benchmark::State &state, const AbsorptionRequest &request) {
    const QSqlDatabase small = year(kSmallYear), large = year(kLargeYear);
    double smallMs = std::numeric_limits<double>::infinity(), largeMs = smallMs;
    for (auto _ : state) {
        smallMs = std::min(smallMs, timeOnce(state, small, request));
        largeMs = std::min(largeMs, timeOnce(state, large, request));
    }
    state.counters["ms_100k"] = smallMs;
    state.counters["ms_1m"] = largeMs;
    state.counters["ratio"] = smallMs > 0 ? largeMs / smallMs : 0;
}

// Plans in all sources: paid by plan and source, every source but "2".
void BM_GrowthPlansInAllSources(benchmark::State &state) {
    AbsorptionRequest r;
    r.keyColumns = {u"barname"_s, u"manb"_s};
    r.lines = db::Condition::notEquals(u"manb"_s, u"2"_s);
    r.measures = {Measure::paid(PaidVariant::A | PaidVariant::B)};
    growth(state, r);
}

// The chapter reports and negative chapters: the legacy categories by project and chapter, with the last line.
void BM_GrowthChaptersByProject(benchmark::State &state) {
    AbsorptionRequest r;
    r.keyColumns = {u"proje"_s, u"riz_fasl"_s};
    Measure m = Measure::codes(legacyNumberingRule(LegacyVariant::Plain));
    m.categoryCount = PaidCategoryCount;
    r.measures = {m};
    r.edgeColumns = {u"barname"_s, u"manb"_s};
    growth(state, r);
}

// The data checks: categories by project and source summed in the database, the last line's plan.
void BM_GrowthDataChecks(benchmark::State &state) {
    AbsorptionRequest r;
    r.keyColumns = {u"proje"_s, u"manb"_s};
    Measure m = Measure::codes(legacyNumberingRule(LegacyVariant::NewerTwos));
    m.categoryCount = PaidCategoryCount;
    m.ignoringDateWindow(legacyUndatedCategories());
    r.measures = {m};
    r.edgeColumns = {u"barname"_s};
    r.sumInDatabase = true;
    r.categoriesInDatabase = true;
    r.totalsInDatabase = false;
    r.firstLines = false;
    growth(state, r);
}

// Contract remainders: the statement's codes by contract, with the last line's texts.
void BM_GrowthContractRemainders(benchmark::State &state) {
    AbsorptionRequest r;
    r.keyColumns = {u"gharardad"_s};
    r.measures = {Measure::codes(contractStatementRule())};
    r.edgeColumns = {u"proje"_s, u"onvan_proje"_s, u"sherkat"_s, u"barname"_s, u"jam_gh"_s};
    growth(state, r);
}

// Company payments and remittances: paid by day and remittance, summed in the database.
void BM_GrowthRemittances(benchmark::State &state) {
    AbsorptionRequest r;
    r.keyColumns = {u"tarikh"_s, u"havala"_s};
    r.measures = {Measure::paid()};
    r.sumInDatabase = true;
    r.lineIdentities = false;
    r.edgeColumns = {u"sherkat"_s, u"gharardad"_s, u"onvan_proje"_s, u"proje"_s};
    growth(state, r);
}

// Monthly county absorption: paid by county over the year and in three months of it, one pass.
void BM_GrowthMonthlyCounties(benchmark::State &state) {
    AbsorptionRequest r;
    r.keyColumns = {u"giranda"_s};
    r.lines = db::Condition::equals(u"riz_fasl"_s, u"10200"_s) || db::Condition::equals(u"riz_fasl"_s, u"10300"_s);
    r.measures = {Measure::paid(PaidVariant::A)};
    for (const auto &[from, to] : {std::pair{u"96/01/01"_s, u"96/01/31"_s}, std::pair{u"96/02/01"_s, u"96/02/31"_s},
                                   std::pair{u"96/03/01"_s, u"96/03/31"_s}})
        r.measures << Measure::paid(PaidVariant::A).within({from, to});
    r.lineIdentities = false;
    growth(state, r);
}

} // namespace

BENCHMARK(BM_GrowthPlansInAllSources)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrowthChaptersByProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrowthDataChecks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrowthContractRemainders)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrowthRemittances)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrowthMonthlyCounties)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    year(kSmallYear); // generate both files before timing
    year(kLargeYear);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
