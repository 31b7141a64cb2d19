// The county reports over the generated year beside a bare SQL floor of the report's own shape: the chapter mode of
// the balance report, the county-group report per source, and the monthly report. Each floor sums the lines per key
// and heading code in the order of the key's covering index, classifies each code's sum once in the same query, adds
// the codes up per key as it reads them, and writes the county rows' figures in one transaction, as its report does.
// The reports write into the county table and stamp group numbers, so they run on a copy of the year of their own.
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

// Total paid of the lines of one heading code `cod`, their sum being `amount`: the county representative reports' rule
// (170 to 171 inclusive, 178 nowhere) or, for the monthly report, variant A (176 subtracted, 170, 171 and 178
// counted). In a query grouped by key and code, it classifies each code's sum once.
QString paidTotal(const QString &amount, bool representative) {
    const QString counted = representative ? u"(cod BETWEEN 170 AND 171)"_s : u"cod IN (170, 171, 178)"_s;
    return uR"(CASE
  WHEN cod IN (18, 12, 63, 65, 66, 79, 14, 90, 92, 93, 160, 167, 168, 169, 173, 175, 179, 180, 50.2, 127.2)
    OR (cod > 110 AND cod < 111) OR (cod > 0 AND cod < 12) OR (cod >= 20 AND cod < 29) OR (cod >= 51 AND cod < 63)
    OR (cod >= 64 AND cod < 65) OR (cod >= 70 AND cod < 79) OR (cod > 101 AND cod < 110) OR (cod > 114 AND cod < 115)
    OR (cod BETWEEN 141 AND 144) OR (cod BETWEEN 147 AND 152) OR (cod BETWEEN 164 AND 166)
    OR %1 THEN %2
  WHEN cod IN (19, 13, 67, 68, 69, 80, 91, 176, 15, 48, 50, 89, 159) OR (cod > 111 AND cod < 112) THEN -%2
  ELSE 0 END)"_s.arg(counted, amount);
}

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

// A query's rows added up per key (see bench::sumsByKey); a failure ends the benchmark with the driver's message.
using Sums = bench::KeySums;
Sums sumsByKey(benchmark::State &state, const QSqlDatabase &db, const QString &sql, int keys, int figures) {
    Sums sums;
    QString error;
    if (!bench::sumsByKey(db, sql, keys, figures, &sums, &error)) state.SkipWithError(qPrintable(error));
    return sums;
}

// The counties as the reports walk them: `ID`, `Shahr`, `goroh`.
struct County {
    qint64 id;
    QString name;
    QString group;
};
QList<County> counties(const QSqlDatabase &db) {
    QList<County> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(u"SELECT ID, Shahr, goroh FROM shahr ORDER BY ID"_s);
    while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return rows;
}

// Each county's figures written into its row of `shahr` in one transaction, as the reports write theirs.
void writeCounties(benchmark::State &state, const QSqlDatabase &db, const QStringList &columns,
                   const std::function<QList<qint64>(const County &)> &figures) {
    const QList<County> rows = counties(db);
    QString error;
    const bool written = bench::updateRows(
        db, u"shahr"_s, columns, int(rows.size()), [&](int i) { return rows[i].id; },
        [&](int i) {
            QVariantList values;
            for (qint64 figure : figures(rows[i])) values << QString::number(figure);
            return values;
        },
        &error);
    if (!written) state.SkipWithError(qPrintable(error));
}

qint64 at(const Sums &sums, const QString &key, int column) {
    return sums.value(key).value(column);
}

void BM_BareChapterMode(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    QStringList columns{u"jam"_s};
    for (const reports::BalanceChapter &chapter : reports::balanceChapters()) columns << u"fasl_"_s + chapter.code;
    for (auto _ : state) {
        // The lines by county, code and chapter in the order of their covering index, as the report groups them,
        // each code's sum classified once; added up by county and chapter as they are read.
        const Sums paid = sumsByKey(state, db,
                                    u"SELECT giranda, riz_fasl, "_s + paidTotal(u"SUM(mablag)"_s, true) +
                                        u" FROM zir_form_sabt_hazina GROUP BY giranda, cod, riz_fasl"_s,
                                    2, 1);
        const Sums credit = sumsByKey(state, db,
                                      u"SELECT shahrstan, SUM(jam_atabr), SUM(atbar2), SUM(atbar3), SUM(atbar4), "
                                      "SUM(atbar5), SUM(atbar8), SUM(atbar9), SUM(atbar10) FROM atbar_ablagi "
                                      "GROUP BY shahrstan"_s,
                                      1, 8);
        writeCounties(state, db, columns, [&](const County &county) {
            qint64 paidWhole = 0;
            for (auto it = paid.cbegin(); it != paid.cend(); ++it)
                if (it.key().section(u'/', 0, 0) == county.name) paidWhole += it.value()[0];
            QList<qint64> figures{at(credit, county.name, 0) - paidWhole};
            for (qsizetype c = 0; c < reports::balanceChapters().size(); ++c)
                figures << at(credit, county.name, int(c) + 1) -
                               at(paid, county.name + u'/' + reports::balanceChapters()[c].code, 0);
            return figures;
        });
    }
    bench::reportPeakMemory(state);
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
    const QSqlDatabase db = yearDatabase();
    const QList<reports::GroupColumn> &sources =
        reports::GroupAbsorptionRules::columns(reports::GroupReport::PerSource);
    QStringList columns{u"fasl_10100"_s, u"fasl_10200"_s, u"fasl_10300"_s};
    for (qsizetype c = 1; c <= sources.size(); ++c) columns << u"a_manb%1"_s.arg(c) << u"d_manb%1"_s.arg(c);
    for (auto _ : state) {
        // The lines by group, source and code in the order of their covering index, each code's sum classified once.
        const Sums paid = sumsByKey(state, db,
                                    u"SELECT goroh, manb, "_s + paidTotal(u"SUM(mablag)"_s, true) +
                                        u" FROM zir_form_sabt_hazina GROUP BY goroh, manb, cod"_s,
                                    2, 1);
        const Sums groupCredit = sumsByKey(
            state, db,
            u"SELECT goroh, cod_manb, SUM(jam_atabr), SUM(jam_tajhsis) FROM atbar_ablagi GROUP BY goroh, cod_manb"_s, 2,
            2);
        const Sums provinceCredit =
            sumsByKey(state, db,
                      u"SELECT cod_manb, SUM(jam_atabr), SUM(jam_tajhsis) FROM atbar_ablagi GROUP BY cod_manb"_s, 1, 2);
        writeCounties(state, db, columns, [&](const County &county) {
            qint64 credit = 0, paidAll = 0;
            for (auto it = groupCredit.cbegin(); it != groupCredit.cend(); ++it)
                if (it.key().section(u'/', 0, 0) == county.group) credit += it.value()[0];
            for (auto it = paid.cbegin(); it != paid.cend(); ++it)
                if (it.key().section(u'/', 0, 0) == county.group) paidAll += it.value()[0];
            QList<qint64> figures{credit, 0, paidAll};
            for (const reports::GroupColumn &source : sources) {
                const QString key = county.group + u'/' + source.paidSources.first();
                const qint64 base = at(groupCredit, key, 0);
                figures << at(provinceCredit, source.baseSources.first(), 1)
                        << (base ? at(paid, key, 0) * 100 / base : 0);
            }
            return figures;
        });
    }
    bench::reportPeakMemory(state);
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
    const QSqlDatabase db = yearDatabase();
    const auto ranges = reports::MonthlyAbsorptionRules::defaultRanges(u"96/05/20"_s);
    // The contractual and trust lines by county and code in the order of their covering index, summed in all and in
    // each month, each code's sums classified once.
    QString classified = paidTotal(u"SUM(mablag)"_s, false);
    for (const reports::DateRange &range : ranges)
        classified +=
            u", "_s + paidTotal(u"SUM(CASE WHEN tarikh >= '%1' AND tarikh <= '%2' THEN mablag ELSE 0 END)"_s.arg(
                                    range.from, range.to),
                                false);
    const QString sql = u"SELECT giranda, %1 FROM zir_form_sabt_hazina WHERE riz_fasl IN ('10200', '10300') "
                        "GROUP BY giranda, cod"_s.arg(classified);
    for (auto _ : state) {
        const Sums paid = sumsByKey(state, db, sql, 1, 4);
        const Sums credit = sumsByKey(
            state, db, u"SELECT shahrstan, SUM(atbar2), SUM(atbar3) FROM atbar_ablagi GROUP BY shahrstan"_s, 1, 2);
        writeCounties(state, db, {u"fasl_10100"_s, u"fasl_10200"_s, u"fasl_10300"_s, u"fasl_20100"_s, u"fasl_30100"_s},
                      [&](const County &county) {
                          return QList<qint64>{at(credit, county.name, 0) + at(credit, county.name, 1),
                                               at(paid, county.name, 0), at(paid, county.name, 1),
                                               at(paid, county.name, 2), at(paid, county.name, 3)};
                      });
    }
    bench::reportPeakMemory(state);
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
