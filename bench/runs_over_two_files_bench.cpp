// The six runs that write the per-year file and the contracts file together, over the generated year at 20,000 and
// 1,000,000 lines with a contract for every fiftieth line, in either journal (a rollback journal, as on every shared
// folder, and write-ahead logging): the time of one run and the peak memory of the process that ran it, and how long
// a reader on another connection (another workstation) waited for one small read of either file while the run
// worked. Each round runs in a process of its own on fresh copies of both files, so that no run inherits another's
// pages or memory; the program's own connections open them (busy timeout, name function).
//
// Beside them, what a record kept at the start costs the start: the look at a folder as a connection of the start
// opens its first file, with a record of a write cut between its commits whose later file (20,000 or 1,000,000 rows
// added) another connection holds through the start, so that the record cannot be finished and is kept; against the
// same folder, its file held alike, with no record.
//
// The generated files go into the benchmarks' build folder, or into $VARTASH_RUNS_BENCH_DIR when set, so that two
// builds measure the very same files; the work copies always go into the build folder.
#include "contracts/review/tender_report_rules.h"
#include "credits/moves/relabel_rules.h"
#include "credits/title_refresh/title_refresh.h"
#include "db/connections.h"
#include "db/record_cursor.h"
#include "db/run_journal.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "expenses/browser/bulk_plan_change.h"
#include "expenses/entry/expense_entry_save.h"
#include "year_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <tuple>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

QString dataFolder() {
    const QByteArray own = qgetenv("VARTASH_RUNS_BENCH_DIR");
    return own.isEmpty() ? QStringLiteral(VARTASH_BENCH_DATA_DIR) : QString::fromLocal8Bit(own);
}

void run(QSqlQuery &q, const QString &sql) {
    if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// The generated year of `lines` lines with its definitions, and a contracts file beside it: one contract for every
// fiftieth line, each of a project's contract numbers the lines carry. Made once.
QPair<QString, QString> generatedFiles(int lines) {
    const QDir folder(dataFolder());
    const QString year = folder.filePath(u"runs_year_%1.sqlite"_s.arg(lines));
    const QString contracts = folder.filePath(u"runs_contracts_%1.sqlite"_s.arg(lines));
    if (QFile::exists(year) && QFile::exists(contracts)) return {year, contracts};
    {
        QSqlDatabase generated = bench::openGeneratedYear(folder.path(), lines);
        generated.close();
    }
    const QString source =
        folder.filePath(lines == bench::YearShape{}.lines ? u"year_1m.sqlite"_s : u"year_%1.sqlite"_s.arg(lines));
    QFile::remove(year);
    QFile::remove(contracts);
    if (!QFile::copy(source, year)) qFatal("cannot copy the year");
    {
        QSqlDatabase y = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"runs_generate_year"_s);
        y.setDatabaseName(year);
        QSqlDatabase c = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"runs_generate_contracts"_s);
        c.setDatabaseName(contracts);
        if (!y.open() || !c.open()) qFatal("cannot open the generated files");
        QSqlQuery q(y);
        run(q, u"BEGIN"_s);
        run(q, u"INSERT INTO Tarh (tarh, Nam) SELECT DISTINCT barname, 'طرح ' || barname FROM sabt_takhsis"_s);
        run(q, u"INSERT INTO list_proje (cod_proje, onvan_proje, shahrstan) "
               "SELECT proje, 'پروژه ' || proje, MIN(shahrstan) FROM atbar_ablagi GROUP BY proje"_s);
        run(q, u"COMMIT"_s);
        if (!db::ensureSchema(c, db::DatabaseRole::Contracts).ok()) qFatal("contracts schema");
        // The lines' contracts, with their project, plan and source.
        run(q, u"SELECT gharardad, MIN(proje), MIN(barname), MIN(manb) FROM zir_form_sabt_hazina "
               "WHERE gharardad IS NOT NULL GROUP BY gharardad"_s);
        QList<QVariantList> found;
        while (q.next()) found << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
        QSqlQuery w(c);
        run(w, u"BEGIN"_s);
        w.prepare(u"INSERT INTO gharardadha (garardad, proje, barname, manb, onvan_sharkat, chek) "
                  "VALUES (?, ?, ?, ?, ?, 1)"_s);
        for (int i = 0; i < qMax(1, lines / 50); ++i) {
            const QVariantList &row = found.at(i % found.size());
            for (const QVariant &value : row) w.addBindValue(value);
            w.addBindValue(u"شركت "_s + QString::number(i));
            if (!w.exec()) qFatal("contract: %s", qPrintable(w.lastError().text()));
        }
        run(w, u"COMMIT"_s);
    }
    QSqlDatabase::removeDatabase(u"runs_generate_year"_s);
    QSqlDatabase::removeDatabase(u"runs_generate_contracts"_s);
    return {year, contracts};
}

enum Run { TenderReport, ProjectSourceMove, PlanSourceMove, ProjectTitles, BulkPlanMove, ExpenseLineSaved };

// One value read from the year.
QString first(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &b : binds) q.addBindValue(b);
    if (!q.exec() || !q.next()) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.value(0).toString();
}

// The run, on the program's own connections; its refusal, empty when it wrote.
QString runOnce(Run which, const QSqlDatabase &year, const QSqlDatabase &contracts) {
    // The busiest contract's project, plan and source: each run writes where most rows are.
    const QString contract = first(contracts, u"SELECT garardad FROM gharardadha GROUP BY garardad "
                                              "ORDER BY COUNT(*) DESC, garardad LIMIT 1"_s);
    const QString project = first(contracts, u"SELECT proje FROM gharardadha WHERE garardad = ? LIMIT 1"_s, {contract});
    const QString plan = first(year, u"SELECT barname FROM atbar_ablagi WHERE proje = ? LIMIT 1"_s, {project});
    const QString source =
        first(year, u"SELECT cod_manb FROM atbar_ablagi WHERE proje = ? AND barname = ? LIMIT 1"_s, {project, plan});
    const auto unused = [&](const QString &sql, const QString &code) {
        return first(year, u"SELECT Cod FROM Manb WHERE CAST(Cod AS TEXT) NOT IN (%1) ORDER BY Cod LIMIT 1"_s.arg(sql),
                     {code});
    };
    const auto outcome = [](const credits::BulkOutcome &done) { return done.ok() ? QString() : done.message; };
    switch (which) {
    case TenderReport:
        return contracts::runTenderReport(contracts, year, project).error;
    case ProjectSourceMove:
        return outcome(credits::moveProjectSource(
            year, contracts,
            {project, source, unused(u"SELECT cod_manb FROM atbar_ablagi WHERE proje = ?"_s, project), QString(),
             u"96/12/29"_s}));
    case PlanSourceMove: {
        credits::PlanRenumber request;
        request.operation = credits::Renumbering::MoveSource;
        request.plan = plan;
        request.fromSource = source;
        request.toSource = unused(u"SELECT cod_manb FROM atbar_ablagi WHERE barname = ?"_s, plan);
        request.lastDate = u"96/12/29"_s;
        return outcome(credits::renumberPlan(year, contracts, request));
    }
    case ProjectTitles: {
        // Every title differs from what the rows hold, so that every copy is written.
        QSqlQuery(year).exec(u"UPDATE list_proje SET onvan_proje = onvan_proje || '.'"_s);
        return outcome(credits::TitleRefresh(year, contracts).projects({}));
    }
    case BulkPlanMove: {
        const QString linePlan =
            first(year, u"SELECT barname FROM zir_form_sabt_hazina WHERE gharardad = ? LIMIT 1"_s, {contract});
        const QString other = first(year, u"SELECT tarh FROM Tarh WHERE tarh <> ? ORDER BY tarh LIMIT 1"_s, {linePlan});
        const expenses::BulkPlanChangeResult r = expenses::runBulkPlanChange(
            year, contracts, {linePlan, contract, u"96/01/01"_s, u"96/12/29"_s, other, std::nullopt, std::nullopt});
        return r.refusal != expenses::BulkPlanChangeResult::Refusal::None ? u"refused as typed"_s : r.error;
    }
    case ExpenseLineSaved: {
        db::RecordCursor line(year, u"zir_form_sabt_hazina"_s);
        line.setFilter(db::Condition::equals(u"ID"_s, 0)); // a new line: none of the year's is read
        if (!line.open() || !line.append()) return line.lastError();
        for (const auto &[column, value] : QList<QPair<QString, QVariant>>{
                 {"riz_fasl", "10100"}, {"tarikh", "96/02/01"}, {"cod", 11.0}, {"mablag", 1000}})
            line.setValue(column, value);
        expenses::EntrySaveInput input;
        input.placement = {project, u"پروژه"_s, source, u"منبع"_s, contract, u"شركت"_s, u"پيمانكار"_s};
        return expenses::ExpenseEntrySave::save(line, input, contracts).message;
    }
    }
    return u"no such run"_s;
}

// The child's side: opens the copies as the program does, runs once beside a reader of another connection, and
// prints the run's milliseconds, the peak memory in kilobytes, the reader's longest wait in milliseconds and the
// number of reads it made.
int childRun(Run which, const QString &year, const QString &contracts) {
    QString error;
    for (const auto &[name, file, role] : {std::tuple{u"run_year"_s, year, db::DatabaseRole::PerYear},
                                           std::tuple{u"run_contracts"_s, contracts, db::DatabaseRole::Contracts}}) {
        db::ConnectionTarget target;
        target.role = role;
        target.sqliteFile = file;
        if (!db::openConnection(name, target, &error)) qFatal("open: %s", qPrintable(error));
    }
    const QSqlDatabase y = QSqlDatabase::database(u"run_year"_s), c = QSqlDatabase::database(u"run_contracts"_s);
    std::atomic<bool> done{false};
    std::atomic<qint64> longest{0}, reads{0};
    std::thread reader([&] {
        for (const QString &file : {year, contracts}) {
            QSqlDatabase r = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"reader_"_s + QFileInfo(file).baseName());
            r.setDatabaseName(file);
            r.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=600000"_s);
            if (!r.open()) qFatal("reader");
        }
        const QSqlDatabase ry = QSqlDatabase::database(u"reader_"_s + QFileInfo(year).baseName()),
                           rc = QSqlDatabase::database(u"reader_"_s + QFileInfo(contracts).baseName());
        for (int i = 0; !done; ++i) {
            QElapsedTimer clock;
            clock.start();
            QSqlQuery q(i % 2 ? rc : ry);
            if (!q.exec(i % 2 ? u"SELECT COUNT(*) FROM gharardadha WHERE ID < 10"_s : u"SELECT COUNT(*) FROM Manb"_s) ||
                !q.next())
                qWarning("reader: %s", qPrintable(q.lastError().text()));
            q.finish();
            longest = std::max<qint64>(longest, clock.elapsed());
            ++reads;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QElapsedTimer clock;
    clock.start();
    const QString refused = runOnce(which, y, c);
    const double ms = clock.nsecsElapsed() / 1e6;
    done = true;
    reader.join();
    if (!refused.isEmpty()) qFatal("the run was refused: %s", qPrintable(refused));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    printf("%.1f %ld %lld %lld\n", ms, usage.ru_maxrss, static_cast<long long>(longest.load()),
           static_cast<long long>(reads.load()));
    return 0;
}

void BM_Run(benchmark::State &state, Run which, int lines, const char *journal) {
    const auto [year, contracts] = generatedFiles(lines);
    // The work copies stay in this build's own folder, so that two builds may measure at once. They are named as an
    // installation names its files, so that the run takes and commits them in an installation's order (the per-year
    // file first).
    const QDir folder(QStringLiteral(VARTASH_BENCH_DATA_DIR));
    const QString workYear = folder.filePath(u"etebarat_work.sqlite"_s),
                  workContracts = folder.filePath(u"gharardadha_work.sqlite"_s);
    double peak = 0, longest = 0, reads = 0;
    for (auto _ : state) {
        for (const QString &file : {workYear, workContracts})
            for (const char *suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(file + QLatin1String(suffix));
        if (!QFile::copy(year, workYear) || !QFile::copy(contracts, workContracts)) qFatal("cannot copy");
        for (const QString &file : {workYear, workContracts}) {
            {
                QSqlDatabase d = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"runs_mode"_s);
                d.setDatabaseName(file);
                QSqlQuery q(d.open() ? d : QSqlDatabase());
                run(q, u"PRAGMA journal_mode = "_s + QLatin1String(journal));
            }
            QSqlDatabase::removeDatabase(u"runs_mode"_s);
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--run-child"_s, QString::number(int(which)), workYear, workContracts});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
        if (figures.size() != 4) {
            state.SkipWithError("the child printed no figures");
            break;
        }
        state.SetIterationTime(figures[0].toDouble() / 1000.0);
        peak = std::max(peak, figures[1].toDouble() / 1024.0);
        longest = std::max(longest, figures[2].toDouble());
        reads += figures[3].toDouble();
    }
    state.counters["peak_MB"] = peak;
    state.counters["reader_wait_ms"] = longest;
    state.counters["reads"] = reads / std::max<double>(1, double(state.iterations()));
}

// A folder of two files in write-ahead logging as a write cut between its commits leaves it: the first file holds
// the write (a row changed), the later one not (`rows` rows added), and the record of the write beside the first. Made
// once.
QString keptRecordFolder(int rows) {
    const QDir folder(QDir(dataFolder()).filePath(u"kept_record_%1"_s.arg(rows)));
    if (folder.exists(u"a.sqlite-run"_s)) return folder.path();
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    {
        QSqlDatabase one = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"kept_one"_s),
                     two = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"kept_two"_s);
        one.setDatabaseName(folder.filePath(u"a.sqlite"_s));
        two.setDatabaseName(folder.filePath(u"b.sqlite"_s));
        if (!one.open() || !two.open()) qFatal("cannot make the kept record's files");
        for (const QSqlDatabase &d : {one, two}) {
            QSqlQuery q(d);
            run(q, u"PRAGMA journal_mode = wal"_s);
            run(q, u"CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"_s);
            run(q, u"INSERT INTO t (id, v) VALUES (1, 'first')"_s);
            run(q, u"BEGIN IMMEDIATE"_s);
        }
        {
            const db::RunRecorder first(one, db::RunRecorder::Commits::First), later(two);
            QSqlQuery change(one);
            run(change, u"UPDATE t SET v = 'second' WHERE id = 1"_s);
            QSqlQuery add(two);
            add.prepare(u"INSERT INTO t (v) VALUES (?)"_s);
            for (int i = 0; i < rows; ++i) {
                add.addBindValue(u"سطر هزينه شماره %1 از سال"_s.arg(i));
                if (!add.exec()) qFatal("row: %s", qPrintable(add.lastError().text()));
            }
            QString journal, error;
            if (!db::writeRunJournal({&first, &later}, &journal, &error)) qFatal("record: %s", qPrintable(error));
        }
        QSqlQuery(one).exec(u"COMMIT"_s);
        QSqlQuery(two).exec(u"ROLLBACK"_s);
        one.close();
        two.close();
    }
    QSqlDatabase::removeDatabase(u"kept_one"_s);
    QSqlDatabase::removeDatabase(u"kept_two"_s);
    return folder.path();
}

// The child's side of a start: opens the first file as the program does and prints the milliseconds of the open
// (the look at its folder included), the peak memory in kilobytes and how many records the look told of.
int childStart(const QString &file) {
    db::ConnectionTarget target;
    target.sqliteFile = file;
    QString error;
    QElapsedTimer clock;
    clock.start();
    if (!db::openConnection(u"start"_s, target, &error)) qFatal("open: %s", qPrintable(error));
    const double ms = clock.nsecsElapsed() / 1e6;
    const qsizetype told = db::takeCutRunNotices().size();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    printf("%.2f %ld %lld\n", ms, usage.ru_maxrss, static_cast<long long>(told));
    return 0;
}

void BM_StartWithKeptRecord(benchmark::State &state, int rows, bool withRecord) {
    const QDir source(keptRecordFolder(rows));
    const QDir work(QDir(QStringLiteral(VARTASH_BENCH_DATA_DIR)).filePath(u"kept_record_work"_s));
    const QString record = work.filePath(u"a.sqlite-run"_s);
    double peak = 0;
    for (auto _ : state) {
        QDir(work.path()).removeRecursively();
        QDir().mkpath(work.path());
        QStringList names = {u"a.sqlite"_s, u"b.sqlite"_s};
        if (withRecord) names << u"a.sqlite-run"_s;
        for (const QString &name : std::as_const(names)) {
            if (!QFile::copy(source.filePath(name), work.filePath(name))) qFatal("cannot copy");
            ::chmod(QFile::encodeName(work.filePath(name)).constData(), 0600);
        }
        // Another workstation's write holds the later file through the start.
        double ms = 0, told = 0;
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"kept_holder"_s);
            holder.setDatabaseName(work.filePath(u"b.sqlite"_s));
            QSqlQuery q(holder.open() ? holder : QSqlDatabase());
            run(q, u"BEGIN IMMEDIATE"_s);
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {u"--start-child"_s, work.filePath(u"a.sqlite"_s)});
            const bool ran = child.waitForFinished(-1) && child.exitCode() == 0;
            run(q, u"ROLLBACK"_s);
            q.finish();
            holder.close();
            const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
            if (ran && figures.size() == 3) {
                ms = figures[0].toDouble();
                peak = std::max(peak, figures[1].toDouble() / 1024.0);
                told = figures[2].toDouble();
            }
        }
        QSqlDatabase::removeDatabase(u"kept_holder"_s);
        if (ms <= 0) {
            state.SkipWithError("the start's child failed");
            break;
        }
        if (withRecord != (told == 1 && QFile::exists(record))) {
            state.SkipWithError("the record was not kept and told as its file is held");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["peak_MB"] = peak;
}

void registerStarts() {
    for (const int rows : {20000, 1000000})
        for (const bool withRecord : {true, false})
            benchmark::RegisterBenchmark(
                ("BM_StartWithKeptRecord/" + std::to_string(rows) + (withRecord ? "/record" : "/none")).c_str(),
                [rows, withRecord](benchmark::State &state) { BM_StartWithKeptRecord(state, rows, withRecord); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(5);
}

void registerRuns() {
    const std::pair<Run, const char *> runs[] = {
        {TenderReport, "TenderReport"},        {ProjectSourceMove, "ProjectSourceMove"},
        {PlanSourceMove, "PlanSourceMove"},    {ProjectTitles, "ProjectTitleRefresh"},
        {BulkPlanMove, "ContractLinesToPlan"}, {ExpenseLineSaved, "ExpenseLineSaved"}};
    for (const int lines : {20000, 1000000})
        for (const char *journal : {"delete", "wal"})
            for (const auto &[which, name] : runs)
                benchmark::RegisterBenchmark(
                    (std::string("BM_") + name + "/" + std::to_string(lines) + "/" + journal).c_str(),
                    [which, lines, journal](benchmark::State &state) { BM_Run(state, which, lines, journal); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(lines > 100000 ? 1 : 3);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--run-child") == 0)
        return childRun(Run(QByteArray(argv[2]).toInt()), QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4]));
    if (argc == 3 && qstrcmp(argv[1], "--start-child") == 0) return childStart(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    registerRuns();
    registerStarts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
