// The credit subsystem over the generated year (1,000,000 lines, 5,000 projects) with 20,000 contracts: the paid
// column's figures, the agreement window's first paint and its plan-and-source paid sum, each beside a bare SQL
// GROUP BY of the same sums, a row move of the agreement window, the roll-up,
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
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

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

Databases &databases() {
    static Databases dbs = [] {
        const QDir folder(QStringLiteral(VARTASH_BENCH_DATA_DIR));
        {
            QSqlDatabase generated = bench::openGeneratedYear(folder.path());
            generated.close();
        }
        QSqlDatabase::removeDatabase(u"bench_year"_s);
        const QString work = folder.filePath(u"credits_year.sqlite"_s),
                      contractsFile = folder.filePath(u"credits_contracts.sqlite"_s);
        QFile::remove(work);
        QFile::remove(contractsFile);
        if (!QFile::copy(folder.filePath(u"year_1m.sqlite"_s), work)) qFatal("cannot copy the year");
        Databases out;
        out.year = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"credits_year"_s);
        out.year.setDatabaseName(work);
        out.contracts = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"credits_contracts"_s);
        out.contracts.setDatabaseName(contractsFile);
        if (!out.year.open() || !out.contracts.open()) qFatal("cannot open the work copies");
        db::ensureIndexes(out.year, db::DatabaseRole::PerYear);
        addDefinitionsAndContracts(out.year, out.contracts);
        return out;
    }();
    return dbs;
}

// What the window computes when it opens: the paid figures of the row on screen, one project in one source.
void BM_PaidColumnFiguresAtShow(benchmark::State &state) {
    const QSqlDatabase db = databases().year;
    QSqlQuery first(db);
    if (!first.exec(u"SELECT proje, manb FROM zir_form_sabt_hazina WHERE proje IS NOT NULL LIMIT 1"_s) || !first.next())
        qFatal("no expense line");
    const QString project = first.value(0).toString(), source = first.value(1).toString();
    for (auto _ : state) {
        credits::PaidColumnFigures figures;
        figures.reset(db);
        QMap<QString, qint64> paid;
        QString error;
        if (!figures.byChapter(project, source, &paid, &error)) state.SkipWithError(qPrintable(error));
    }
}

// The same grouping and the four sums of the paid-amount rule, as bare SQL.
void BM_BareSqlGroupBy(benchmark::State &state) {
    const QSqlDatabase db = databases().year;
    const QString sql = uR"(SELECT proje, manb, barname, riz_fasl,
)"_s + bench::kPaidCategorySums +
                        uR"(
FROM zir_form_sabt_hazina GROUP BY proje, manb, barname, riz_fasl)"_s;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) state.SkipWithError(qPrintable(q.lastError().text()));
        int groups = 0;
        while (q.next()) ++groups;
        state.counters["groups"] = groups;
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

BENCHMARK(BM_PaidColumnFiguresAtShow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareSqlGroupBy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AgreementWindowFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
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
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::compareWithBare("BM_PaidColumnFiguresAtShow", "BM_BareSqlGroupBy");
    bench::compareWithBare("BM_AgreementWindowFirstPaint", "BM_BareSqlGroupBy");
    bench::compareWithBare("BM_PlanPaidSum", "BM_PlanPaidSumBareSql");
    databases(); // copied and completed before timing
    benchmark::RunSpecifiedBenchmarks(bench::bareRatioReporter());
    benchmark::Shutdown();
    return 0;
}
