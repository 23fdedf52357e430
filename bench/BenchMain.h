#pragma once

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace benchdesign {

// The main of the benchmarks that draw: the offscreen platform unless one is set, and an application (text
// needs the font database).
inline int runBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchdesign
