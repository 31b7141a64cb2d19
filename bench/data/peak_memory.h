#pragma once
// The process's peak resident memory as a benchmark counter ("peak_MB").
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace vartash::bench {

inline void reportPeakMemory(benchmark::State &state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

} // namespace vartash::bench
