// The handover-status lists over 10,000 contract rows and the generated year's 1,000,000 expense lines, and the
// in-kind account over the same year: lines read once, columns written in one transaction, printed rows handed
// back. The contract rows are generated into the build folder on the first run (seeded).
#include "contracts/contract_texts.h"
#include "contracts/handover_lists_rules.h"
#include "contracts/in_kind_account.h"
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

constexpr int kContracts = 10000;

bool generateContracts(const QSqlDatabase &db, QString *error) {
    if (!db::ensureSchema(db, db::DatabaseRole::Contracts).ok()) {
        *error = u"schema"_s;
        return false;
    }
    db::Transaction t(db);
    QRandomGenerator rnd(1405);
    const QStringList statuses = {texts::kStatusProvisional, texts::kStatusProvisionalEnd, texts::kStatusArticle48,
                                  texts::kStatusArticle46, texts::kStatusFinal};
    QSqlQuery q(db);
    q.prepare(u"INSERT INTO gharardadha (proje, manb, garardad, onvan_vazeyat_proje, t_garardad, vagozari, "
              "onvan_sharkat, onvan_paymankar, m_1peyman) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (int i = 0; i < kContracts; ++i) {
        // The generated year's lines carry the numbers "G-0" to "G-699"; the others meet no line.
        q.addBindValue(QString::number(1000 + i % 5000));
        q.addBindValue(QString::number(1 + i % 3));
        q.addBindValue(u"G-%1"_s.arg(i / 2));
        q.addBindValue(statuses.at(rnd.bounded(int(statuses.size()))));
        q.addBindValue(u"%1/%2/%3"_s.arg(80 + rnd.bounded(20)).arg(1 + rnd.bounded(12), 2, 10, QChar(u'0'))
                           .arg(1 + rnd.bounded(29), 2, 10, QChar(u'0')));
        q.addBindValue(rnd.bounded(2) ? u"5"_s : u"3"_s);
        q.addBindValue(u"شركت %1"_s.arg(rnd.bounded(300)));
        q.addBindValue(rnd.bounded(10) ? u"پيمانكار %1"_s.arg(i % 400) : QString());
        q.addBindValue(qint64(1000000 + i));
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
    }
    return t.commit();
}

QSqlDatabase year;
QSqlDatabase contractRows;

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
        const HandoverListRun run = runWorksList(contractRows, year, u"80/01/01"_s, u"99/12/29"_s);
        check(state, run.error, run.rows.size());
    }
}

void BM_InKindAccount(benchmark::State &state) {
    for (auto _ : state) {
        const InKindAccount account = runInKindAccount(year, contractRows, InKindRun::AllProjects);
        check(state, account.error, account.rows.size());
    }
}

} // namespace

BENCHMARK(BM_UndeliveredList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrepaymentDebtList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorksList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InKindAccount)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    year = bench::sharedYear();
    if (!db::ensureIndexes(year, db::DatabaseRole::PerYear).ok()) qFatal("cannot create the indexes");
    QSqlQuery q(year);
    // The project list the in-kind account marks, made from the year's credit rows once.
    if (q.exec(u"SELECT COUNT(*) FROM list_proje"_s) && q.next() && q.value(0).toLongLong() == 0 &&
        !q.exec(u"INSERT INTO list_proje (cod_proje, onvan_proje, tarh) SELECT proje, MIN(onvan_proje), "
                "MIN(barname) FROM atbar_ablagi GROUP BY proje"_s))
        qFatal("project list: %s", qPrintable(q.lastError().text()));
    contractRows = bench::openGeneratedFile(u"handover_lists_contracts.sqlite"_s, u"handover_lists_contracts"_s,
                                            generateContracts);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
