// The credit subsystem over the generated year (1,000,000 lines, 5,000 projects) with 20,000 contracts: the paid
// column's figures of the row on screen and the plan-and-source paid sum, each beside bare SQL over the same lines
// with the same sums; the agreement window's first paint, in this process and as the first open of a new process;
// a row move of the agreement window, the roll-up,
// each title refresh, a plan renumbering and the sort key of 50,000 plan rows. The year is copied first, since the
// refreshes and renumberings write into it.
#include "credits/credit_rollup.h"
#include "credits/project_agreement/paid_column.h"
#include "credits/project_agreement/project_agreement_window.h"
#include "credits/moves/relabel_rules.h"
#include "credits/title_refresh/title_refresh.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "bench_support.h"
#include "year_generator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

void run(QSqlQuery &q, const QString &sql) {
    if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// The definitions the refreshes read, made from the codes the year's rows carry, and the contracts.
void addDefinitionsAndContracts(const QSqlDatabase &year, const QSqlDatabase &contracts) {
    db::Transaction transaction(year);
    QSqlQuery q(year);
    run(q, u"INSERT INTO Tarh (tarh, Nam) SELECT DISTINCT barname, 'طرح ' || barname FROM sabt_takhsis"_s);
    run(q, u"INSERT INTO list_proje (cod_proje, onvan_proje, shahrstan) "
           "SELECT proje, 'پروژه ' || proje, MIN(shahrstan) FROM atbar_ablagi GROUP BY proje"_s);
    for (int c = 1; c <= 14; ++c) run(q, u"INSERT INTO shahr (Cod, Shahr) VALUES (%1, 'شهرستان %1')"_s.arg(c));
    if (!transaction.commit()) qFatal("definitions: %s", qPrintable(transaction.error()));

    QStringList projects;
    run(q, u"SELECT cod_proje FROM list_proje"_s);
    while (q.next()) projects << q.value(0).toString();
    const db::SchemaResult schema = db::ensureSchema(contracts, db::DatabaseRole::Contracts);
    if (!schema.ok()) qFatal("contracts: %s", qPrintable(schema.error));
    db::Transaction contractsTransaction(contracts);
    QSqlQuery c(contracts);
    c.prepare(u"INSERT INTO gharardadha (proje, barname, manb, garardad, onvan_sharkat, shahrestan) "
              "VALUES (?, ?, ?, ?, ?, ?)"_s);
    for (int i = 0; i < 20000; ++i) {
        c.addBindValue(projects.at(i % projects.size()));
        c.addBindValue(u"30000"_s);
        c.addBindValue(u"1"_s);
        c.addBindValue(u"G-"_s + QString::number(i % 19000)); // a thousand numbers twice
        c.addBindValue(i % 11 ? u"شرکت "_s + QString::number(i) : QString());
        c.addBindValue(QString::number(1 + i % 16)); // 15 and 16 are no county
        if (!c.exec()) qFatal("contract: %s", qPrintable(c.lastError().text()));
    }
    if (!contractsTransaction.commit()) qFatal("contracts: %s", qPrintable(contractsTransaction.error()));
}

struct Databases {
    QSqlDatabase year;
    QSqlDatabase contracts;
};

// The work copies under their own connections; `made` tells whether they are there already (a child process
// measuring a first open uses the parent's).
Databases openWorkCopies(bool made) {
    const QDir folder(QStringLiteral(VARTASH_BENCH_DATA_DIR));
    const QString work = folder.filePath(u"credits_year.sqlite"_s),
                  contractsFile = folder.filePath(u"credits_contracts.sqlite"_s);
    if (!made) {
        {
            QSqlDatabase generated = bench::openGeneratedYear(folder.path());
            generated.close();
        }
        QSqlDatabase::removeDatabase(u"bench_year"_s);
        QFile::remove(work);
        QFile::remove(contractsFile);
        if (!QFile::copy(folder.filePath(u"year_1m.sqlite"_s), work)) qFatal("cannot copy the year");
    }
    Databases out;
    out.year = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"credits_year"_s);
    out.year.setDatabaseName(work);
    out.contracts = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"credits_contracts"_s);
    out.contracts.setDatabaseName(contractsFile);
    if (!out.year.open() || !out.contracts.open()) qFatal("cannot open the work copies");
    if (!made) {
        db::ensureIndexes(out.year, db::DatabaseRole::PerYear);
        addDefinitionsAndContracts(out.year, out.contracts);
    }
    return out;
}

bool g_child = false; // this process measures one first open for its parent

Databases &databases() {
    static Databases dbs = openWorkCopies(g_child);
    return dbs;
}

// The project and source of the row the window shows first: the year's first line with a project.
QPair<QString, QString> rowOnScreen() {
    QSqlQuery first(databases().year);
    if (!first.exec(u"SELECT proje, manb FROM zir_form_sabt_hazina WHERE proje IS NOT NULL LIMIT 1"_s) || !first.next())
        qFatal("no expense line");
    return {first.value(0).toString(), first.value(1).toString()};
}

// The row's own lines grouped by chapter with the four sums of the paid-amount rule, as bare SQL.
void BM_PaidColumnBareSql(benchmark::State &state) {
    const auto [project, source] = rowOnScreen();
    const QString sql = uR"(SELECT riz_fasl,
)"_s + bench::kPaidCategorySums +
                        uR"(
FROM zir_form_sabt_hazina WHERE proje = ? AND manb = ? GROUP BY riz_fasl)"_s;
    for (auto _ : state) {
        QSqlQuery q(databases().year);
        q.setForwardOnly(true);
        q.prepare(sql);
        q.addBindValue(project);
        q.addBindValue(source);
        if (!q.exec()) state.SkipWithError(qPrintable(q.lastError().text()));
        int groups = 0;
        while (q.next()) ++groups;
        state.counters["groups"] = groups;
    }
}

// What the window computes when it opens: the paid figures of the row on screen, one project in one source.
void BM_PaidColumnFiguresAtShow(benchmark::State &state) {
    const QSqlDatabase db = databases().year;
    const auto [project, source] = rowOnScreen();
    for (auto _ : state) {
        credits::PaidColumnFigures figures;
        figures.reset(db);
        QMap<QString, qint64> paid;
        QString error;
        if (!figures.byChapter(project, source, &paid, &error)) state.SkipWithError(qPrintable(error));
    }
}

// The plan and source with most expense lines: the widest plan-and-source paid sum.
QPair<QString, QString> busiestPlanAndSource() {
    QSqlQuery q(databases().year);
    if (!q.exec(u"SELECT barname, manb, COUNT(*) AS n FROM zir_form_sabt_hazina GROUP BY barname, manb "
                "ORDER BY n DESC LIMIT 1"_s) ||
        !q.next())
        qFatal("no expense line");
    return {q.value(0).toString(), q.value(1).toString()};
}

// The plan-and-source paid sum the window reads in the background on a click on the paid head, and the same sums
// as bare SQL over the same lines.
void BM_PlanPaidSum(benchmark::State &state) {
    const auto [plan, source] = busiestPlanAndSource();
    for (auto _ : state) {
        qint64 paid = 0;
        QString error;
        if (!credits::planSourcePaid(databases().year, plan, source, &paid, &error))
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(paid);
    }
}

void BM_PlanPaidSumBareSql(benchmark::State &state) {
    const auto [plan, source] = busiestPlanAndSource();
    const QString sql = uR"(SELECT
)"_s + bench::kPaidCategorySums +
                        uR"(
FROM zir_form_sabt_hazina WHERE barname = ? AND manb = ?)"_s;
    for (auto _ : state) {
        QSqlQuery q(databases().year);
        q.setForwardOnly(true);
        q.prepare(sql);
        q.addBindValue(plan);
        q.addBindValue(source);
        if (!q.exec() || !q.next()) state.SkipWithError(qPrintable(q.lastError().text()));
        benchmark::DoNotOptimize(q.value(0).toLongLong() + q.value(3).toLongLong());
    }
}

// Watches a window for its first paint.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// The agreement window with the paid column from its making to its first paint, offscreen; the counters split the
// time into making, showing (which opens the rows and computes the row on screen) and waiting for the paint.
void BM_AgreementWindowFirstPaint(benchmark::State &state) {
    ui::WindowContext context;
    context.databaseOverride = ui::ownDatabases([] { return databases().year; });
    double making = 0, showing = 0, painting = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto window =
            std::make_unique<credits::ProjectAgreementWindow>(credits::AgreementVariant::withPaidColumn(), context);
        FirstPaint watch;
        window->installEventFilter(&watch);
        making += clock.nsecsElapsed() / 1e6;
        clock.restart();
        window->show();
        showing += clock.nsecsElapsed() / 1e6;
        clock.restart();
        while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents);
        painting += clock.nsecsElapsed() / 1e6;
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["make_ms"] = making / n;
    state.counters["show_ms"] = showing / n;
    state.counters["paint_ms"] = painting / n;
}

// The child's side of the first open: the agreement window with the paid column made, shown and painted once in
// this process, its time in milliseconds on standard output.
int firstOpenInThisProcess() {
    ui::WindowContext context;
    context.databaseOverride = ui::ownDatabases([] { return databases().year; });
    databases(); // the year is open before the window is asked for, as after signing in
    // The program's own windows are up before this one opens (the sign-in, the main window): a plain window with an
    // edit, a label and a button is shown and painted first, so that the fonts and the style are as they are then.
    QElapsedTimer clock;
    clock.start();
    {
        QWidget before;
        auto *layout = new QVBoxLayout(&before);
        layout->addWidget(new QLabel(u"نام کاربر"_s));
        layout->addWidget(new QLineEdit);
        layout->addWidget(new QPushButton(u"ورود"_s));
        FirstPaint shown;
        before.installEventFilter(&shown);
        before.show();
        while (!shown.painted) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    const double plainWindow = clock.nsecsElapsed() / 1e6;
    clock.restart();
    auto window =
        std::make_unique<credits::ProjectAgreementWindow>(credits::AgreementVariant::withPaidColumn(), context);
    FirstPaint watch;
    window->installEventFilter(&watch);
    const double made = clock.nsecsElapsed() / 1e6;
    window->show();
    const double shown = clock.nsecsElapsed() / 1e6;
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double painted = clock.nsecsElapsed() / 1e6;
    printf("%.3f %.3f %.3f %.3f\n", painted, made, shown, plainWindow);
    return 0;
}

// The agreement window's first open in a session: each round starts a process of its own, which opens the year,
// shows a plain window as the program's own windows are shown before, and then times the agreement window from its
// making to its first paint (nothing of it made or cached before). The counters give the fastest and the middle
// round, the split of the middle one and its plain window's time.
void BM_AgreementWindowFirstOpenInNewProcess(benchmark::State &state) {
    std::vector<std::array<double, 4>> rounds;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {u"--first-open-child"_s});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
        if (figures.size() != 4) {
            state.SkipWithError("the child printed no time");
            break;
        }
        rounds.push_back({figures[0].toDouble(), figures[1].toDouble(), figures[2].toDouble(), figures[3].toDouble()});
        state.SetIterationTime(rounds.back()[0] / 1000.0);
    }
    if (rounds.empty()) return;
    std::sort(rounds.begin(), rounds.end());
    const auto &middle = rounds[rounds.size() / 2];
    state.counters["min_ms"] = rounds.front()[0];
    state.counters["median_ms"] = middle[0];
    state.counters["max_ms"] = rounds.back()[0];
    state.counters["make_ms"] = middle[1];
    state.counters["show_ms"] = middle[2] - middle[1];
    state.counters["paint_ms"] = middle[0] - middle[2];
    state.counters["plain_window_ms"] = middle[3];
}

// One move to the next row of the agreement window with the paid column: plan totals and paid cells refreshed.
void BM_AgreementRowMove(benchmark::State &state) {
    ui::WindowContext context;
    context.databaseOverride = ui::ownDatabases([] { return databases().year; });
    credits::ProjectAgreementWindow window(credits::AgreementVariant::withPaidColumn(), context);
    window.show();
    for (auto _ : state) {
        if (window.recordCursor()->atLast()) window.firstRow();
        window.nextRow();
    }
}

void BM_RollUp(benchmark::State &state) {
    for (auto _ : state) {
        const credits::RollUpOutcome done = credits::CreditRollUp(databases().year).run();
        if (!done.ok()) state.SkipWithError(qPrintable(done.error));
        state.counters["plan rows"] = done.planRowsWritten;
    }
}

void refresh(benchmark::State &state,
             credits::BulkOutcome (credits::TitleRefresh::*operation)(const credits::Progress &)) {
    for (auto _ : state) {
        credits::TitleRefresh refreshing(databases().year, databases().contracts);
        const credits::BulkOutcome done = (refreshing.*operation)({});
        if (done.status == credits::BulkOutcome::Status::Failed) state.SkipWithError(qPrintable(done.message));
        state.counters["rows"] = done.changed;
    }
}
void BM_RefreshSources(benchmark::State &state) {
    refresh(state, &credits::TitleRefresh::sources);
}
void BM_RefreshPlans(benchmark::State &state) {
    refresh(state, &credits::TitleRefresh::plans);
}
void BM_RefreshProjects(benchmark::State &state) {
    refresh(state, &credits::TitleRefresh::projects);
}
void BM_RefreshContractCounties(benchmark::State &state) {
    refresh(state, &credits::TitleRefresh::contractCounties);
}
void BM_RefreshContractCompanies(benchmark::State &state) {
    refresh(state, &credits::TitleRefresh::contractCompanies);
}

// The usual case: a few definitions corrected after the copies were brought up to date once.
void correctedThenRefreshed(benchmark::State &state, const QString &correction,
                            credits::BulkOutcome (credits::TitleRefresh::*operation)(const credits::Progress &)) {
    credits::TitleRefresh refreshing(databases().year, databases().contracts);
    (refreshing.*operation)({});
    for (auto _ : state) {
        state.PauseTiming();
        QSqlQuery q(databases().year);
        run(q, correction);
        state.ResumeTiming();
        const credits::BulkOutcome done = (refreshing.*operation)({});
        if (done.status == credits::BulkOutcome::Status::Failed) state.SkipWithError(qPrintable(done.message));
        state.counters["rows"] = done.changed;
    }
}
void BM_RefreshSourcesAfterCorrections(benchmark::State &state) {
    correctedThenRefreshed(state, u"UPDATE Manb SET Manb = Manb || '.' WHERE ID IN (1, 2)"_s,
                           &credits::TitleRefresh::sources);
}
void BM_RefreshPlansAfterCorrections(benchmark::State &state) {
    correctedThenRefreshed(state, u"UPDATE Tarh SET Nam = Nam || '.' WHERE ID % 60 = 0"_s,
                           &credits::TitleRefresh::plans);
}
void BM_RefreshProjectsAfterCorrections(benchmark::State &state) {
    correctedThenRefreshed(state, u"UPDATE list_proje SET onvan_proje = onvan_proje || '.' WHERE ID % 500 = 0"_s,
                           &credits::TitleRefresh::projects);
}

// A plan renumbered everywhere, back and forth, so each run has its rows to move.
void BM_PlanRenumbering(benchmark::State &state) {
    QSqlQuery q(databases().year);
    run(q, u"INSERT INTO Tarh (tarh, Nam) VALUES ('renumbered', 'طرح نو')"_s);
    run(q, u"SELECT barname FROM zir_form_sabt_hazina GROUP BY barname ORDER BY COUNT(*) DESC LIMIT 1"_s);
    q.next();
    QString from = q.value(0).toString(), to = u"renumbered"_s;
    for (auto _ : state) {
        credits::PlanRenumber request;
        request.operation = credits::Renumbering::Everywhere;
        request.oldPlan = from;
        request.newPlan = to;
        const credits::BulkOutcome done = credits::renumberPlan(databases().year, databases().contracts, request);
        if (!done.ok()) state.SkipWithError(qPrintable(done.message));
        state.counters["rows"] = done.changed;
        std::swap(from, to);
    }
}

} // namespace

BENCHMARK(BM_PaidColumnBareSql)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PaidColumnFiguresAtShow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AgreementWindowFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AgreementWindowFirstOpenInNewProcess)->Unit(benchmark::kMillisecond)->Iterations(9)->UseManualTime();
BENCHMARK(BM_PlanPaidSumBareSql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlanPaidSum)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AgreementRowMove)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RollUp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RefreshSources)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefreshPlans)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefreshProjects)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefreshContractCounties)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefreshContractCompanies)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefreshSourcesAfterCorrections)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RefreshPlansAfterCorrections)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RefreshProjectsAfterCorrections)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlanRenumbering)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_child = argc > 1 && qstrcmp(argv[1], "--first-open-child") == 0;
    QApplication app(argc, argv);
    if (g_child) return firstOpenInThisProcess();
    benchmark::Initialize(&argc, argv);
    bench::compareWithBare("BM_PaidColumnFiguresAtShow", "BM_PaidColumnBareSql");
    bench::compareWithBare("BM_PlanPaidSum", "BM_PlanPaidSumBareSql");
    databases(); // copied and completed before timing
    bench::runSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
