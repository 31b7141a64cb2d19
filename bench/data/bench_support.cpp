#include "bench_support.h"

#include "db/dialect.h"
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
#include <map>

using namespace Qt::StringLiterals;

namespace vartash::bench {

bool insertRows(const QSqlDatabase &db, db::DatabaseRole role, const QString &table, const QStringList &columns,
                int count, const std::function<QVariantList(int)> &row, QString *error) {
    const db::SchemaResult schema = db::ensureSchema(db, role);
    if (!schema.ok()) {
        *error = schema.error;
        return false;
    }
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    QStringList quoted, marks;
    for (const QString &column : columns) {
        quoted << db::quoteIdentifier(db, column);
        marks << u"?"_s;
    }
    QSqlQuery q(db);
    if (!q.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(db::quoteIdentifier(db, table), quoted.join(u", "_s),
                                                            marks.join(u", "_s)))) {
        *error = q.lastError().text();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const QVariantList values = row(i);
        Q_ASSERT(values.size() == columns.size());
        for (const QVariant &value : values) q.addBindValue(value);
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

std::map<std::string, std::string> &barePairs() {
    static std::map<std::string, std::string> pairs;
    return pairs;
}

// The name a benchmark was registered under, without "/iterations:3" and its arguments.
std::string baseName(const benchmark::BenchmarkReporter::Run &run) {
    const std::string name = run.benchmark_name();
    return name.substr(0, name.find('/'));
}

class BareRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        std::vector<Run> shown = runs;
        for (Run &run : shown) {
            if (run.error_occurred || run.iterations == 0) continue;
            const std::string name = baseName(run);
            const double seconds = run.real_accumulated_time / double(run.iterations);
            m_realTimes[name] = seconds;
            const auto pair = barePairs().find(name);
            if (pair == barePairs().end()) continue;
            const auto bare = m_realTimes.find(pair->second);
            if (bare != m_realTimes.end() && bare->second > 0)
                run.counters["x_bare"] = benchmark::Counter(seconds / bare->second);
        }
        ConsoleReporter::ReportRuns(shown);
    }

private:
    std::map<std::string, double> m_realTimes;
};

} // namespace

void compareWithBare(const std::string &report, const std::string &bare) {
    barePairs()[report] = bare;
}

benchmark::BenchmarkReporter *bareRatioReporter() {
    static BareRatioReporter reporter;
    return &reporter;
}

int runBenchmarks(int argc, char **argv, const std::function<void()> &prepare) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    prepare();
    benchmark::RunSpecifiedBenchmarks(bareRatioReporter());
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
