#include "bench_support.h"

#include "db/dialect.h"
#include "db/row_reader.h"
#include "db/transaction.h"
#include "generated_file.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace benchmark {
// The library's --benchmark_list_tests flag: set, a run lists the benchmarks' names instead of running them.
extern bool FLAGS_benchmark_list_tests;
// The library's --benchmark_repetitions flag: how many times a benchmark is run.
extern int32_t FLAGS_benchmark_repetitions;
} // namespace benchmark

using namespace Qt::StringLiterals;

namespace vartash::bench {

namespace {

// Runs the prepared `sql` once for each of `count` rows, with row i's values bound in their order, in one transaction.
bool runForRows(const QSqlDatabase &db, const QString &sql, int count, const std::function<QVariantList(int)> &row,
                QString *error) {
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        for (const QVariant &value : row(i)) q.addBindValue(value);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

} // namespace

bool insertRows(const QSqlDatabase &db, db::DatabaseRole role, const QString &table, const QStringList &columns,
                int count, const std::function<QVariantList(int)> &row, QString *error) {
    const db::SchemaResult schema = db::ensureSchema(db, role);
    if (!schema.ok()) {
        *error = schema.error;
        return false;
    }
    QStringList quoted, marks;
    for (const QString &column : columns) {
        quoted << db::quoteIdentifier(db, column);
        marks << u"?"_s;
    }
    const QString sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(db::quoteIdentifier(db, table), quoted.join(u", "_s),
                                                                 marks.join(u", "_s));
    return runForRows(
        db, sql, count,
        [&](int i) {
            const QVariantList values = row(i);
            Q_ASSERT(values.size() == columns.size());
            return values;
        },
        error);
}

bool updateRows(const QSqlDatabase &db, const QString &table, const QStringList &columns, int count,
                const std::function<qint64(int)> &id, const std::function<QVariantList(int)> &values, QString *error) {
    QStringList sets;
    for (const QString &column : columns) sets << db::quoteIdentifier(db, column) + u" = ?"_s;
    const QString sql = u"UPDATE %1 SET %2 WHERE %3 = ?"_s.arg(db::quoteIdentifier(db, table), sets.join(u", "_s),
                                                               db::quoteIdentifier(db, u"ID"_s));
    return runForRows(
        db, sql, count,
        [&](int i) {
            QVariantList row = values(i);
            Q_ASSERT(row.size() == columns.size());
            row << id(i);
            return row;
        },
        error);
}

bool sumsByKey(const QSqlDatabase &db, const QString &sql, int keys, int figures, KeySums *sums, QString *error) {
    db::RowReader rows(db);
    if (!rows.exec(sql, {}, error)) return false;
    QString key, previous;
    QVector<qint64> *target = nullptr;
    while (rows.next()) {
        key.clear();
        for (int i = 0; i < keys; ++i) {
            if (i) key += u'/';
            key += rows.value(i).toString();
        }
        if (!target || key != previous) {
            target = &(*sums)[key];
            target->resize(figures);
            previous = key;
        }
        for (int f = 0; f < figures; ++f) (*target)[f] += rows.integer(keys + f);
    }
    if (!rows.error().isEmpty()) {
        *error = rows.error();
        return false;
    }
    return true;
}

QSqlDatabase fiftyPlanYear() {
    const QString connection = u"bench_year_50plans"_s;
    if (QSqlDatabase::contains(connection)) return QSqlDatabase::database(connection);
    return openGeneratedFile(u"year_1m_50plans.sqlite"_s, connection, [](const QSqlDatabase &db, QString *error) {
        YearShape shape;
        shape.plans = 50;
        shape.projects = 2000;
        if (!generateYear(db, shape, error)) return false;
        // The contract rows live beside the lines here.
        QSqlQuery q(db);
        return q.exec(db::createTableSql(*db::findTable(u"gharardadha"_s), db::Dialect::Sqlite));
    });
}

QString contractNumber(qint64 n) {
    return u"G-%1"_s.arg(n);
}

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// Each report's bare query, by their names without arguments.
std::map<std::string, std::string> &barePairs() {
    static std::map<std::string, std::string> pairs;
    return pairs;
}

// Timed rounds of a report and its bare query.
constexpr int kRounds = 5;

// The name a benchmark was registered under, without "/iterations:3" and its arguments.
std::string baseName(const std::string &name) {
    return name.substr(0, name.find('/'));
}

// Keeps what a run reports instead of printing it.
class Collector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &reported) override {
        runs.insert(runs.end(), reported.begin(), reported.end());
    }
    std::vector<Run> runs;
};

// The full names (with their arguments) of the benchmarks `filter` selects, in the order they were registered: the
// library lists them to the reporter's stream when asked to list.
std::vector<std::string> selectedBenchmarks(const std::string &filter) {
    std::ostringstream listed;
    Collector collector;
    collector.SetOutputStream(&listed);
    benchmark::FLAGS_benchmark_list_tests = true;
    benchmark::RunSpecifiedBenchmarks(&collector, filter);
    benchmark::FLAGS_benchmark_list_tests = false;
    std::vector<std::string> names;
    std::istringstream lines(listed.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

// One benchmark, by its full name, run as registered; what it reports.
std::vector<Run> runOne(const std::string &name) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector, "^" + std::regex_replace(name, special, R"(\$&)") + "$");
    return collector.runs;
}

// The real time an iteration took in a run; 0 for a failed one.
double secondsPerIteration(const std::vector<Run> &runs) {
    for (const Run &run : runs)
        if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
            return run.real_accumulated_time / double(run.iterations);
    return 0;
}

// The index of the median of `values` (the lower of the two middle ones for an even count).
std::size_t medianIndex(const std::vector<double> &values) {
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&values](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    return order[(order.size() - 1) / 2];
}

class PairedRunner {
public:
    explicit PairedRunner(benchmark::ConsoleReporter &console) : m_console(console) {}

    // The bare query's rounds alternating with the report's, after both ran once untimed; prints the bare query's
    // line (once for the bare query of several reports) and the report's with the ratio. --benchmark_repetitions
    // asks for more rounds than the default; each round runs each of the two once, the first of them in turn, so
    // that a spell of a busier machine falls on both alike.
    void run(const std::string &bare, const std::string &report) {
        const int rounds = std::max<int>(kRounds, benchmark::FLAGS_benchmark_repetitions);
        const int repetitions = benchmark::FLAGS_benchmark_repetitions;
        benchmark::FLAGS_benchmark_repetitions = 1;
        runOne(bare);
        runOne(report);
        std::vector<std::vector<Run>> bareRounds, reportRounds;
        std::vector<double> bareSeconds, reportSeconds, ratios;
        for (int round = 0; round < rounds; ++round) {
            if (round % 2) {
                reportRounds.push_back(runOne(report));
                bareRounds.push_back(runOne(bare));
            } else {
                bareRounds.push_back(runOne(bare));
                reportRounds.push_back(runOne(report));
            }
            bareSeconds.push_back(secondsPerIteration(bareRounds.back()));
            reportSeconds.push_back(secondsPerIteration(reportRounds.back()));
            if (bareSeconds.back() <= 0 || reportSeconds.back() <= 0) {
                // A failed run is shown as the library reported it, without a ratio.
                benchmark::FLAGS_benchmark_repetitions = repetitions;
                if (m_shownBare.insert(bare).second) m_console.ReportRuns(bareRounds.back());
                m_console.ReportRuns(reportRounds.back());
                return;
            }
            ratios.push_back(reportSeconds.back() / bareSeconds.back());
        }
        benchmark::FLAGS_benchmark_repetitions = repetitions;
        if (m_shownBare.insert(bare).second) m_console.ReportRuns(bareRounds[medianIndex(bareSeconds)]);
        std::vector<Run> shown = reportRounds[medianIndex(reportSeconds)];
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        char label[96];
        std::snprintf(label, sizeof label, "x_bare=%.2f (%.2f-%.2f, median of %d rounds)", ratios[medianIndex(ratios)],
                      *low, *high, rounds);
        for (Run &run : shown) run.report_label = label;
        m_console.ReportRuns(shown);
    }

private:
    benchmark::ConsoleReporter &m_console;
    std::set<std::string> m_shownBare;
};

} // namespace

void compareWithBare(const std::string &report, const std::string &bare) {
    barePairs()[report] = bare;
}

void runSpecifiedBenchmarks() {
    const std::string filter = benchmark::GetBenchmarkFilter();
    if (benchmark::FLAGS_benchmark_list_tests) {
        benchmark::RunSpecifiedBenchmarks(filter);
        return;
    }
    const std::vector<std::string> names = selectedBenchmarks(filter);
    std::map<std::string, std::string> fullNames; // base name -> full name, of those selected
    std::set<std::string> pairedBare;
    for (const std::string &name : names) fullNames.emplace(baseName(name), name);
    for (const auto &[report, bare] : barePairs())
        if (fullNames.count(report) && fullNames.count(bare)) pairedBare.insert(bare);

    benchmark::ConsoleReporter console;
    benchmark::BenchmarkReporter::Context context;
    context.name_field_width = 10;
    for (const std::string &name : names) context.name_field_width = std::max(context.name_field_width, name.size());
    if (names.empty() || !console.ReportContext(context)) return;
    PairedRunner pairs(console);
    for (const std::string &name : names) {
        const std::string base = baseName(name);
        if (pairedBare.count(base)) continue; // timed in its report's rounds
        const auto pair = barePairs().find(base);
        if (pair != barePairs().end() && fullNames.count(pair->second)) {
            pairs.run(fullNames.at(pair->second), name);
            continue;
        }
        console.ReportRuns(runOne(name));
    }
    console.Finalize();
}

int runBenchmarks(int argc, char **argv, const std::function<void()> &prepare) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    prepare();
    runSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

QSqlDatabase ownCopyOfYear(const QString &name, const std::function<void(const QSqlDatabase &)> &prepare) {
    const QString connection = u"bench_year_"_s + name;
    if (QSqlDatabase::contains(connection)) return QSqlDatabase::database(connection);
    const QDir folder(QStringLiteral(VARTASH_BENCH_DATA_DIR));
    const QString own = folder.filePath(u"year_1m_%1.sqlite"_s.arg(name));
    const bool exists = QFileInfo::exists(own);
    if (!exists) {
        const QSqlDatabase shared = openGeneratedYear(folder.path()); // generated on first use
        if (!QFile::copy(shared.databaseName(), own)) qFatal("cannot copy the year to %s", qPrintable(own));
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
    db.setDatabaseName(own);
    if (!db.open()) qFatal("cannot open %s", qPrintable(own));
    if (!exists && prepare) prepare(db);
    // A copy made before an index was declared gets it, as the program's start would add it.
    if (const db::SchemaResult indexes = db::ensureIndexes(db, db::DatabaseRole::PerYear); !indexes.ok())
        qFatal("cannot index %s: %s", qPrintable(own), qPrintable(indexes.error));
    return db;
}

} // namespace vartash::bench
