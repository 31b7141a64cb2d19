// The article-48 list over 10,000 contract rows and 1,000,000 expense lines: the lines read once, `pish` written
// for every row in one transaction, the printed rows handed back. Both files are generated into the build folder on
// the first run (seeded, so every run measures the same data).
#include "absorption/absorption.h"
#include "bench_support.h"
#include "common/prepayment_balance_rule.h"
#include "contracts/contract_lists.h"
#include "contracts/contract_texts.h"
#include "db/condition.h"
#include "db/schema.h"
#include "generated_file.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

namespace {

constexpr int kContracts = 10000;
constexpr int kLines = 1000000;

bool generateLines(const QSqlDatabase &db, QString *error) {
    QRandomGenerator rnd(1405);
    const double codes[] = {1, 12, 13, 47, 48, 48.1, 63, 67, 88.1, 110.5, 111.5, 112.5, 124.1, 138.5, 145.5, 176};
    return bench::insertRows(
        db, db::DatabaseRole::PerYear, u"zir_form_sabt_hazina"_s, {u"proje"_s, u"gharardad"_s, u"cod"_s, u"mablag"_s},
        kLines,
        [&](int) -> QVariantList {
            return {QString::number(1000 + rnd.bounded(5000)), bench::contractNumber(rnd.bounded(kContracts + 2000)),
                    codes[rnd.bounded(int(std::size(codes)))], qint64(rnd.bounded(1, 50000000))};
        },
        error);
}

bool generateContracts(const QSqlDatabase &db, QString *error) {
    return bench::insertRows(
        db, db::DatabaseRole::Contracts, u"gharardadha"_s,
        {u"proje"_s, u"manb"_s, u"garardad"_s, u"onvan_vazeyat_proje"_s, u"m_1peyman"_s}, kContracts,
        [](int i) -> QVariantList {
            return {QString::number(1000 + i % 5000), QString::number(1 + i % 3),
                    bench::contractNumber(quint32(i / 2 * 2)), // two source rows a contract number
                    i % 2 ? texts::kStatusArticle48 : texts::kStatusProvisionalEnd, qint64(1000000 + i)};
        },
        error);
}

QSqlDatabase year;
QSqlDatabase contractRows;

void BM_ArticleList(benchmark::State &state) {
    for (auto _ : state) {
        const ArticleListRun run = runArticleList(contractRows, year, ArticleList::Article48);
        if (!run.ok()) state.SkipWithError(qPrintable(run.error));
        benchmark::DoNotOptimize(run.rows.size());
    }
}

// The engine's share: the same lines summed under the same rule, nothing read from or written to the contracts.
void BM_LinesOnly(benchmark::State &state) {
    absorption::AbsorptionRequest request;
    request.keyColumns = {u"gharardad"_s};
    request.measures = {absorption::Measure::codes(prepaymentBalanceRule())};
    for (auto _ : state) {
        const absorption::AbsorptionResult r = absorption::computeAbsorption(year, request);
        if (!r.ok()) state.SkipWithError(qPrintable(r.error()));
        benchmark::DoNotOptimize(r.byKey().size());
    }
}

} // namespace

BENCHMARK(BM_LinesOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ArticleList)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {
        year = bench::openGeneratedFile(u"contract_list_year.sqlite"_s, u"contract_list_year"_s, generateLines);
        contractRows = bench::openGeneratedFile(u"contract_list_contracts.sqlite"_s, u"contract_list_contracts"_s,
                                                generateContracts);
    });
}
