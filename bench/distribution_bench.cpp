// The credit distribution window as a user moves through it on a laptop's 1024x768 screen, at the size the window
// takes there itself (it is never resized here, so each build is measured at the size its users had; the size and
// whether the window scrolls down are printed with the results), every box holding an 18-digit figure so that the
// view's edges cut through boxes: one click on the sideways scroll bar's arrow, and one Tab from a cell to the next
// through the counties of every chapter (the grid scrolling to keep the cell in view), each timed with the paint that
// follows it. Offscreen unless QT_QPA_PLATFORM names another platform, whose screen then gives the size.
#include "notifications/distribution/distribution_sums.h"
#include "notifications/distribution/distribution_window.h"
#include "db/schema.h"
#include "ui/app_style.h"
#include "ui/cut_figures.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kFigure = 123456789012345678;
constexpr QSize kLaptopScreen{1024, 768};

void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The per-year tables the window reads, in memory, with one distribution row whose every amount has 18 digits
// (every other chapter negative).
QSqlDatabase yearInMemory() {
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"distribution_bench"_s);
    db.setDatabaseName(u":memory:"_s);
    db.open();
    for (const char *table : {"tozie_tarh", "Tarh", "Manb", "masolin"}) {
        QSqlQuery create(db);
        if (!create.exec(db::createTableSql(*db::findTable(QString::fromLatin1(table)), db::Dialect::Sqlite)))
            std::fprintf(stderr, "%s: %s\n", table, qPrintable(create.lastError().text()));
    }
    QStringList columns{u"barname"_s, u"manb"_s};
    QVariantList values{u"1301"_s, u"2"_s};
    for (int chapter = 0; chapter < notifications::kDistributionChapters; ++chapter) {
        const qint64 figure = chapter % 2 ? -kFigure : kFigure;
        columns << notifications::planAmountColumn(chapter);
        values << figure;
        for (int county = 1; county <= notifications::kCounties; ++county) {
            columns << notifications::countyColumn(county, chapter);
            values << figure;
        }
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << u"?"_s;
    QSqlQuery insert(db);
    insert.prepare(u"INSERT INTO tozie_tarh (%1) VALUES (%2)"_s.arg(columns.join(u", "_s), marks.join(u", "_s)));
    for (const QVariant &value : std::as_const(values)) insert.addBindValue(value);
    if (!insert.exec()) std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
    return db;
}

struct Distribution {
    Distribution() {
        db = yearInMemory();
        ui::WindowContext context;
        context.databaseOverride = ui::ownDatabases([this] { return db; });
        context.rightsTest = [](const ui::RightsRequest &) { return ui::RightsOutcome::Allowed; };
        window =
            std::make_unique<notifications::DistributionWindow>(notifications::DistributionVariant::credit(), context);
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        settle();
        // The view that scrolls the grid of counties sideways.
        const QWidget *panel = window->findChild<QWidget *>(u"Panel1"_s);
        for (QScrollArea *scroll : window->findChildren<QScrollArea *>())
            if (scroll->widget() && scroll->widget()->isAncestorOf(panel) &&
                scroll->horizontalScrollBar()->maximum() > 0)
                view = scroll;
        if (!view) std::fprintf(stderr, "the grid does not scroll sideways\n");
        const QSize size = window->size();
        benchmark::AddCustomContext("window", u"%1x%2"_s.arg(size.width()).arg(size.height()).toStdString());
        bool scrollsDown = false;
        for (const QScrollArea *scroll : window->findChildren<QScrollArea *>())
            scrollsDown = scrollsDown || scroll->verticalScrollBar()->isVisible();
        benchmark::AddCustomContext("scrolls down", scrollsDown ? "yes" : "no");
    }
    QSqlDatabase db;
    std::unique_ptr<notifications::DistributionWindow> window;
    QScrollArea *view = nullptr;
};

std::unique_ptr<Distribution> shown;

// One click on the scroll bar's arrow, to the far end and back.
void BM_ScrollStep(benchmark::State &state) {
    QScrollBar *bar = shown->view->horizontalScrollBar();
    bar->setValue(bar->minimum());
    settle();
    QAbstractSlider::SliderAction step = QAbstractSlider::SliderSingleStepAdd;
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) step = QAbstractSlider::SliderSingleStepSub;
        if (bar->value() <= bar->minimum()) step = QAbstractSlider::SliderSingleStepAdd;
        bar->triggerAction(step);
        settle();
    }
}

// Tab from the plan amount of the first chapter on, through its counties, the chapter sum skipped, to the next
// chapter's; from the last county of the last chapter back to the start, untimed.
void BM_TabStep(benchmark::State &state) {
    QWidget *first = shown->window->cell(notifications::planAmountColumn(0));
    QWidget *last = shown->window->cell(
        notifications::countyColumn(notifications::kCounties, notifications::kDistributionChapters - 1));
    first->setFocus(Qt::TabFocusReason);
    settle();
    for (auto _ : state) {
        QWidget *at = QApplication::focusWidget();
        if (at == last || !at) {
            state.PauseTiming();
            first->setFocus(Qt::TabFocusReason);
            settle();
            state.ResumeTiming();
            at = first;
        }
        QTest::keyClick(at, Qt::Key_Tab);
        settle();
    }
}

} // namespace

BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabStep)->Unit(benchmark::kMillisecond);

// The offscreen platform given one laptop screen, as a file the platform reads.
QByteArray laptopScreenPlatform() {
    const QString path = QStringLiteral(VARTASH_BENCH_DATA_DIR "/distribution-screen.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(u"{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                   "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n"_s.arg(kLaptopScreen.width())
                       .arg(kLaptopScreen.height())
                       .toUtf8()) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return "offscreen:configfile=" + QFile::encodeName(path);
}

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", laptopScreenPlatform());
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ui::applyApplicationStyle(app);
    ui::installCutFigureGuard(app);
    benchmark::Initialize(&argc, argv);
    // The window is made and shown before any timing.
    shown = std::make_unique<Distribution>();
    benchmark::RunSpecifiedBenchmarks();
    shown.reset();
    benchmark::Shutdown();
    return 0;
}
