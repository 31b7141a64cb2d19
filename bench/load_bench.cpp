// Several workstations on one year file: writer processes save expense lines with a split line through the entry's
// own save path (record cursor, copies, one transaction) while reader processes run whole-year absorption reports.
// Prints the saves tried, saved and failed by kind, the rows found afterwards and the save latency, and checks that
// every save reported as saved is in the file, whole (its line and its split line). A writer that dies (it could not
// open the file or find its placement) is counted as lost, and so are the saves it never tried; the run then fails,
// since its figures describe fewer workstations than asked for.
//
//   load_bench [--writers 6] [--saves 1200] [--readers 2] [--before | --rollback]
//
// --before measures the earlier behaviour: deferred transactions without retries, and the rollback journal.
// --rollback runs today's saves (immediate transactions with retries) on the rollback journal, the mode a data folder
// on a network share keeps.
// Exits non-zero when a save reported as done is missing or whole, when a line was saved without its placement, or
// when a writer was lost.
#include "absorption/absorption.h"
#include "bench_support.h"
#include "db/connections.h"
#include "db/record_cursor.h"
#include "db/transaction.h"
#include "expenses/entry/expense_entry_save.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

const QString kLines = u"zir_form_sabt_hazina"_s;

// A writer or reader that cannot do its part says why on standard error and exits with its own code, which the
// run counts as a lost process.
constexpr int kOpenFailed = 3;
constexpr int kPlacementFailed = 4;

enum class Mode { After, Before, Rollback };

Mode modeOf(const QStringList &args) {
    if (args.contains(u"--before"_s)) return Mode::Before;
    if (args.contains(u"--rollback"_s)) return Mode::Rollback;
    return Mode::After;
}

std::optional<QSqlDatabase> openAs(const QString &name, const QString &file) {
    db::ConnectionTarget target;
    target.engine = db::Engine::Sqlite;
    target.sqliteFile = file;
    QString error;
    if (!db::openConnection(name, target, &error)) {
        fprintf(stderr, "%s: open failed: %s\n", qPrintable(name), qPrintable(error));
        return std::nullopt;
    }
    return QSqlDatabase::database(name, false);
}

void measureBefore(bool before) {
    if (before) db::setWriteRetryPolicy({1, 0, false});
}

QString failureKind(const QString &message) {
    if (message == db::databaseBusyText()) return u"busy (after retries)"_s;
    if (message == db::lockTimeoutText()) return u"lock timeout"_s;
    if (message == db::deadlockText()) return u"deadlock"_s;
    return u"other: "_s + message.left(60).replace(u'\n', u' ');
}

int runWriter(const QString &file, int writer, int saves) {
    const std::optional<QSqlDatabase> opened = openAs(u"writer"_s, file);
    if (!opened) return kOpenFailed;
    QSqlDatabase db = *opened;
    QSqlQuery q(db);
    // The placement the writer saves under: without it every line would be saved with no project.
    q.prepare(u"SELECT proje, manb FROM zir_form_sabt_hazina WHERE ID = ?"_s);
    q.addBindValue(1000 + writer * 7919);
    if (!q.exec() || !q.next() || q.value(0).toString().isEmpty()) {
        fprintf(stderr, "writer %d: no placement: %s\n", writer, qPrintable(q.lastError().text()));
        return kPlacementFailed;
    }
    expenses::EntrySaveInput input;
    input.placement.project = q.value(0).toString();
    input.placement.source = q.value(1).toString();
    input.splits = {{{u"12"_s, u"split"_s, u"200000"_s, u"cheque"_s}, {}, {}}};
    input.stamp = AuditStamp{u"load"_s, u"05/03/15"_s, QTime(10, 0)};
    q.finish();

    // The entry window's lines of one project and source.
    db::RecordCursor lines(db, kLines);
    lines.setFilter(db::Condition::equals(u"proje"_s, input.placement.project) &&
                    db::Condition::equals(u"manb"_s, input.placement.source));
    if (!lines.open()) qFatal("%s", qPrintable(lines.lastError()));
    QTextStream out(stdout);
    for (int i = 0; i < saves; ++i) {
        const QString tag = u"L%1-%2"_s.arg(writer).arg(i);
        QElapsedTimer clock;
        clock.start();
        QString failure;
        if (!lines.append()) {
            failure = lines.lastError().isEmpty() ? u"append refused"_s : lines.lastError();
        } else {
            for (const auto &[column, value] : QList<QPair<QString, QVariant>>{{u"riz_fasl"_s, u"10100"_s},
                                                                               {u"tarikh"_s, u"05/03/15"_s},
                                                                               {u"cod"_s, 11.0},
                                                                               {u"mablag"_s, 1000000},
                                                                               {u"havala"_s, tag},
                                                                               {u"sharh"_s, u"load"_s}})
                lines.setValue(column, value);
            const expenses::EntrySaveResult saved = expenses::ExpenseEntrySave::save(lines, input);
            if (!saved.saved) failure = saved.message;
        }
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (failure.isEmpty()) {
            out << "S " << ms << ' ' << tag << '\n';
        } else {
            out << "F " << ms << ' ' << failureKind(failure) << '\n';
            lines.cancel();
        }
        out.flush();
    }
    return 0;
}

int runReader(const QString &file, const QString &stopFile) {
    const std::optional<QSqlDatabase> opened = openAs(u"reader"_s, file);
    if (!opened) return kOpenFailed;
    QSqlDatabase db = *opened;
    QTextStream out(stdout);
    while (!QFile::exists(stopFile)) {
        QElapsedTimer clock;
        clock.start();
        absorption::AbsorptionRequest whole;
        whole.keyColumns = {u"barname"_s, u"proje"_s, u"manb"_s};
        whole.measures = {absorption::Measure::paid()};
        const absorption::AbsorptionResult r = absorption::computeAbsorption(db, whole);
        out << (r.ok() ? "R " : "E ") << double(clock.nsecsElapsed()) / 1e6 << ' ' << r.byKey().size() << ' '
            << r.error().left(80).replace(u'\n', u' ') << '\n';
        out.flush();
    }
    return 0;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const Mode runMode = modeOf(args);
    const bool before = runMode == Mode::Before;
    measureBefore(before);
    auto option = [&](const QString &name, int fallback) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
    };
    if (args.size() > 4 && args[1] == u"--writer"_s) return runWriter(args[2], args[3].toInt(), args[4].toInt());
    if (args.size() > 3 && args[1] == u"--reader"_s) return runReader(args[2], args[3]);

    const int writers = option(u"--writers"_s, 6), saves = option(u"--saves"_s, 1200),
              readers = option(u"--readers"_s, 2);
    QString file;
    qint64 lastGenerated = 0;
    {
        QSqlDatabase year = bench::ownCopyOfYear(u"load"_s, {});
        file = year.databaseName();
        QSqlQuery q(year);
        q.exec(u"SELECT MAX(ID) FROM zir_form_sabt_hazina WHERE COALESCE(user_sabt, '') <> 'load'"_s);
        q.next();
        lastGenerated = q.value(0).toLongLong();
        q.exec(u"DELETE FROM zir_form_sabt_hazina WHERE ID > %1"_s.arg(lastGenerated));
        QString error;
        if (!db::ensureJournalMode(
                year, runMode == Mode::After ? db::JournalMode::WriteAheadLog : db::JournalMode::RollbackJournal,
                &error))
            qFatal("journal: %s", qPrintable(error));
        year.close();
    }
    QSqlDatabase::removeDatabase(u"bench_year_load"_s);
    const QString stopFile = file + u".stop"_s;
    QFile::remove(stopFile);

    const QString self = app.applicationFilePath();
    const QStringList mode = runMode == Mode::Before     ? QStringList{u"--before"_s}
                             : runMode == Mode::Rollback ? QStringList{u"--rollback"_s}
                                                         : QStringList{};
    QList<QProcess *> readerProcs, writerProcs;
    for (int r = 0; r < readers; ++r) {
        auto *p = new QProcess(&app);
        p->start(self, QStringList{u"--reader"_s, file, stopFile} + mode);
        readerProcs << p;
    }
    QThread::msleep(500); // the readers are into their first report
    QElapsedTimer wall;
    wall.start();
    for (int w = 0; w < writers; ++w) {
        auto *p = new QProcess(&app);
        p->start(self, QStringList{u"--writer"_s, file, QString::number(w), QString::number(saves)} + mode);
        writerProcs << p;
    }
    // Latency counts the saves that were made; a failed attempt's wait is reported apart.
    std::vector<double> latency, failedWait;
    std::map<QString, int> failed;
    QStringList savedTags;
    int lostWriters = 0;
    for (QProcess *p : writerProcs) {
        p->waitForFinished(-1);
        const QStringList outLines = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : outLines) {
            const QString kind = line.section(u' ', 0, 0);
            const double ms = line.section(u' ', 1, 1).toDouble();
            if (kind == u"S"_s) {
                latency.push_back(ms);
                savedTags << line.section(u' ', 2);
            } else {
                failedWait.push_back(ms);
                ++failed[line.section(u' ', 2)];
            }
        }
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) ++lostWriters;
        const QByteArray err = p->readAllStandardError();
        if (!err.isEmpty()) fprintf(stderr, "%s", err.constData());
    }
    const double seconds = double(wall.elapsed()) / 1000.0;
    QFile(stopFile).open(QIODevice::WriteOnly);
    int reports = 0, reportErrors = 0, lostReaders = 0;
    std::vector<double> reportMs;
    for (QProcess *p : readerProcs) {
        p->waitForFinished(-1);
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) ++lostReaders;
        for (const QString &line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            (line.startsWith(u'R') ? reports : reportErrors) += 1;
            reportMs.push_back(line.section(u' ', 1, 1).toDouble());
        }
    }
    QFile::remove(stopFile);

    // Every save reported as saved is there, whole: its line and its split line, each with its placement.
    std::optional<QSqlDatabase> opened = openAs(u"check"_s, file);
    if (!opened) return kOpenFailed;
    QSqlDatabase check = *opened;
    opened.reset();
    QSqlQuery q(check);
    q.setForwardOnly(true);
    q.prepare(u"SELECT havala, COUNT(*), SUM(CASE WHEN COALESCE(proje, '') = '' THEN 1 ELSE 0 END) "
              "FROM zir_form_sabt_hazina WHERE ID > ? GROUP BY havala"_s);
    q.addBindValue(lastGenerated);
    if (!q.exec()) qFatal("check: %s", qPrintable(q.lastError().text()));
    QHash<QString, int> found;
    int rowsFound = 0, withoutPlacement = 0;
    while (q.next()) {
        found.insert(q.value(0).toString(), q.value(1).toInt());
        rowsFound += q.value(1).toInt();
        withoutPlacement += q.value(2).toInt();
    }
    int missing = 0;
    for (const QString &tag : std::as_const(savedTags))
        if (found.value(tag) != 2) ++missing;
    const int unreported = int(found.size()) - int(savedTags.size()) + missing;

    const int tried = int(latency.size() + failedWait.size());
    const int expected = writers * saves;
    const char *modeText = runMode == Mode::Before     ? "before (deferred, rollback journal, no retry)"
                           : runMode == Mode::Rollback ? "rollback journal (immediate, retries)"
                                                       : "after (immediate, write-ahead log, retries)";
    printf("mode                     %s\n", modeText);
    printf("writers x saves, readers %d x %d, %d\n", writers, saves, readers);
    printf("writers lost             %d of %d\n", lostWriters, writers);
    printf("readers lost             %d of %d\n", lostReaders, readers);
    printf("saves tried              %d (expected %d)\n", tried, expected);
    printf("saves succeeded          %lld\n", qlonglong(savedTags.size()));
    printf("saves failed             %lld\n", qlonglong(failedWait.size()));
    for (const auto &[kind, n] : failed) printf("failed: %-40s %d\n", qPrintable(kind), n);
    printf("rows found               %d (expected %lld)\n", rowsFound, qlonglong(savedTags.size()) * 2);
    printf("saved but missing        %d\n", missing);
    printf("written but not reported %d\n", unreported);
    printf("rows without placement   %d\n", withoutPlacement);
    printf("save latency p50 / p99   %.1f ms / %.1f ms (max %.1f ms), saves made only\n", percentile(latency, 0.5),
           percentile(latency, 0.99), percentile(latency, 1.0));
    if (!failedWait.empty())
        printf("failed after p50 / max   %.1f ms / %.1f ms\n", percentile(failedWait, 0.5),
               percentile(failedWait, 1.0));
    printf("reports run (errors)     %d (%d), p50 %.0f ms\n", reports, reportErrors, percentile(reportMs, 0.5));
    printf("wall time                %.1f s\n", seconds);
    q.finish();
    check.close();
    q = QSqlQuery();
    check = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"check"_s);
    const bool whole = missing == 0 && withoutPlacement == 0 && lostWriters == 0 && tried == expected;
    if (!whole) fprintf(stderr, "load_bench: the run lost saves or writers (see above)\n");
    return whole ? 0 : 1;
}
