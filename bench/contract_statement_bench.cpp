// Statement 15/2 over 1,000 contractual covers and a year of 1,000,000 expense lines: the covers of the range, one
// grouped read of their lines, the contract rows, and the figures stored in one transaction. The year is generated
// into the build folder on the first run (seeded, so every run measures the same data).
#include "bench_support.h"
#include "covers/payment_statement/contract_payment_statement.h"
#include "db/schema.h"
#include "generated_file.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSheets = 1000;
constexpr int kLines = 1000000;

bool generate(const QSqlDatabase &db, QString *error) {
    QRandomGenerator rnd(152);
    const double codes[] = {1, 2, 180, 167, 168, 169, 175, 179, 12, 13, 88.1, 180.5, 167.1, 40, 101.5};
    return bench::insertRows(
               db, db::DatabaseRole::PerYear, u"zir_form_sabt_hazina"_s,
               {u"gharardad"_s, u"havala"_s, u"k_g"_s, u"cod"_s, u"mablag"_s}, kLines,
               [&](int) -> QVariantList {
                   // Half the lines belong to the covers' remittances, the rest to other payments of the year.
                   const int sheet = int(rnd.bounded(kSheets * 2));
                   return {u"G-%1"_s.arg(sheet % 400), u"H-%1"_s.arg(sheet), QString::number(1 + rnd.bounded(3)),
                           codes[rnd.bounded(int(std::size(codes)))], qint64(rnd.bounded(1, 90000000))};
               },
               error) &&
           bench::insertRows(
               db, db::DatabaseRole::PerYear, u"rokesh_peymani"_s,
               {u"garardad"_s, u"k_g"_s, u"havale"_s, u"tarikh"_s, u"5malyat"_s}, kSheets,
               [](int s) -> QVariantList {
                   return {
                       u"G-%1"_s.arg(s % 400), u"1"_s, u"H-%1"_s.arg(s),
                       u"05/%1/%2"_s.arg(1 + s % 12, 2, 10, QLatin1Char('0')).arg(1 + s % 29, 2, 10, QLatin1Char('0')),
                       qint64(1000 + s)};
               },
               error);
}

QSqlDatabase year; // opened (and generated on the first run) before any timing

void BM_ContractPaymentStatement(benchmark::State &state) {
    for (auto _ : state) {
        const StatementResult r = ContractPaymentStatement::compute(year, QSqlDatabase(), u"05/01/01"_s, u"05/12/29"_s);
        if (!r.ok() || r.sheets.size() != kSheets) state.SkipWithError(qPrintable(r.error));
        if (const QString e = ContractPaymentStatement::store(year, r.sheets); !e.isEmpty())
            state.SkipWithError(qPrintable(e));
        benchmark::DoNotOptimize(r.sheets.size());
    }
}

} // namespace

BENCHMARK(BM_ContractPaymentStatement)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {
        year = bench::openGeneratedFile(u"contract_statement_year.sqlite"_s, u"contract_statement_bench"_s, generate);
    });
}
