// The credit status of a contractual cover for a project of 100,000 expense lines in a plan of 500,000: the credit
// rows, the project's, the plan's and the contract's passes through the absorption engine. The year is generated
// into the build folder on the first run (seeded, so every run measures the same data).
#include "bench_support.h"
#include "covers/cover_credit_status.h"
#include "db/schema.h"
#include "generated_file.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

const QString kProject = u"1000042"_s;
const QString kPlan = u"1203"_s;
constexpr int kProjectLines = 100000;
constexpr int kPlanLines = 500000;

bool generate(const QSqlDatabase &db, QString *error) {
    QRandomGenerator rnd(1405);
    const double codes[] = {1,     2.5,   12,    13,    14,  40,  48,  79,  88.1, 88.2,
                            101.5, 110.5, 113.5, 124.1, 125, 158, 159, 164, 176};
    const QString titles[] = {u"ملي"_s, u"استاني"_s, u"درآمد"_s, u"اسناد"_s};
    return bench::insertRows(
               db, db::DatabaseRole::PerYear, u"zir_form_sabt_hazina"_s,
               {u"proje"_s, u"barname"_s, u"gharardad"_s, u"onvan_manb"_s, u"noe_pardakht"_s, u"cod"_s, u"mablag"_s},
               kPlanLines,
               [&](int i) -> QVariantList {
                   const bool mine = i % (kPlanLines / kProjectLines) == 0;
                   return {mine ? kProject : QString::number(1000000 + int(rnd.bounded(400))),
                           kPlan,
                           u"G-%1"_s.arg(rnd.bounded(mine ? 3 : 9000)),
                           titles[rnd.bounded(4)],
                           rnd.bounded(4) == 0 ? u"اسناد خزانه"_s : u"نقدي"_s,
                           codes[rnd.bounded(int(std::size(codes)))],
                           qint64(rnd.bounded(1, 50000000))};
               },
               error) &&
           bench::insertRows(
               db, db::DatabaseRole::PerYear, u"atbar_ablagi"_s,
               {u"proje"_s, u"cod_manb"_s, u"onvan_manb"_s, u"jam_atabr"_s}, 4,
               [&](int s) -> QVariantList {
                   return {kProject, QString::number(s + 1), titles[s], qint64(90000000000)};
               },
               error);
}

QSqlDatabase year; // opened (and generated on the first run) before any timing

void BM_CoverCreditStatus(benchmark::State &state) {
    for (auto _ : state) {
        const CoverCreditStatusResult r = CoverCreditStatus::compute(year, {kProject, kPlan, u"G-1"_s});
        if (!r.ok()) state.SkipWithError(qPrintable(r.error));
        benchmark::DoNotOptimize(r.figures.projectPaidCash);
    }
}

} // namespace

BENCHMARK(BM_CoverCreditStatus)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {
        year = bench::openGeneratedFile(u"cover_status_year.sqlite"_s, u"cover_status_bench"_s, generate);
    });
}
