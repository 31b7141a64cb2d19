// The contract payment statements and the deposit refund sheet over 1,000,000 expense lines of 200 companies and
// 10,000 contracts: one company's statement for the year (rows found, summed, the work table rebuilt), one contract's
// insurance statement, one contract's deposit sheet. Both files are generated into the build folder on the first run
// (seeded, so every run measures the same data).
#include "bench_support.h"
#include "contracts/deposit_refund/deposit_refund_sheet.h"
#include "contracts/payment_statement/payment_statement_rules.h"
#include "db/schema.h"
#include "generated_file.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

namespace {

// Lines draw their contract evenly, so a contract gets about 1,000,000 / 10,000 = 100 lines and a
// company, with 50 contracts, about 5,000. Changing one of these counts changes what each
// benchmark measures.
constexpr int kContracts = 10000;
constexpr int kCompanies = 200;
constexpr int kLines = 1000000;

// Both generators and the party benchmark build the name here, so the text searched for matches
// the stored text exactly.
QString company(quint32 n) {
    return u"شركت %1"_s.arg(n);
}

bool generateLines(const QSqlDatabase &db, QString *error) {
    // The fixed seed repeats the data only while the draws keep their order: adding, removing or
    // moving a rnd call shifts every value after it.
    QRandomGenerator rnd(1405);
    const double codes[] = {1, 2, 3, 5, 12, 14, 41, 48.1, 70, 110.5, 115, 160, 160.1, 171, 175, 30};
    return bench::insertRows(
        db, db::DatabaseRole::PerYear, u"zir_form_sabt_hazina"_s,
        {u"gharardad"_s, u"sherkat"_s, u"peymankar"_s, u"tarikh"_s, u"havala"_s, u"cod"_s, u"mablag"_s,
         u"onvan_proje"_s},
        kLines,
        [&](int) -> QVariantList {
            // The contract number decides the company and project too, so a contract's lines all
            // agree: contract 4321 belongs to company 4321 % 200 = 121 and project 4321, which it
            // shares with contract 9321.
            const quint32 contract = rnd.bounded(kContracts);
            // Month and day are padded to two digits, as in 96/03/07, so text order is date order.
            // Days stop at 29, which keeps every line inside the party benchmark's range. Amounts
            // run from -1,000,000 up to but not including 50,000,000, so a few are negative.
            return {bench::contractNumber(contract),
                    company(contract % kCompanies),
                    u"پيمانكار "_s + QString::number(contract % kCompanies),
                    u"96/%1/%2"_s.arg(int(1 + rnd.bounded(12)), 2, 10, QChar(u'0'))
                        .arg(int(1 + rnd.bounded(29)), 2, 10, QChar(u'0')),
                    QString::number(rnd.bounded(200000)),
                    codes[rnd.bounded(int(std::size(codes)))],
                    qint64(rnd.bounded(-1000000, 50000000)),
                    u"پروژه "_s + QString::number(contract % 5000)};
        },
        error);
}

bool generateContracts(const QSqlDatabase &db, QString *error) {
    return bench::insertRows(
        db, db::DatabaseRole::Contracts, u"gharardadha"_s, {u"garardad"_s, u"onvan_sharkat"_s}, kContracts,
        [](int i) -> QVariantList {
            // The same modulo as in the lines, so a contract's row names the company its lines
            // carry.
            return {bench::contractNumber(i), company(quint32(i % kCompanies))};
        },
        error);
}

// Both handles stay invalid until the callback in main assigns them; the benchmarks only read
// them.
QSqlDatabase year;
QSqlDatabase contractRows;

void BM_PartyStatement(benchmark::State &state) {
    for (auto _ : state) {
        QString error;
        const auto rows = PaymentStatementRules::partyRows(year, StatementParty::Company, company(17), u"96/01/01"_s,
                                                           u"96/12/29"_s, &error);
        // Storing is part of the timed work, and is tried only when the rows were computed.
        if (!rows || !PaymentStatementRules::store(year, *rows, &error)) state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(rows->size());
    }
}

void BM_InsuranceStatement(benchmark::State &state) {
    for (auto _ : state) {
        QString error;
        const auto statement = PaymentStatementRules::contractRows(year, bench::contractNumber(4321), &error);
        if (!statement || !PaymentStatementRules::store(year, statement->rows, &error))
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(statement->rows.size());
    }
}

void BM_DepositSheet(benchmark::State &state) {
    for (auto _ : state) {
        const DepositRefundSheet sheet = DepositRefundSheet::compute(contractRows, year, bench::contractNumber(4321));
        if (!sheet.found) state.SkipWithError(qPrintable(sheet.error));
        benchmark::DoNotOptimize(sheet.figures.payments());
    }
}

} // namespace

// A fixed count of five passes replaces the library's own choice of iterations by elapsed time.
BENCHMARK(BM_PartyStatement)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InsuranceStatement)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DepositSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {
        year = bench::openGeneratedFile(u"payment_statement_year.sqlite"_s, u"payment_statement_year"_s, generateLines);
        contractRows = bench::openGeneratedFile(u"payment_statement_contracts.sqlite"_s,
                                                u"payment_statement_contracts"_s, generateContracts);
    });
}
