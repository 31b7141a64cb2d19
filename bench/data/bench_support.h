#pragma once
// What the benchmark programs share beside the generated year: seeded rows written into a generated file, the
// 50-plan year, and the program's main.
#include "db/schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace vartash::bench {

// Inserts `count` rows into `table` of a database of the given role (its schema made first), in one transaction;
// row i's values come from `row(i)` in the order of `columns`. False with the driver's message in *error.
bool insertRows(const QSqlDatabase &db, db::DatabaseRole role, const QString &table, const QStringList &columns,
                int count, const std::function<QVariantList(int)> &row, QString *error);

// The year of 50 plans and 2,000 projects "year_1m_50plans.sqlite" with an empty contracts table beside its lines,
// generated into the build folder on first use; the same connection every call.
QSqlDatabase fiftyPlanYear();

// A copy of the shared generated year for a benchmark that writes into it ("year_1m_<name>.sqlite" in the build
// folder), opened under its own connection, the same connection every call; `prepare` runs once, when the copy is
// made.
QSqlDatabase ownCopyOfYear(const QString &name, const std::function<void(const QSqlDatabase &)> &prepare);

// The contract number the generated files give contract n: "G-<n>".
QString contractNumber(qint64 n);

// A benchmark program's main: the application object, the benchmark flags, then `prepare` (files generated and
// opened before any timing), then the benchmarks asked for.
int runBenchmarks(int argc, char **argv, const std::function<void()> &prepare);

} // namespace vartash::bench
