// Google Benchmark's main, closing the shared game before the program's statics go: cached
// templates hold components whose registries are static.
#include <benchmark/benchmark.h>

#include "bench/BenchCommon.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    bench::Close();
    benchmark::Shutdown();
    return 0;
}
