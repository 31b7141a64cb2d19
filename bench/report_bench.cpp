// Lays out and renders a report of about a thousand pages (the demo template over generated rows).
#include "report/report_data.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "report/report_template.h"

#include "bench_support.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vartash::report;

namespace {

ReportData generatedData(int rows) {
    ReportData data;
    data.setParameter(QStringLiteral("nam_dasgah1"), QStringLiteral("معاونت برنامه ريزي و توسعه"));
    data.setParameter(QStringLiteral("nam_dasgah2"), QStringLiteral("استانداري نمونه"));
    data.setParameter(QStringLiteral("date"), QStringLiteral("1405/09/23"));
    QImage logo(120, 120, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    data.setParameter(QStringLiteral("image"), logo);
    ReportDataset set({QStringLiteral("cod_manb"), QStringLiteral("onvan_manb"), QStringLiteral("barname"),
                       QStringLiteral("onvan_barname"), QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis"),
                       QStringLiteral("jam_daryafti"), QStringLiteral("jam_pardakht")});
    for (int n = 1; n <= rows; ++n) {
        const qint64 atbar = 1000000LL * (37 * n % 91 + 10);
        const qint64 takhsis = atbar * 3 / 4;
        const QString title =
            n % 7 == 0 ? QStringLiteral("ساماندهي رودخانه و ديواره سازي حاشيه آن در محدوده شهري و روستايي %1").arg(n)
                       : QStringLiteral("احداث ساختمان اداري %1").arg(n);
        set.addRow(QVariantList{QString::number(10 + n / 400), QStringLiteral("منبع اعتباري %1").arg(10 + n / 400),
                                QString::number(1300000 + n), title, atbar, QString::number(takhsis),
                                QString::number(takhsis * 4 / 5), takhsis / 2});
    }
    data.setDataset(QStringLiteral("rows"), set);
    return data;
}

const int kRows = 23000; // about a thousand landscape pages

void layOut(benchmark::State &state, const LayoutOptions &options) {
    QString error;
    const ReportTemplate t =
        ReportTemplate::load(QStringLiteral(VARTASH_SOURCE_DIR "/tests/report/data/demo_report.json"), &error);
    const ReportData data = generatedData(kRows);
    // Untimed: the first layout of a process loads the fonts and grows the heap, whichever benchmark runs first.
    layoutReport(t, data, options);
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc = layoutReport(t, data, options);
        pages = int(doc.pages.size());
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}

// The floor: the same layout with every text at its template's size, as designed, so fitting costs nothing.
void BM_LayoutWithoutFitting(benchmark::State &state) {
    layOut(state, LayoutOptions{false});
}
BENCHMARK(BM_LayoutWithoutFitting)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every text fitted to its cell; "x_bare" is its time over the floor's.
void BM_Layout(benchmark::State &state) {
    layOut(state, LayoutOptions{});
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LayoutAndPdf(benchmark::State &state) {
    QString error;
    const ReportTemplate t =
        ReportTemplate::load(QStringLiteral(VARTASH_SOURCE_DIR "/tests/report/data/demo_report.json"), &error);
    const ReportData data = generatedData(kRows);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc = layoutReport(t, data);
        pages = int(doc.pages.size());
        exportPdf(doc, dir.filePath(QStringLiteral("bench.pdf")), &error);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_LayoutAndPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LayoutAndPageImages(benchmark::State &state) {
    QString error;
    const ReportTemplate t =
        ReportTemplate::load(QStringLiteral(VARTASH_SOURCE_DIR "/tests/report/data/demo_report.json"), &error);
    const ReportData data = generatedData(kRows);
    QTemporaryDir dir;
    QStringList files;
    for (auto _ : state) {
        const ReportDocument doc = layoutReport(t, data);
        files.clear();
        exportImages(doc, dir.filePath(QStringLiteral("bench.png")), "PNG", 96, &files, &error);
    }
    // The size written matters as much as the time: a thousand pages land on the user's disk.
    qint64 bytes = 0;
    for (const QString &file : files) bytes += QFileInfo(file).size();
    state.counters["pages"] = files.size();
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["KB_per_page"] = files.isEmpty() ? 0.0 : double(bytes) / 1e3 / files.size();
}
BENCHMARK(BM_LayoutAndPageImages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    keepPageBuffersInHeap(); // as the program does at its start
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vartash::bench::compareWithBare("BM_Layout", "BM_LayoutWithoutFitting");
    vartash::bench::runSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
