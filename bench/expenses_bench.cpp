// The full refresh of the expense browser's balance panel for one line over a generated year of a million expense
// lines in 2,000 projects of 50 plans: credit rows, the plan row, the six sums, previous years and the contract.
// The year file is generated into the build folder on the first run (seeded, so every run measures the same data).
#include "bench_support.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "expenses/balance_rule.h"
#include "expenses/fund_request/fund_request_rules.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

void BM_BalancePanelFullRefresh(benchmark::State &state) {
    const QSqlDatabase db = bench::fiftyPlanYear();
    QList<expenses::ExpenseLine> lines;
    QSqlQuery q(db);
    q.exec(u"SELECT proje, manb, barname, riz_fasl, gharardad FROM zir_form_sabt_hazina WHERE ID % 9973 = 0"_s);
    while (q.next()) {
        expenses::ExpenseLine line;
        line.project = q.value(0).toString();
        line.source = q.value(1).toString();
        line.plan = q.value(2).toString();
        line.chapter = q.value(3).toString();
        line.contract = q.value(4).toString();
        lines << line;
    }
    const expenses::BalanceRule rule(db, db);
    qsizetype i = 0;
    for (auto _ : state) {
        const expenses::ExpenseLine &line = lines[i++ % lines.size()];
        expenses::BalanceCells cells;
        const expenses::BalanceOutcome outcome =
            rule.run(expenses::BalanceChain::Full, {line, line.project, line.source}, cells);
        if (!outcome.ok()) state.SkipWithError(qPrintable(outcome.error));
        benchmark::DoNotOptimize(cells.text(u"Edit23"_s));
    }
    state.counters["lines"] = double(lines.size());
}

// The fund request over 50,000 plan rows of one source, every sort key written (the keys are cleared between runs).
void BM_FundRequestOver50000PlanRows(benchmark::State &state) {
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"fund_request"_s);
    db.setDatabaseName(QDir(QStringLiteral(VARTASH_BENCH_DATA_DIR)).filePath(u"fund_request.sqlite"_s));
    if (!db.open()) qFatal("fund request database");
    db::ensureSchema(db, db::DatabaseRole::PerYear);
    QSqlQuery q(db);
    const auto run = [&q](const QString &sql) {
        if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    };
    run(u"DELETE FROM sabt_takhsis"_s);
    {
        db::Transaction transaction(db);
        q.prepare(u"INSERT INTO sabt_takhsis (barname, cod_manb, jam_atabr, jam_tajhsis, jam_daryafti) "
                  "VALUES (?, '1', 100, ?, 50)"_s);
        for (int i = 0; i < 50000; ++i) {
            q.addBindValue(i % 3 ? QString::number(i % 9 + 1) + u"ض"_s + QString::number(i) : QString::number(i));
            q.addBindValue(i % 200);
            q.exec();
        }
        transaction.commit();
    }
    for (auto _ : state) {
        state.PauseTiming();
        run(u"UPDATE sabt_takhsis SET sort = NULL"_s);
        state.ResumeTiming();
        QString error;
        const auto request = expenses::FundRequestRules::run(db, 1, &error);
        if (!request) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        const absorption::WriteBackResult written = absorption::writeBack(db, u"sabt_takhsis"_s, request->writes);
        if (!written.ok()) state.SkipWithError(qPrintable(written.error));
        state.counters["rows"] = double(written.rowsChanged);
    }
}

} // namespace

BENCHMARK(BM_BalancePanelFullRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FundRequestOver50000PlanRows)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] { bench::fiftyPlanYear(); });
}
