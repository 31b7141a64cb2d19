// The final-contract and yearly prepayment lists over 10,000 contract rows and the generated year's 1,000,000
// expense lines: the lines read once per list, the markers of every walked row written in one transaction, the
// listed rows handed back. The contracts file is generated into the build folder on the first run (seeded).
#include "bench_support.h"
#include "contracts/contract_texts.h"
#include "contracts/final_contract/final_contract_rules.h"
#include "contracts/final_contract/yearly_prepayment_rules.h"
#include "db/schema.h"
#include "generated_file.h"
#include "year_generator.h"

#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

namespace {

constexpr int kContracts = 10000;

bool generateContracts(const QSqlDatabase &db, QString *error) {
    const QStringList statuses = {texts::kStatusProvisional, texts::kStatusFinal, texts::kStatusArticle48};
    return bench::insertRows(
        db, db::DatabaseRole::Contracts, u"gharardadha"_s,
        {u"proje"_s, u"manb"_s, u"garardad"_s, u"t_garardad"_s, u"onvan_vazeyat_proje"_s, u"onvan_sharkat"_s},
        kContracts,
        [&](int i) -> QVariantList {
            const int contract = i / 2; // two source rows a contract number
            // The generated lines carry numbers G-0 .. G-699; the other contracts have no line.
            return {QString::number(1000 + contract % 5000),
                    QString::number(1 + i % 2),
                    u"G-%1"_s.arg(contract),
                    u"%1/%2/01"_s.arg(86 + contract % 6).arg(1 + contract % 12, 2, 10, QLatin1Char('0')),
                    statuses.at(contract % statuses.size()),
                    u"شركت %1"_s.arg(contract % 300)};
        },
        error);
}

QSqlDatabase contractRows;

void BM_FinalContractList(benchmark::State &state) {
    const auto list = FinalContractList(state.range(0));
    for (auto _ : state) {
        const FinalContractRun run = runFinalContractList(contractRows, bench::sharedYear(), list);
        if (!run.ok()) state.SkipWithError(qPrintable(run.error));
        benchmark::DoNotOptimize(run.rows.size());
    }
}

void BM_YearlyPrepayment(benchmark::State &state) {
    const QString year = QString::number(state.range(0));
    for (auto _ : state) {
        const YearlyPrepaymentRun run = runYearlyPrepayment(contractRows, bench::sharedYear(), year);
        if (!run.ok()) state.SkipWithError(qPrintable(run.error));
        benchmark::DoNotOptimize(run.rows.size());
    }
}

} // namespace

BENCHMARK(BM_FinalContractList)
    ->Arg(int(FinalContractList::Provisional))
    ->Arg(int(FinalContractList::Final))
    ->Arg(int(FinalContractList::Payments))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_YearlyPrepayment)->Arg(89)->Arg(88)->Arg(87)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {
        // A year generated before the final-statement index was declared gets it now, as an upgrade would add it.
        if (!db::ensureSchema(bench::sharedYear(), db::DatabaseRole::PerYear).ok()) qFatal("schema of the year");
        contractRows = bench::openGeneratedFile(u"final_contract_contracts.sqlite"_s, u"final_contract_contracts"_s,
                                                generateContracts);
    });
}
