#pragma once

#include <benchmark/benchmark.h>
#include <QCoreApplication>

namespace tandiq::bench {

// The benchmarks' main: Google Benchmark inside a QCoreApplication, whose
// event loop carries the database worker's replies.
inline int runBenchmarks(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tandiq::bench
