// The cover sheet's recomputation chain over a project of 100,000 expense lines: the sums of the lines through the
// absorption engine, every step of the chain, and the write of the row. The year is generated into the build folder
// on the first run (seeded, so every run measures the same data).
#include "covers/cover_sequences.h"
#include "generated_file.h"
#include "covers/previous_work.h"
#include "db/condition.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

const QString kProject = u"1000042"_s;
constexpr int kProjectLines = 100000;
constexpr int kOtherLines = 200000;

bool generate(const QSqlDatabase &db, QString *error) {
    if (!db::ensureSchema(db, db::DatabaseRole::PerYear).ok()) {
        *error = u"schema"_s;
        return false;
    }
    db::Transaction t(db);
    QRandomGenerator rnd(1405);
    const double codes[] = {1,  2,    3,  4,  5.5,  10,    11,  12,    13,    14,  15,  16,  40,  41,  42,  49,
                            50, 50.1, 63, 79, 88.1, 101.1, 105, 110.5, 111.5, 139, 142, 150, 164, 170, 176, 177};
    QSqlQuery q(db);
    q.prepare(u"INSERT INTO zir_form_sabt_hazina (proje, gharardad, k_g, manb, cod, mablag, havala) "
              "VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    for (int i = 0; i < kProjectLines + kOtherLines; ++i) {
        const bool mine = i % 3 == 0 && i / 3 < kProjectLines;
        q.addBindValue(mine ? kProject : QString::number(1000000 + int(rnd.bounded(5000))));
        q.addBindValue(mine ? u"G-%1"_s.arg(rnd.bounded(3)) : u"G-%1"_s.arg(rnd.bounded(9000)));
        q.addBindValue(u"1"_s);
        q.addBindValue(QString::number(1 + rnd.bounded(9)));
        q.addBindValue(codes[rnd.bounded(int(std::size(codes)))]);
        q.addBindValue(qint64(rnd.bounded(1, 50000000)));
        q.addBindValue(QString::number(i));
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
    }
    for (int s = 0; s < 3; ++s)
        db::insertRow(
            db, u"atbar_ablagi"_s,
            {{u"proje"_s, kProject}, {u"cod_manb"_s, QString::number(s + 1)}, {u"jam_atabr"_s, qint64(90000000000)}});
    db::insertRow(db, u"rokesh_peymani"_s,
                  {{u"proje"_s, kProject},
                   {u"garardad"_s, u"G-1"_s},
                   {u"k_g"_s, u"1"_s},
                   {u"sorat_vazyat"_s, statementTypeList().at(3)},
                   {u"kol_karkard_vazyat"_s, qint64(9000000000)},
                   {u"darsad_pardakhti_p_p_s"_s, 12.5}});
    return t.commit();
}

QSqlDatabase yearDatabase() {
    static QSqlDatabase db;
    if (!db.isOpen()) db = bench::openGeneratedFile(u"cover_year.sqlite"_s, u"cover_bench"_s, generate);
    return db;
}

void BM_RecomputationChain(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    ChainState chain;
    ContractFacts contract;
    contract.found = true;
    contract.total = 80000000000;
    qint64 lines = 0;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.exec(u"SELECT * FROM rokesh_peymani WHERE ID = 1"_s);
        q.next();
        CoverSheet sheet = CoverSheet::fromRecord(q.record());
        SequenceRunner::Hooks hooks;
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
        db::Transaction t(db);
        QString error;
        if (db::updateWhere(db, u"rokesh_peymani"_s, values, db::Condition::equals(u"ID"_s, 1), &error) != 1 ||
            !t.commit())
            state.SkipWithError(qPrintable(error));
    }
    state.counters["lines"] = double(lines);
}

} // namespace

BENCHMARK(BM_RecomputationChain)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    yearDatabase(); // generate before timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
