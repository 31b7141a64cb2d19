// Reading an installation's settings file: the check of its lines and keys and the settings' own read, on a file whose
// one group name has very many parts ("a/a/a/..."), at sizes up to the largest file taken. Each size should take
// about as much longer as the file is bigger; a check that went part by part grew with the square of the size.
//
//   settings_check_bench [--benchmark_filter=...]
#include "bench_support.h"
#include "db/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vartash;

namespace {

void BM_SettingsWithAManyPartGroup(benchmark::State &state) {
    QTemporaryDir dir;
    const qsizetype bytes = state.range(0) * 1024;
    QByteArray text("[Installation]\nfiscal_year=05\n[");
    text += QByteArray("a/").repeated((bytes - text.size()) / 2) + "a]\nx=1\n";
    QFile file(QDir(dir.path()).filePath(db::InstallationSettings::fileName()));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        state.SkipWithError("the settings file was not written");
        return;
    }
    file.close();
    for (auto _ : state) {
        const db::InstallationSettings settings(dir.path());
        if (!settings.readError().isEmpty()) state.SkipWithError("the settings file was refused");
        benchmark::DoNotOptimize(settings.fiscalYear());
    }
    state.counters["KB"] = double(state.range(0));
}

} // namespace

BENCHMARK(BM_SettingsWithAManyPartGroup)->Unit(benchmark::kMillisecond)->Arg(64)->Arg(512)->Arg(4000)->Iterations(5);

int main(int argc, char **argv) {
    return bench::runBenchmarks(argc, argv, [] {});
}
