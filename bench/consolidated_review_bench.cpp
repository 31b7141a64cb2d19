// The consolidated review over 5,000 contract rows, the generated year's 1,000,000 expense lines and 50,000 review
// documents: the contracts' lines read once, each project's sums once, one prepared read of the review documents a
// contract, and the report columns written in one transaction. The contract and review files are generated into the
// build folder on the first run (seeded, so every run measures the same data).
#include "contracts/consolidated_review_rules.h"
#include "contracts/consolidated_review_texts.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "generated_file.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

namespace {

constexpr int kContractRows = 5000;
constexpr int kDocuments = 50000;

// The generated year names its contracts "G-<n>" and its projects from 1000000 on.
QString number(int i) {
    return u"G-%1"_s.arg(i);
}

bool generateContracts(const QSqlDatabase &db, QString *error) {
    if (!db::ensureSchema(db, db::DatabaseRole::Contracts).ok()) {
        *error = u"schema"_s;
        return false;
    }
    db::Transaction t(db);
    QSqlQuery q(db);
    q.prepare(u"INSERT INTO gharardadha (proje, manb, garardad, barname, onvan_vazeyat_proje, t_vazyat, m_1peyman) "
              u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    for (int i = 0; i < kContractRows; ++i) {
        // One contract in ten is held in rows of two credit sources.
        const int contract = i % 10 == 9 ? i - 1 : i;
        q.addBindValue(QString::number(1000000 + contract % 4000));
        q.addBindValue(QString::number(1 + i % 3));
        q.addBindValue(number(contract));
        q.addBindValue(QString::number(30000 + contract % 300));
        q.addBindValue(i % 3 ? review_texts::kStatusProvisionalHandover : review_texts::kStatusTermination);
        q.addBindValue(u"1404/05/01"_s);
        q.addBindValue(qint64(1000000 + i));
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
    }
    return t.commit();
}

bool generateDocuments(const QSqlDatabase &db, QString *error) {
    if (!db::ensureSchema(db, db::DatabaseRole::Review).ok()) {
        *error = u"schema"_s;
        return false;
    }
    db::Transaction t(db);
    QRandomGenerator rnd(1512);
    QStringList types = review_texts::kStatementTitles;
    types << review_texts::kAdjustmentTitles << review_texts::kCurrencyTitles << review_texts::kMaterialTitles
          << review_texts::kSubsidyTitles;
    const QStringList finalities = review_texts::kFinalDocuments + review_texts::kProvisionalDocuments;
    QSqlQuery q(db);
    q.prepare(u"INSERT INTO asnad (gharardad, type_sanad, movaghat_ghati, vorod, mablaghe_nazer, mablagh_taied) "
              u"VALUES (?, ?, ?, ?, ?, ?)"_s);
    for (int i = 0; i < kDocuments; ++i) {
        q.addBindValue(number(int(rnd.bounded(kContractRows))));
        q.addBindValue(types.at(int(rnd.bounded(int(types.size())))));
        q.addBindValue(finalities.at(int(rnd.bounded(int(finalities.size())))));
        q.addBindValue(QString::number(rnd.bounded(100000)));
        q.addBindValue(qint64(rnd.bounded(1, 90000000)));
        q.addBindValue(rnd.bounded(4) ? QVariant(qint64(rnd.bounded(1, 90000000))) : QVariant(qint64(0)));
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
    }
    return t.commit();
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
    QCoreApplication app(argc, argv);
    year = bench::sharedYear();
    contractRows = bench::openGeneratedFile(u"review_contracts.sqlite"_s, u"review_contracts"_s, generateContracts);
    review = bench::openGeneratedFile(u"review_documents.sqlite"_s, u"review_documents"_s, generateDocuments);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    return benchmark::RunSpecifiedBenchmarks() > 0 ? 0 : 1;
}
