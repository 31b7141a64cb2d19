// The county reports over the generated year beside a bare SQL GROUP BY of the same figures: the chapter mode of
// the balance report, the county-group report per source, and the monthly report. The reports write into the
// county table and stamp group numbers, so they run on a copy of the year of their own.
#include "reports/counties/balance_by_chapter_rules.h"
#include "reports/counties/group_absorption_rules.h"
#include "reports/counties/monthly_absorption_rules.h"
#include "bench_support.h"
#include "peak_memory.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

// Total paid of the county reports' rule (170 to 171 inclusive, 178 nowhere) as one signed sum.
const QString kPaid = uR"(SUM(CASE
  WHEN cod IN (18, 12, 63, 65, 66, 79, 14, 90, 92, 93, 160, 167, 168, 169, 173, 175, 179, 180, 50.2, 127.2)
    OR (cod > 110 AND cod < 111) OR (cod > 0 AND cod < 12) OR (cod >= 20 AND cod < 29) OR (cod >= 51 AND cod < 63)
    OR (cod >= 64 AND cod < 65) OR (cod >= 70 AND cod < 79) OR (cod > 101 AND cod < 110) OR (cod > 114 AND cod < 115)
    OR (cod BETWEEN 141 AND 144) OR (cod BETWEEN 147 AND 152) OR (cod BETWEEN 164 AND 166)
    OR (cod BETWEEN 170 AND 171) THEN mablag
  WHEN cod IN (19, 13, 67, 68, 69, 80, 91, 176, 15, 48, 50, 89, 159) OR (cod > 111 AND cod < 112) THEN -mablag
  ELSE 0 END))"_s;

QSqlDatabase yearDatabase() {
    const QSqlDatabase db = bench::ownCopyOfYear(u"counties"_s, [](const QSqlDatabase &db) {
        // The generated lines and credit rows name "شهرستان 0" .. "شهرستان 13"; five groups of them.
        QSqlQuery q(db);
        q.exec(u"DELETE FROM shahr"_s);
        for (int c = 0; c < 14; ++c) {
            q.prepare(u"INSERT INTO shahr (Cod, Shahr, goroh, onvan_goroh) VALUES (?, ?, ?, ?)"_s);
            q.addBindValue(c + 1);
            q.addBindValue(u"شهرستان "_s + QString::number(c));
            q.addBindValue(c % 5 + 1);
            q.addBindValue(u"گروه "_s + QString::number(c % 5 + 1));
            if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
        }
    });
    // The first stamping writes a group into every line; it is done once, before timing.
    static const bool stamped = [&db] {
        QString error;
        if (!reports::GroupAbsorptionRules::stampGroups(db, &error)) qFatal("stamping failed: %s", qPrintable(error));
        return true;
    }();
    (void)stamped;
    return db;
}

void bare(benchmark::State &state, const QStringList &queries) {
    const QSqlDatabase db = yearDatabase();
    for (auto _ : state) {
        qint64 rows = 0;
        for (const QString &sql : queries) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(sql)) state.SkipWithError(qPrintable(q.lastError().text()));
            while (q.next()) {
                ++rows;
                benchmark::DoNotOptimize(q.value(q.record().count() - 1).toLongLong());
            }
        }
        state.counters["keys"] = double(rows);
    }
    bench::reportPeakMemory(state);
}

void BM_BareChapterMode(benchmark::State &state) {
    // The lines by county, code and chapter in the order of their covering index, as the report groups them; each
    // code's sum then classified once, by county and chapter.
    QString byCode = kPaid;
    byCode.replace(u"mablag"_s, u"s"_s);
    bare(state, {u"SELECT giranda, riz_fasl, "_s + byCode +
                     u" FROM (SELECT giranda, riz_fasl, cod, SUM(mablag) AS s FROM zir_form_sabt_hazina "
                     "GROUP BY giranda, cod, riz_fasl) GROUP BY giranda, riz_fasl"_s,
                 u"SELECT shahrstan, SUM(jam_atabr), SUM(atbar2), SUM(atbar3), SUM(atbar4), SUM(atbar5), SUM(atbar8), "
                 "SUM(atbar9), SUM(atbar10) FROM atbar_ablagi GROUP BY shahrstan"_s});
}

void BM_ChapterMode(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    for (auto _ : state) {
        QString error;
        if (!reports::BalanceByChapterRules::runChapters(db, reports::BalanceBase::Credit, std::nullopt, {}, &error))
            state.SkipWithError(qPrintable(error));
    }
    bench::reportPeakMemory(state);
}

void BM_BareGroupPerSource(benchmark::State &state) {
    bare(state,
         {u"SELECT goroh, manb, "_s + kPaid + u" FROM zir_form_sabt_hazina GROUP BY goroh, manb"_s,
          u"SELECT goroh, cod_manb, SUM(jam_atabr), SUM(jam_tajhsis) FROM atbar_ablagi GROUP BY goroh, cod_manb"_s,
          u"SELECT cod_manb, SUM(jam_atabr), SUM(jam_tajhsis) FROM atbar_ablagi GROUP BY cod_manb"_s});
}

void BM_GroupPerSource(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    for (auto _ : state) {
        QString error;
        if (!reports::GroupAbsorptionRules::run(db, reports::GroupReport::PerSource, {}, &error))
            state.SkipWithError(qPrintable(error));
    }
    bench::reportPeakMemory(state);
}

void BM_BareMonthly(benchmark::State &state) {
    const auto in = [](const char *from, const char *to) {
        return u"SUM(CASE WHEN tarikh >= '%1' AND tarikh <= '%2' THEN "_s.arg(QLatin1String(from), QLatin1String(to)) +
               kPaid.mid(4, kPaid.size() - 5) + u" ELSE 0 END)"_s;
    };
    bare(state, {u"SELECT giranda, "_s + kPaid + u", "_s + in("96/04/01", "96/04/31") + u", "_s +
                     in("96/03/01", "96/03/31") + u", "_s + in("96/02/01", "96/02/31") +
                     u" FROM zir_form_sabt_hazina WHERE riz_fasl IN ('10200', '10300') GROUP BY giranda"_s,
                 u"SELECT shahrstan, SUM(atbar2), SUM(atbar3) FROM atbar_ablagi GROUP BY shahrstan"_s});
}

void BM_Monthly(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    const auto ranges = reports::MonthlyAbsorptionRules::defaultRanges(u"96/05/20"_s);
    for (auto _ : state) {
        QString error;
        if (!reports::MonthlyAbsorptionRules::run(db, ranges, {}, &error)) state.SkipWithError(qPrintable(error));
    }
    bench::reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_BareChapterMode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChapterMode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareGroupPerSource)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupPerSource)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareMonthly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Monthly)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::compareWithBare("BM_ChapterMode", "BM_BareChapterMode");
    bench::compareWithBare("BM_GroupPerSource", "BM_BareGroupPerSource");
    bench::compareWithBare("BM_Monthly", "BM_BareMonthly");
    yearDatabase(); // generate, copy and stamp before timing
    bench::runSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
