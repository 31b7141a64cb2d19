// The prepayment balances of 5,000 contract rows over the generated year of a million expense lines: the lines read
// once, grouped by contract number, source and plan, `t`, `t2`, `t3` written for every row in one transaction.
// The contract file is generated into the build folder on the first run (seeded, so every run measures the same).
#include "absorption/absorption.h"
#include "bench_support.h"
#include "db/schema.h"
#include "expenses/prepayment_balance/prepayment_balance_rules.h"
#include "generated_file.h"
#include "year_generator.h"

#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

constexpr int kContracts = 5000;

bool generateContracts(const QSqlDatabase &db, QString *error) {
    return bench::insertRows(
        db, db::DatabaseRole::Contracts, u"gharardadha"_s, {u"proje"_s, u"manb"_s, u"barname"_s, u"garardad"_s},
        kContracts,
        [](int i) -> QVariantList {
            return {QString::number(1000 + i), i % 2 ? u"1"_s : u"47"_s, QString::number(i % 50),
                    // the generated lines carry G-0 .. G-699
                    u"G-"_s + QString::number(i % 2500)};
        },
        error);
}

QSqlDatabase year;
QSqlDatabase contractRows;

void runReport(benchmark::State &state, const expenses::PrepaymentSelection &selection) {
    for (auto _ : state) {
        QString error;
        const auto run = expenses::PrepaymentBalanceRules::run(year, contractRows, selection, {}, &error);
        if (!run) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        const absorption::WriteBackResult written = absorption::writeBack(contractRows, u"gharardadha"_s, run->writes);
        if (!written.ok()) state.SkipWithError(qPrintable(written.error));
        state.counters["contracts"] = double(run->contracts.size());
        state.counters["printed"] = double(run->printed.rowCount());
    }
}

void BM_EveryContract(benchmark::State &state) {
    runReport(state, {});
}

void BM_OneSource(benchmark::State &state) {
    runReport(state, {u"1"_s, QString()});
}

// The computation alone, nothing written.
void BM_ComputeOnly(benchmark::State &state) {
    for (auto _ : state) {
        QString error;
        const auto run = expenses::PrepaymentBalanceRules::run(year, contractRows, {}, {}, &error);
        if (!run) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(run->printed.rowCount());
    }
}

} // namespace

BENCHMARK(BM_ComputeOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EveryContract)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OneSource)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {
        year = bench::sharedYear();
        // A year generated before the contract-number index of these balances gets it now, as an installation would.
        if (!db::ensureIndexes(year, db::DatabaseRole::PerYear).ok()) qFatal("cannot create the indexes");
        contractRows = bench::openGeneratedFile(u"prepayment_balance_contracts.sqlite"_s, u"prepayment_contracts"_s,
                                                generateContracts);
    });
}
