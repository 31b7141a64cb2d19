// The consolidated review over 5,000 contract rows, the generated year's 1,000,000 expense lines and 50,000 review
// documents: the contracts' lines read once, each project's sums once, one prepared read of the review documents a
// contract, and the report columns written in one transaction. The contract and review files are generated into the
// build folder on the first run (seeded, so every run measures the same data).
#include "bench_support.h"
#include "contracts/review/consolidated_review_rules.h"
#include "contracts/review/consolidated_review_texts.h"
#include "db/schema.h"
#include "generated_file.h"
#include "year_generator.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

namespace {

constexpr int kContractRows = 5000;
constexpr int kDocuments = 50000;

// The generated year names its contracts "G-<n>" and its projects from 1000000 on.
bool generateContracts(const QSqlDatabase &db, QString *error) {
    return bench::insertRows(
        db, db::DatabaseRole::Contracts, u"gharardadha"_s,
        {u"proje"_s, u"manb"_s, u"garardad"_s, u"barname"_s, u"onvan_vazeyat_proje"_s, u"t_vazyat"_s, u"m_1peyman"_s},
        kContractRows,
        [](int i) -> QVariantList {
            // One contract in ten is held in rows of two credit sources.
            const int contract = i % 10 == 9 ? i - 1 : i;
            return {QString::number(1000000 + contract % 4000),
                    QString::number(1 + i % 3),
                    bench::contractNumber(contract),
                    QString::number(30000 + contract % 300),
                    i % 3 ? review_texts::kStatusProvisionalHandover : review_texts::kStatusTermination,
                    u"1404/05/01"_s,
                    qint64(1000000 + i)};
        },
        error);
}

bool generateDocuments(const QSqlDatabase &db, QString *error) {
    QRandomGenerator rnd(1512);
    QStringList types = review_texts::kStatementTitles;
    types << review_texts::kAdjustmentTitles << review_texts::kCurrencyTitles << review_texts::kMaterialTitles
          << review_texts::kSubsidyTitles;
    const QStringList finalities = review_texts::kFinalDocuments + review_texts::kProvisionalDocuments;
    return bench::insertRows(
        db, db::DatabaseRole::Review, u"asnad"_s,
        {u"gharardad"_s, u"type_sanad"_s, u"movaghat_ghati"_s, u"vorod"_s, u"mablaghe_nazer"_s, u"mablagh_taied"_s},
        kDocuments,
        [&](int) -> QVariantList {
            return {bench::contractNumber(int(rnd.bounded(kContractRows))),
                    types.at(int(rnd.bounded(int(types.size())))),
                    finalities.at(int(rnd.bounded(int(finalities.size())))),
                    QString::number(rnd.bounded(100000)),
                    qint64(rnd.bounded(1, 90000000)),
                    rnd.bounded(4) ? QVariant(qint64(rnd.bounded(1, 90000000))) : QVariant(qint64(0))};
        },
        error);
}

QSqlDatabase year, contractRows, review;

void BM_ConsolidatedReview(benchmark::State &state) {
    for (auto _ : state) {
        const ConsolidatedReviewRun run = runConsolidatedReview(contractRows, year, review, db::Condition(), false);
        if (!run.ok()) state.SkipWithError(qPrintable(run.error));
        if (run.rowsWritten != kContractRows) state.SkipWithError("not every row was written");
        benchmark::DoNotOptimize(run.rows.size());
    }
}

} // namespace

BENCHMARK(BM_ConsolidatedReview)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {
        year = bench::sharedYear();
        contractRows = bench::openGeneratedFile(u"review_contracts.sqlite"_s, u"review_contracts"_s, generateContracts);
        review = bench::openGeneratedFile(u"review_documents.sqlite"_s, u"review_documents"_s, generateDocuments);
    });
}
