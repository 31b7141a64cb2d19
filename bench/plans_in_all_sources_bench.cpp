// The plans-in-all-sources computation over the generated year beside a bare SQL floor of the same figures in the
// engine's shape (per plan, source and code first, every source but "2", variants A and B); the whole run's floor
// writes the plan credit rows' figures as the report does. The year file is shared with the engine's bench.
#include "reports/absorption/line_figures.h"
#include "reports/absorption/plans_in_all_sources_rules.h"
#include "bench_support.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

// The figures alone, as the report asks the engine for them.
void BM_ReportFigures(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    reports::LineRequest lines;
    lines.keyColumns = {u"barname"_s, u"manb"_s};
    lines.selection = db::Condition::notEquals(u"manb"_s, u"2"_s);
    lines.variants = PaidVariant::A | PaidVariant::B;
    for (auto _ : state) {
        QString error;
        const auto paid = reports::paidByKey(db, lines, &error);
        if (!paid)
            state.SkipWithError(qPrintable(error));
        else
            state.counters["keys"] = double(paid->size());
    }
}

// The whole run: sort keys, figures, and the write-back of every plan credit row in one transaction.
void BM_ReportRunWithWriteBack(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    for (auto _ : state) {
        QString error;
        const auto rows = reports::PlansInAllSourcesRules::run(db, {}, {}, &error);
        if (!rows)
            state.SkipWithError(qPrintable(error));
        else
            state.counters["rows"] = double(rows->size());
    }
}

// The four categories per plan and source ("plan/source"): the lines of every source but "2" by plan, source and code
// in the order of their covering index, as the engine groups them, each code's sum classified once in the same query
// and the codes added up per key as they are read.
bench::KeySums bareFigures(benchmark::State &state, const QSqlDatabase &db) {
    static const QString sql = [] {
        QString perCode = bench::kPaidCategorySums;
        perCode.replace(u"SUM(CASE"_s, u"(CASE"_s).replace(u"mablag"_s, u"SUM(mablag)"_s);
        return u"SELECT barname, manb, "_s + perCode +
               u" FROM zir_form_sabt_hazina WHERE manb <> '2' GROUP BY barname, manb, cod"_s;
    }();
    bench::KeySums figures;
    QString error;
    if (!bench::sumsByKey(db, sql, 2, 4, &figures, &error)) state.SkipWithError(qPrintable(error));
    return figures;
}

void BM_BareSqlGroupBy(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    for (auto _ : state) state.counters["keys"] = double(bareFigures(state, db).size());
}

// The figures, then the plan credit rows but those of source "2" each written its four categories and total paid, in
// one transaction, by the same UPDATE the report's write-back runs.
void BM_BareSqlGroupByWithWriteBack(benchmark::State &state) {
    const QSqlDatabase db = bench::sharedYear();
    for (auto _ : state) {
        const auto figures = bareFigures(state, db);
        QList<QPair<qint64, QString>> rows;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(u"SELECT ID, barname, cod_manb FROM sabt_takhsis WHERE cod_manb <> '2' OR cod_manb IS NULL "
                    "ORDER BY ID"_s))
            state.SkipWithError(qPrintable(q.lastError().text()));
        while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toString() + u'/' + q.value(2).toString()});
        QString error;
        const bool written = bench::updateRows(
            db, u"sabt_takhsis"_s, {u"t_p"_s, u"p_p"_s, u"a_h"_s, u"h_g"_s, u"jam_pardakht"_s}, int(rows.size()),
            [&](int i) { return rows[i].first; },
            [&](int i) {
                const QVector<qint64> f = figures.value(rows[i].second, QVector<qint64>(4, 0));
                return QVariantList{QString::number(f[0]), QString::number(f[1]), QString::number(f[2]),
                                    QString::number(f[3]), QString::number(f[0] + f[1] + f[2] + f[3])};
            },
            &error);
        if (!written) state.SkipWithError(qPrintable(error));
        state.counters["rows"] = double(rows.size());
    }
}

} // namespace

BENCHMARK(BM_BareSqlGroupBy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportFigures)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareSqlGroupByWithWriteBack)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportRunWithWriteBack)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::compareWithBare("BM_ReportFigures", "BM_BareSqlGroupBy");
    bench::compareWithBare("BM_ReportRunWithWriteBack", "BM_BareSqlGroupByWithWriteBack");
    bench::sharedYear(); // generate before timing
    bench::runSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
