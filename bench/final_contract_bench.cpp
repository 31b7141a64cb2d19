// The final-contract and yearly prepayment lists over 10,000 contract rows and the generated year's 1,000,000
// expense lines: the lines read once per list, the markers of every walked row written in one transaction, the
// listed rows handed back. The contracts file is generated into the build folder on the first run (seeded).
#include "contracts/contract_texts.h"
#include "contracts/final_contract_rules.h"
#include "contracts/yearly_prepayment_rules.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "generated_file.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

namespace {

constexpr int kContracts = 10000;

bool generateContracts(const QSqlDatabase &db, QString *error) {
    if (!db::ensureSchema(db, db::DatabaseRole::Contracts).ok()) {
        *error = u"schema"_s;
        return false;
    }
    db::Transaction t(db);
    QSqlQuery q(db);
    q.prepare(u"INSERT INTO gharardadha (proje, manb, garardad, t_garardad, onvan_vazeyat_proje, onvan_sharkat) "
              "VALUES (?, ?, ?, ?, ?, ?)"_s);
    const QStringList statuses = {texts::kStatusProvisional, texts::kStatusFinal, texts::kStatusArticle48};
    for (int i = 0; i < kContracts; ++i) {
        const int contract = i / 2; // two source rows a contract number
        q.addBindValue(QString::number(1000 + contract % 5000));
        q.addBindValue(QString::number(1 + i % 2));
        // The generated lines carry numbers G-0 .. G-699; the other contracts have no line.
        q.addBindValue(u"G-%1"_s.arg(contract));
        q.addBindValue(u"%1/%2/01"_s.arg(86 + contract % 6).arg(1 + contract % 12, 2, 10, QLatin1Char('0')));
        q.addBindValue(statuses.at(contract % statuses.size()));
        q.addBindValue(u"شركت %1"_s.arg(contract % 300));
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
    }
    return t.commit();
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
    QCoreApplication app(argc, argv);
    // A year generated before the final-statement index was declared gets it now, as an upgrade would add it.
    if (!db::ensureSchema(bench::sharedYear(), db::DatabaseRole::PerYear).ok()) qFatal("schema of the year");
    contractRows = bench::openGeneratedFile(u"final_contract_contracts.sqlite"_s, u"final_contract_contracts"_s,
                                            generateContracts);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
