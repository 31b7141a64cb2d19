#pragma once
// What the benchmark programs share beside the generated year: seeded rows written into a generated file, the
// 50-plan year, and the program's main.
#include "db/schema.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <string>

namespace vartash::bench {

// Inserts `count` rows into `table` of a database of the given role (its schema made first), in one transaction;
// row i's values come from `row(i)` in the order of `columns`. False with the driver's message in *error.
bool insertRows(const QSqlDatabase &db, db::DatabaseRole role, const QString &table, const QStringList &columns,
                int count, const std::function<QVariantList(int)> &row, QString *error);

// Writes `count` rows of `table` in one transaction, one prepared UPDATE for every row, as the reports write their
// figures back: row i is the one whose `ID` is `id(i)`, its `columns` set to `values(i)` in their order. False with
// the driver's message in *error.
bool updateRows(const QSqlDatabase &db, const QString &table, const QStringList &columns, int count,
                const std::function<qint64(int)> &id, const std::function<QVariantList(int)> &values, QString *error);

// The rows of `sql` added up per key: the texts of a row's first `keys` columns, joined by "/", name its key, and its
// next `figures` columns are added to the key's as whole numbers. Read straight from SQLite, as the engine reads its
// grouped rows; a key's rows need not follow each other. False with the driver's message in *error.
using KeySums = QHash<QString, QVector<qint64>>;
bool sumsByKey(const QSqlDatabase &db, const QString &sql, int keys, int figures, KeySums *sums, QString *error);

// The year of 50 plans and 2,000 projects "year_1m_50plans.sqlite" with an empty contracts table beside its lines,
// generated into the build folder on first use; the same connection every call.
QSqlDatabase fiftyPlanYear();

// A copy of the shared generated year for a benchmark that writes into it ("year_1m_<name>.sqlite" in the build
// folder), opened under its own connection, the same connection every call; `prepare` runs once, when the copy is
// made.
QSqlDatabase ownCopyOfYear(const QString &name, const std::function<void(const QSqlDatabase &)> &prepare);

// The contract number the generated files give contract n: "G-<n>".
QString contractNumber(qint64 n);

// The four categories of the base paid-amount rule (variants A and B) as SQL sums over zir_form_sabt_hazina, for
// the bare GROUP BYs the reports are compared with.
inline const QString kPaidCategorySums = QStringLiteral(R"(
  SUM(CASE WHEN cod = 18 THEN mablag WHEN cod = 19 THEN -mablag ELSE 0 END),
  SUM(CASE WHEN cod IN (12, 63, 65, 66, 79) OR (cod > 110 AND cod < 111) THEN mablag
           WHEN cod IN (13, 67, 68, 69, 80, 91) OR (cod > 111 AND cod < 112) THEN -mablag ELSE 0 END),
  SUM(CASE WHEN cod = 14 THEN mablag WHEN cod = 15 THEN -mablag ELSE 0 END),
  SUM(CASE WHEN (cod > 0 AND cod < 12) OR (cod >= 20 AND cod < 29) OR (cod >= 51 AND cod < 63)
             OR (cod >= 64 AND cod < 65) OR (cod >= 70 AND cod < 79) OR (cod > 101 AND cod < 110)
             OR (cod > 114 AND cod < 115) OR (cod BETWEEN 141 AND 144) OR (cod BETWEEN 147 AND 152)
             OR (cod BETWEEN 164 AND 166) OR (cod BETWEEN 170 AND 171)
             OR cod IN (90, 92, 93, 160, 167, 168, 169, 173, 175, 178, 179, 180, 50.2, 127.2) THEN mablag
           WHEN cod IN (48, 50, 89, 159, 176) THEN -mablag ELSE 0 END))");

// Pairs a report's benchmark with the bare GROUP BY of the same sums (benchmark names without their arguments): the
// report's console line shows "x_bare", its real time over the bare query's. The two are run once each untimed (so
// neither pays for reading the year file from disk or preparing its statements), then timed in alternating rounds
// (5, or as many as --benchmark_repetitions asks when more), each round running each of them once, bare first in
// every other round; the line shows the median of the rounds' ratios and their range, and each of the two lines
// shows the round of its median time.
void compareWithBare(const std::string &report, const std::string &bare);

// Runs the benchmarks --benchmark_filter asks for, in the order they were registered, printing them to the console;
// a pair named to compareWithBare is run in rounds, on the report's turn, when both are asked for.
void runSpecifiedBenchmarks();

// A benchmark program's main: the application object, the benchmark flags, then `prepare` (files generated and
// opened before any timing), then the benchmarks asked for.
int runBenchmarks(int argc, char **argv, const std::function<void()> &prepare);

} // namespace vartash::bench
