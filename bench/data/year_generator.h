#pragma once
// A seeded per-year database for measuring and checking the absorption engine: plans, sources, projects, their
// credit rows and expense lines with every kind of heading code, odd amounts, dates over the year and keys that
// differ only by a trailing blank or a letter form.
#include <QSqlDatabase>
#include <QString>

namespace vartash::bench {

struct YearShape {
    quint32 seed = 1405;
    int plans = 300;
    int sources = 30;
    int projects = 5000;
    int lines = 1000000;
};

// Writes the year into an open, empty database through the schema registry (tables and indexes), in one
// transaction. False with *error = the driver's message.
bool generateYear(const QSqlDatabase &db, const YearShape &shape, QString *error);

// The year file "year_1m.sqlite" in `folder`, opened on a connection of its own and generated first when missing;
// ends the program when it cannot be opened or generated.
// The shared generated year "year_1m.sqlite" in `folder`, generated on first use; the same connection every call.
QSqlDatabase openGeneratedYear(const QString &folder);
// The same year with another number of lines ("year_<lines>.sqlite"), the plans, sources and projects unchanged.
QSqlDatabase openGeneratedYear(const QString &folder, int lines);
#ifdef VARTASH_BENCH_DATA_DIR
// The shared generated year in the benchmarks' build folder.
inline QSqlDatabase sharedYear() {
    return openGeneratedYear(QStringLiteral(VARTASH_BENCH_DATA_DIR));
}
#endif

} // namespace vartash::bench
