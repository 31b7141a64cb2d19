// The company payments of a whole year of the generated file beside a bare SQL GROUP BY of the same sums: the
// period's lines per date and remittance with the first line's texts, and every project's lines. The generated lines
// carry no remittance numbers, so a copy of the year of its own numbers them in runs of a few lines first.
#include "absorption/absorption.h"
#include "reports/remittances/company_payments_rules.h"
#include "bench_support.h"
#include "peak_memory.h"
#include "year_generator.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

// The base paid-amount rule as one signed sum.
const QString kPaid = uR"(SUM(CASE
  WHEN cod IN (18, 12, 63, 65, 66, 79, 14, 90, 92, 93, 160, 167, 168, 169, 170, 171, 173, 175, 178, 179, 180, 50.2, 127.2)
    OR (cod > 110 AND cod < 111) OR (cod > 0 AND cod < 12) OR (cod >= 20 AND cod < 29) OR (cod >= 51 AND cod < 63)
    OR (cod >= 64 AND cod < 65) OR (cod >= 70 AND cod < 79) OR (cod > 101 AND cod < 110) OR (cod > 114 AND cod < 115)
    OR (cod BETWEEN 141 AND 144) OR (cod BETWEEN 147 AND 152) OR (cod BETWEEN 164 AND 166) THEN mablag
  WHEN cod IN (19, 13, 67, 68, 69, 80, 91, 176, 15, 48, 50, 89, 159) OR (cod > 111 AND cod < 112) THEN -mablag
  ELSE 0 END))"_s;

const QString kFrom = u"96/01/01"_s;
const QString kTo = u"96/12/30"_s;

QSqlDatabase yearDatabase() {
    return bench::ownCopyOfYear(u"remittances"_s, [](const QSqlDatabase &db) {
        // About four lines of one date share a remittance number, numbered over the year in date order.
        QSqlQuery q(db);
        for (const QString &sql :
             {u"CREATE TEMP TABLE runs AS SELECT ID, tarikh, (ROW_NUMBER() OVER (PARTITION BY tarikh ORDER BY ID)) / 4 "
              "AS grp FROM zir_form_sabt_hazina"_s,
              u"CREATE TEMP TABLE numbers AS SELECT tarikh, grp, ROW_NUMBER() OVER (ORDER BY tarikh, grp) AS num "
              "FROM (SELECT DISTINCT tarikh, grp FROM runs)"_s,
              u"CREATE INDEX temp.runs_id ON runs (ID)"_s, u"CREATE INDEX temp.numbers_key ON numbers (tarikh, grp)"_s,
              u"UPDATE zir_form_sabt_hazina SET havala = (SELECT CAST(n.num AS TEXT) FROM runs r JOIN numbers n "
              "ON n.tarikh IS r.tarikh AND n.grp = r.grp WHERE r.ID = zir_form_sabt_hazina.ID), "
              "sherkat = 'شركت ' || (ID % 97), onvan_proje = 'پروژه ' || proje"_s})
            if (!q.exec(sql)) qFatal("%s", qPrintable(q.lastError().text()));
    });
}

void BM_BareCompanyPayments(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    // The period's ends are bound, as the report binds them.
    const QList<std::pair<QString, QVariantList>> queries = {
        // SQLite takes the plain columns from the row of the group's MIN(ID): the first line's texts the rows show.
        {u"SELECT tarikh, havala, MIN(ID), sherkat, gharardad, onvan_proje, proje, "_s + kPaid +
             u" FROM zir_form_sabt_hazina WHERE tarikh >= ? AND tarikh <= ? GROUP BY tarikh, havala"_s,
         {kFrom, kTo}},
        {u"SELECT proje, "_s + kPaid + u" FROM zir_form_sabt_hazina GROUP BY proje"_s, {}}};
    for (auto _ : state) {
        qint64 rows = 0;
        for (const auto &[sql, binds] : queries) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(sql);
            for (const QVariant &value : binds) q.addBindValue(value);
            if (!q.exec()) state.SkipWithError(qPrintable(q.lastError().text()));
            while (q.next()) {
                ++rows;
                benchmark::DoNotOptimize(q.value(q.record().count() - 1).toLongLong());
            }
        }
        state.counters["keys"] = double(rows);
    }
    bench::reportPeakMemory(state);
}

void BM_CompanyPayments(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    for (auto _ : state) {
        QString error;
        const auto rows = reports::remittances::CompanyPaymentsRules::compute(db, kFrom, kTo, &error);
        if (!rows) state.SkipWithError(qPrintable(error));
        state.counters["rows"] = rows ? double(rows->size()) : 0;
    }
    bench::reportPeakMemory(state);
}

void BM_CompanyPaymentsWithWorkTable(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    for (auto _ : state) {
        QString error;
        const auto rows = reports::remittances::CompanyPaymentsRules::compute(db, kFrom, kTo, &error);
        if (!rows || !reports::remittances::CompanyPaymentsRules::store(db, *rows, &error))
            state.SkipWithError(qPrintable(error));
    }
    bench::reportPeakMemory(state);
}

// Its two reads apart: the period's remittances (with the first line's texts or without) and the projects.
void BM_PeriodRemittances(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    for (auto _ : state) {
        absorption::AbsorptionRequest byDay;
        byDay.keyColumns = {u"tarikh"_s, u"havala"_s};
        byDay.lines = db::Condition::between(u"tarikh"_s, kFrom, kTo);
        byDay.measures = {absorption::Measure::paid()};
        byDay.sumInDatabase = true;
        byDay.lineIdentities = false;
        if (state.range(0)) byDay.edgeColumns = {u"sherkat"_s, u"gharardad"_s, u"onvan_proje"_s, u"proje"_s};
        qint64 keys = 0;
        const QString failed = absorption::streamAbsorption(
            db, byDay, [&](const absorption::Key &, const absorption::KeyFigures &) { ++keys; });
        if (!failed.isEmpty()) state.SkipWithError(qPrintable(failed));
        state.counters["keys"] = double(keys);
    }
    bench::reportPeakMemory(state);
}

void BM_ProjectTotals(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    for (auto _ : state) {
        absorption::AbsorptionRequest byProject;
        byProject.keyColumns = {u"proje"_s};
        byProject.measures = {absorption::Measure::paid()};
        byProject.sumInDatabase = true;
        byProject.lineIdentities = false;
        const auto r = absorption::computeAbsorption(db, byProject);
        if (!r.ok()) state.SkipWithError(qPrintable(r.error()));
        state.counters["keys"] = double(r.byKey().size());
    }
}

} // namespace

BENCHMARK(BM_BareCompanyPayments)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompanyPayments)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompanyPaymentsWithWorkTable)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PeriodRemittances)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjectTotals)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    bench::compareWithBare("BM_CompanyPayments", "BM_BareCompanyPayments");
    return bench::runBenchmarks(argc, argv, [] { yearDatabase(); });
}
