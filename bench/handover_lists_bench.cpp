// The handover-status lists over 10,000 contract rows and the generated year's 1,000,000 expense lines, and the
// in-kind account over the same year: lines read once, columns written in one transaction, printed rows handed
// back. The contract rows are generated into the build folder on the first run (seeded).
#include "bench_support.h"
#include "contracts/contract_texts.h"
#include "contracts/handover_lists/handover_lists_rules.h"
#include "contracts/handover_lists/in_kind_account.h"
#include "db/schema.h"
#include "generated_file.h"
#include "year_generator.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

namespace {

// Times four contract reports on generated data: three list runs and one account run, each over
// the same two database handles. The setup lambda in main fills both handles, so it has to finish
// before a benchmark body reads them. Each body makes the whole run inside the timed loop and
// passes its error text and row count to one shared helper.
constexpr int kContracts = 10000;

// Row i gets its project, source and contract number by arithmetic, the rest mostly from the
// generator. Rows 0 and 1 share G-0 but have projects 1000 and 1001 and sources 1 and 2; rows 0 to
// 1399 carry G-0 to G-699.
bool generateContracts(const QSqlDatabase &db, QString *error) {
    // The fixed seed gives the same rows at each generation. Adding, removing or reordering a draw
    // below shifts the values of all later draws.
    QRandomGenerator rnd(1405);
    const QStringList statuses = {texts::kStatusProvisional, texts::kStatusProvisionalEnd, texts::kStatusArticle48,
                                  texts::kStatusArticle46, texts::kStatusFinal};
    return bench::insertRows(
        db, db::DatabaseRole::Contracts, u"gharardadha"_s,
        {u"proje"_s, u"manb"_s, u"garardad"_s, u"onvan_vazeyat_proje"_s, u"t_garardad"_s, u"vagozari"_s,
         u"onvan_sharkat"_s, u"onvan_paymankar"_s, u"m_1peyman"_s},
        kContracts,
        [&](int i) -> QVariantList {
            // The generated year's lines carry the numbers "G-0" to "G-699"; the others meet no line.
            return {QString::number(1000 + i % 5000),
                    QString::number(1 + i % 3),
                    u"G-%1"_s.arg(i / 2),
                    statuses.at(rnd.bounded(int(statuses.size()))),
                    u"%1/%2/%3"_s.arg(80 + rnd.bounded(20))
                        .arg(1 + rnd.bounded(12), 2, 10, QChar(u'0'))
                        .arg(1 + rnd.bounded(29), 2, 10, QChar(u'0')),
                    rnd.bounded(2) ? u"5"_s : u"3"_s,
                    u"شركت %1"_s.arg(rnd.bounded(300)),
                    rnd.bounded(10) ? u"پيمانكار %1"_s.arg(i % 400) : QString(),
                    qint64(1000000 + i)};
        },
        error);
}

QSqlDatabase year;
QSqlDatabase contractRows;

// An error text marks the benchmark as failed instead of letting its time pass for a result; the
// row count is kept so the compiler cannot drop the work.
void check(benchmark::State &state, const QString &error, qsizetype rows) {
    if (!error.isEmpty()) state.SkipWithError(qPrintable(error));
    benchmark::DoNotOptimize(rows);
}

void BM_UndeliveredList(benchmark::State &state) {
    for (auto _ : state) {
        const HandoverListRun run = runUndeliveredList(contractRows, year);
        check(state, run.error, run.rows.size());
    }
}

void BM_PrepaymentDebtList(benchmark::State &state) {
    for (auto _ : state) {
        const HandoverListRun run = runPrepaymentDebtList(contractRows, year, DebtOrder::ByCompany);
        check(state, run.error, run.rows.size());
    }
}

void BM_WorksList(benchmark::State &state) {
    for (auto _ : state) {
        // The bounds are the earliest and latest dates the generator can make: years 80 to 99,
        // months 01 to 12, days 01 to 29.
        const HandoverListRun run = runWorksList(contractRows, year, u"80/01/01"_s, u"99/12/29"_s);
        check(state, run.error, run.rows.size());
    }
}

void BM_InKindAccount(benchmark::State &state) {
    for (auto _ : state) {
        // The year comes first here, unlike in the three list calls; both arguments have the same
        // type, so a swap would still compile.
        const InKindAccount account = runInKindAccount(year, contractRows, InKindRun::AllProjects);
        check(state, account.error, account.rows.size());
    }
}

} // namespace

// The count is fixed at three, so the library does not search for one by repeating these long
// runs.
BENCHMARK(BM_UndeliveredList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrepaymentDebtList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorksList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InKindAccount)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {
        year = bench::sharedYear();
        // Done in the setup, so that building an index is not counted in a list's time.
        if (!db::ensureIndexes(year, db::DatabaseRole::PerYear).ok()) qFatal("cannot create the indexes");
        // One query object counts and then fills: the insert runs only on a count of zero, and
        // grouping gives one row per project, MIN choosing among differing titles or plans.
        QSqlQuery q(year);
        // The project list the in-kind account marks, made from the year's credit rows once.
        if (q.exec(u"SELECT COUNT(*) FROM list_proje"_s) && q.next() && q.value(0).toLongLong() == 0 &&
            !q.exec(u"INSERT INTO list_proje (cod_proje, onvan_proje, tarh) SELECT proje, MIN(onvan_proje), "
                    "MIN(barname) FROM atbar_ablagi GROUP BY proje"_s))
            qFatal("project list: %s", qPrintable(q.lastError().text()));
        contractRows = bench::openGeneratedFile(u"handover_lists_contracts.sqlite"_s, u"handover_lists_contracts"_s,
                                                generateContracts);
    });
}
