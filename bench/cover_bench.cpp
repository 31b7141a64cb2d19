// The cover sheet's recomputation chain over a project of 100,000 expense lines: the sums of the lines through the
// absorption engine, every step of the chain, and the write of the row. The year is generated into the build folder
// on the first run (seeded, so every run measures the same data).
#include "bench_support.h"
#include "covers/contractual/cover_sequences.h"
#include "covers/contractual/previous_work.h"
#include "db/condition.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "generated_file.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

const QString kProject = u"1000042"_s;
// The interleaving in `generate` gives the project every third row, so `kOtherLines` must stay at
// about twice this or more. With 100,000 other lines, the 200,000 rows would leave the project
// only 66,667.
constexpr int kProjectLines = 100000;
constexpr int kOtherLines = 200000;

bool generate(const QSqlDatabase &db, QString *error) {
    QRandomGenerator rnd(1405);
    const double codes[] = {1,  2,    3,  4,  5.5,  10,    11,  12,    13,    14,  15,  16,  40,  41,  42,  49,
                            50, 50.1, 63, 79, 88.1, 101.1, 105, 110.5, 111.5, 139, 142, 150, 164, 170, 176, 177};
    return bench::insertRows(
               db, db::DatabaseRole::PerYear, u"zir_form_sabt_hazina"_s,
               {u"proje"_s, u"gharardad"_s, u"k_g"_s, u"manb"_s, u"cod"_s, u"mablag"_s, u"havala"_s},
               kProjectLines + kOtherLines,
               [&](int i) -> QVariantList {
                   // Spreads the project's rows through the table instead of storing them in one
                   // block: rows 0, 3, 6 and so on, the last being 299,997, where i / 3 is 99,999.
                   const bool mine = i % 3 == 0 && i / 3 < kProjectLines;
                   // The other rows draw from 1000000 to 1004999, which includes `kProject`, so
                   // some 40 of the 200,000 land on it too. The braces evaluate left to right, so
                   // reordering the fields or draws changes the generated data.
                   return {mine ? kProject : QString::number(1000000 + int(rnd.bounded(5000))),
                           mine ? u"G-%1"_s.arg(rnd.bounded(3)) : u"G-%1"_s.arg(rnd.bounded(9000)),
                           u"1"_s,
                           QString::number(1 + rnd.bounded(9)),
                           codes[rnd.bounded(int(std::size(codes)))],
                           qint64(rnd.bounded(1, 50000000)),
                           QString::number(i)};
               },
               error) &&
           bench::insertRows(
               db, db::DatabaseRole::PerYear, u"atbar_ablagi"_s, {u"proje"_s, u"cod_manb"_s, u"jam_atabr"_s}, 3,
               [](int s) -> QVariantList {
                   return {kProject, QString::number(s + 1), qint64(90000000000)};
               },
               error) &&
           bench::insertRows(
               db, db::DatabaseRole::PerYear, u"rokesh_peymani"_s,
               {u"proje"_s, u"garardad"_s, u"k_g"_s, u"sorat_vazyat"_s, u"kol_karkard_vazyat"_s,
                u"darsad_pardakhti_p_p_s"_s},
               1,
               [](int) -> QVariantList {
                   // Contract G-1 is one of the three (G-0 to G-2) that the project's own lines
                   // draw from, so the cover has lines to match.
                   return {kProject, u"G-1"_s, u"1"_s, statementTypeList().at(3), qint64(9000000000), 12.5};
               },
               error);
}

QSqlDatabase yearDatabase() {
    // One connection shared by `main` and the benchmark; the call from `main` makes the later one
    // find it open.
    static QSqlDatabase db;
    if (!db.isOpen()) db = bench::openGeneratedFile(u"cover_year.sqlite"_s, u"cover_bench"_s, generate);
    return db;
}

void BM_RecomputationChain(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    ChainState chain;
    ContractFacts contract;
    // Fixed contract facts, handed out by the `contract` hook below, keep a contract lookup out of
    // the measured time.
    contract.found = true;
    contract.total = 80000000000;
    qint64 lines = 0;
    for (auto _ : state) {
        QSqlQuery q(db);
        // Read anew in each round, so the sheet starts from the stored row, including what the
        // round before committed.
        q.exec(u"SELECT * FROM rokesh_peymani WHERE ID = 1"_s);
        q.next();
        CoverSheet sheet = CoverSheet::fromRecord(q.record());
        SequenceRunner::Hooks hooks;
        // Captures by reference: `lines` outlives the loop and keeps the count of the last load
        // for the counter.
        hooks.lineFigures = [&](const CoverSheet &s) {
            LineFiguresResult r = loadLineFigures(db, s, LineScope::Project);
            lines = r.figures.lineCount;
            return r;
        };
        hooks.contract = [&](const CoverSheet &) { return contract; };
        SequenceRunner runner(sheet, chain, hooks);
        if (!runner.run(sequences::recomputationChain())) state.SkipWithError(qPrintable(runner.error()));
        QList<QPair<QString, QVariant>> values;
        for (const QString &c : sheet.changedColumns()) values << qMakePair(c, sheet.value(c));
        // Opened only after the chain has run, so the transaction spans just the write.
        db::Transaction t(db);
        QString error;
        // Exactly one row must be updated; with another result the commit is not attempted and the
        // benchmark reports an error.
        if (db::updateWhere(db, u"rokesh_peymani"_s, values, db::Condition::equals(u"ID"_s, 1), &error) != 1 ||
            !t.commit())
            state.SkipWithError(qPrintable(error));
    }
    state.counters["lines"] = double(lines);
}

} // namespace

BENCHMARK(BM_RecomputationChain)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] { yearDatabase(); });
}
