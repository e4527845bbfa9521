#pragma once

#include <benchmark/benchmark.h>
#include <QCoreApplication>

namespace tandiq::bench {

// The benchmarks' main: Google Benchmark inside a QCoreApplication, whose
// event loop carries the replies of workers, sockets and child processes.
// A reporter, when given, takes the place of the console's.
inline int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (reporter != nullptr) {
        benchmark::RunSpecifiedBenchmarks(reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace tandiq::bench
