#pragma once
// BENCHMARK_MAIN with a QApplication, for benchmarks that need widgets. The
// settings, recent files and recovery copies of the windows measured, and of
// the programs started, stay out of the user's own folders.

#include "app/appsetup.h"
#include "tests/userfolders.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#define TESSARIN_BENCHMARK_MAIN()                                                                  \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        const UserFolders userFolders;                                                             \
        prepareProcess();                                                                          \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()                            \
                                       ? QByteArray("offscreen")                                   \
                                       : qgetenv("QT_QPA_PLATFORM"));                              \
        QApplication app(argc, argv);                                                              \
        setUpApplication(app);                                                                     \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
