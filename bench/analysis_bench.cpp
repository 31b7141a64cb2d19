// The analysis computations over the generated year (1,000,000 lines), each beside a bare SQL query that reads the
// same lines and groups and sums them by the same key (the contract reports: the lines with a contract only): the credit-row recomputation of the data checks, the negative chapter balances, the projects
// without agreement, the contract remainders and the expense-code representative. The year file is shared with the
// engine's bench; the projects, chapters and expense codes these reports walk are added to it once.
#include "reports/analysis/contract_remainders_rules.h"
#include "peak_memory.h"
#include "reports/analysis/expense_codes_rules.h"
#include "reports/analysis/negative_chapters_rules.h"
#include "reports/analysis/project_checks_rules.h"
#include "db/schema.h"
#include "bench_support.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace vartash;
using namespace vartash::reports::analysis;
using namespace Qt::StringLiterals;

namespace {

void exec(const QSqlDatabase &db, const QString &sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

qint64 count(const QSqlDatabase &db, const QString &table) {
    QSqlQuery q(db);
    q.exec(u"SELECT COUNT(*) FROM "_s + table);
    return q.next() ? q.value(0).toLongLong() : 0;
}

QSqlDatabase yearDatabase() {
    static QSqlDatabase db;
    if (db.isOpen()) return db;
    db = bench::openGeneratedYear(QStringLiteral(VARTASH_BENCH_DATA_DIR));
    // A year generated before an index was declared gets it now, as an installation's upgrade would.
    if (!db::ensureIndexes(db, db::DatabaseRole::PerYear).ok()) qFatal("cannot create the indexes");
    db.transaction();
    if (count(db, u"list_proje"_s) == 0)
        exec(db, u"INSERT INTO list_proje (cod_proje, onvan_proje, tarh) SELECT proje, MIN(onvan_proje), MIN(barname) "
                 "FROM atbar_ablagi GROUP BY proje"_s);
    if (count(db, u"Fosol"_s) == 0)
        for (const char *code :
             {"10100", "10200", "10300", "20100", "30100", "40100", "50100", "60100", "70100", "70200"})
            exec(db, u"INSERT INTO Fosol (Cod) VALUES ('%1')"_s.arg(QString::fromLatin1(code)));
    if (count(db, u"cod_hazine"_s) == 0) {
        for (int i = 0; i < 200; ++i)
            exec(db, u"INSERT INTO cod_hazine (cod_hazine, onvan_hazine, mablagh) VALUES ('%1', 'c', %2)"_s.arg(i).arg(
                         i * 1000));
        exec(db, u"UPDATE zir_form_sabt_hazina SET cod_hazine = CAST(ID % 200 AS TEXT)"_s);
    }
    db.commit();
    return db;
}

// Runs a bare query `sql` once per round, reading every row it returns.
void bareQuery(benchmark::State &state, const QString &sql) {
    const QSqlDatabase db = yearDatabase();
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) state.SkipWithError(qPrintable(q.lastError().text()));
        qint64 rows = 0, check = 0;
        while (q.next()) {
            ++rows;
            check += q.value(q.record().count() - 1).toString().size() + q.value(0).toString().size();
        }
        benchmark::DoNotOptimize(check);
        state.counters["keys"] = double(rows);
    }
    bench::reportPeakMemory(state);
}

// `sums` summed by the given key columns over the lines `where` selects, in plain SQL; with `lastLineColumns`, the
// columns of each key's last line joined by its `ID`, as the reports that read them must.
QString groupBySql(const QString &keys, const QString &sums, const QString &where,
                   const QStringList &lastLineColumns = {}) {
    QString sql = u"SELECT %1, %2 MAX(ID) AS ma FROM zir_form_sabt_hazina%3 GROUP BY %1"_s.arg(
        keys, sums.isEmpty() ? QString() : sums + u","_s, where.isEmpty() ? QString() : u" WHERE "_s + where);
    if (!lastLineColumns.isEmpty())
        sql = u"SELECT g.*, z.%1 FROM (%2 ORDER BY ma) g JOIN zir_form_sabt_hazina z ON z.ID = g.ma"_s.arg(
            lastLineColumns.join(u", z."_s), sql);
    return sql;
}

// The legacy numbering's four categories, as the data checks and the negative chapters sum them.
const QString kLegacySums = uR"(
  SUM(CASE WHEN cod = 13 THEN mablag WHEN cod = 14 THEN -mablag ELSE 0 END),
  SUM(CASE WHEN cod = 5 THEN mablag WHEN cod = 6 THEN -mablag ELSE 0 END),
  SUM(CASE WHEN cod = 9 THEN mablag WHEN cod = 10 THEN -mablag ELSE 0 END),
  SUM(CASE WHEN cod IN (1, 2, 3, 4, 6, 10, 14, 16, 17, 18, 19, 20, 21, 24, 25, 26, 31, 32, 33, 34, 35, 170, 171, 173,
                        178) THEN mablag ELSE 0 END))"_s;

// The contract statement's one sum (the work done of a contract).
const QString kStatementSum = uR"(
  SUM(CASE WHEN cod IN (40, 81, 70, 153, 1, 2, 71) OR (cod >= 115 AND cod < 116) OR (cod >= 131 AND cod < 132)
             OR (cod >= 134 AND cod < 135) OR (cod >= 139 AND cod < 140) OR (cod >= 142 AND cod < 143)
             OR (cod >= 101 AND cod < 103) THEN mablag ELSE 0 END))"_s;

// The lines that carry a contract: the contract reports read these alone.
const QString kWithContract = u"gharardad <> ''"_s;

// The data checks keep a key's figures only where its last line has a plan; the negative chapters also read that
// line's source.
void BM_BareGroupByProjectSource(benchmark::State &state) {
    bareQuery(state, groupBySql(u"proje, manb"_s, kLegacySums, {}, {u"barname"_s}));
}
void BM_BareGroupByProjectChapter(benchmark::State &state) {
    bareQuery(state, groupBySql(u"proje, riz_fasl"_s, kLegacySums, {}, {u"barname"_s, u"manb"_s}));
}
// The remainders: the lines with a contract by contract, the work done summed, the texts of the last line.
void BM_BareContractRemainders(benchmark::State &state) {
    bareQuery(state, groupBySql(u"gharardad"_s, kStatementSum, kWithContract,
                                {u"proje"_s, u"onvan_proje"_s, u"sherkat"_s, u"barname"_s, u"jam_gh"_s}));
}
// The claims: the same lines and last lines, nothing summed.
void BM_BareContractClaims(benchmark::State &state) {
    bareQuery(state, groupBySql(u"gharardad"_s, {}, kWithContract,
                                {u"proje"_s, u"onvan_proje"_s, u"sherkat"_s, u"barname"_s, u"jam_gh"_s}));
}
void BM_BareGroupByExpenseCode(benchmark::State &state) {
    bareQuery(state, groupBySql(u"cod_hazine"_s, kLegacySums, {}));
}
// The lines of the projects without a credit row whose code is a payment without agreement, in line order.
void BM_BareProjectsWithoutAgreement(benchmark::State &state) {
    bareQuery(state, uR"(SELECT l.proje FROM zir_form_sabt_hazina l WHERE l.proje IN (SELECT p.proje FROM (SELECT
  DISTINCT proje FROM zir_form_sabt_hazina WHERE proje IS NOT NULL AND proje <> '') p WHERE NOT EXISTS (SELECT 1 FROM
  atbar_ablagi a WHERE a.proje = p.proje)) AND l.cod IN (53, 160, 1, 20, 22, 23, 24, 54, 57, 60, 101.1, 101.2, 102.3,
  114.1, 114.2, 114.3, 2, 4, 3, 170, 171, 173, 178)
  ORDER BY l.ID)"_s);
}

template <class F> void measure(benchmark::State &state, F &&run) {
    const QSqlDatabase db = yearDatabase();
    for (auto _ : state) {
        QString error;
        const qint64 rows = run(db, &error);
        if (rows < 0) state.SkipWithError(qPrintable(error));
        state.counters["rows"] = double(rows);
    }
    bench::reportPeakMemory(state);
}

void BM_ProjectChecksRecomputation(benchmark::State &state) {
    measure(state, [](const QSqlDatabase &db, QString *error) -> qint64 {
        const auto rows = ProjectChecksRules::run(db, CheckMode::MultiSource, {}, {}, error);
        return rows ? rows->rowCount() : -1;
    });
}
void BM_NegativeChapters(benchmark::State &state) {
    measure(state, [](const QSqlDatabase &db, QString *error) -> qint64 {
        const auto rows = NegativeChaptersRules::run(db, {}, error);
        return rows ? rows->rowCount() : -1;
    });
}
void BM_ProjectsWithoutAgreement(benchmark::State &state) {
    measure(state, [](const QSqlDatabase &db, QString *error) -> qint64 {
        const auto rows = ProjectsWithoutAgreementRules::run(db, {}, error);
        return rows ? rows->size() : -1;
    });
}
// A repeated run, as the report runs again and again: the lines hold their work figures already. A year whose lines
// do not (a new file, one a run stopped in) gets them before timing, so every round times the steady state; the
// write of every line is timed below.
void BM_ContractRemainders(benchmark::State &state) {
    QString error;
    if (!ContractRemaindersRules::run(yearDatabase(), yearDatabase(), {}, {}, &error)) qFatal("%s", qPrintable(error));
    measure(state, [](const QSqlDatabase &db, QString *error) -> qint64 {
        const auto rows = ContractRemaindersRules::run(db, db, {}, {}, error);
        return rows ? rows->size() : -1;
    });
}
// The first run over a year whose lines hold no work figure yet: every line with a contract is written. Only those
// lines are cleared, and the run writes each of them again, so the year is left as it was found.
void BM_ContractRemaindersWritingEveryLine(benchmark::State &state) {
    const QSqlDatabase db = yearDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        exec(db, u"UPDATE zir_form_sabt_hazina SET jam_gh = NULL WHERE gharardad <> ''"_s);
        state.ResumeTiming();
        QString error;
        const auto rows = ContractRemaindersRules::run(db, db, {}, {}, &error);
        if (!rows) state.SkipWithError(qPrintable(error));
    }
    bench::reportPeakMemory(state);
}

// The claims list: the same selection without the work done and without writing.
void BM_ContractClaims(benchmark::State &state) {
    measure(state, [](const QSqlDatabase &db, QString *error) -> qint64 {
        RemainderRequest request;
        request.option = RemainderOption::Claims;
        const auto rows = ContractRemaindersRules::run(db, db, request, {}, error);
        return rows ? rows->size() : -1;
    });
}
void BM_ExpenseCodeRepresentative(benchmark::State &state) {
    measure(state, [](const QSqlDatabase &db, QString *error) -> qint64 {
        const auto rows = ExpenseCodesRules::representative(db, {}, {}, error);
        return rows ? rows->rowCount() : -1;
    });
}

} // namespace

BENCHMARK(BM_BareGroupByProjectSource)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjectChecksRecomputation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareGroupByProjectChapter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NegativeChapters)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareProjectsWithoutAgreement)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjectsWithoutAgreement)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareContractRemainders)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContractRemainders)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContractRemaindersWritingEveryLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareContractClaims)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContractClaims)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareGroupByExpenseCode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpenseCodeRepresentative)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::compareWithBare("BM_ProjectChecksRecomputation", "BM_BareGroupByProjectSource");
    bench::compareWithBare("BM_NegativeChapters", "BM_BareGroupByProjectChapter");
    bench::compareWithBare("BM_ProjectsWithoutAgreement", "BM_BareProjectsWithoutAgreement");
    bench::compareWithBare("BM_ContractRemainders", "BM_BareContractRemainders");
    bench::compareWithBare("BM_ContractClaims", "BM_BareContractClaims");
    bench::compareWithBare("BM_ExpenseCodeRepresentative", "BM_BareGroupByExpenseCode");
    yearDatabase(); // generate and complete before timing
    bench::runSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
