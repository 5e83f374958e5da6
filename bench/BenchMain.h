#pragma once
// The body of a window-free benchmark program's main: the toolkit's base
// library, Google Benchmark with its command line, and the run's temporary
// folder removed at the end.
#include <functional>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "BenchFiles.h"

namespace dorvane::bench {

// beforeRun, when given, runs once the toolkit is up and the command line is
// read, before the first benchmark.
inline int RunBenchmarks(int argc, char** argv, const std::function<void()>& beforeRun = {}) {
    wxInitializer toolkit;
    if (!toolkit.IsOk()) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (beforeRun) beforeRun();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveTempDir();
    return 0;
}

}  // namespace dorvane::bench
