#pragma once

// The main of a Google Benchmark program that needs Qt: the benchmarks run
// inside a QCoreApplication, and `liberar` drops what they kept (database
// connections, PostgreSQL schemas) while the application still exists.

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace pdv::bench {

inline int rodarBenchmarks(int argc, char **argv, const std::function<void()> &liberar = {})
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (liberar)
        liberar();
    return 0;
}

} // namespace pdv::bench
