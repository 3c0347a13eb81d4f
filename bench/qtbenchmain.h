// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>

namespace vantrel::bench {

/// How a benchmark program treats freed memory.
enum class FreedMemory {
    /// Kept by the process between iterations, so that page faults do not swing the figures.
    Kept,
    /// Given back to the system as usual, so that a peak shows what a step holds.
    Returned,
};

/// The main of a benchmark program that paints with Qt: offscreen, in the C locale. Programs
/// that measure widgets pass QApplication as `App`.
template <class App = QGuiApplication>
int runQtBenchmarks(int argc, char** argv, FreedMemory freed = FreedMemory::Kept)
{
    if (freed == FreedMemory::Kept) {
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    App app(argc, argv);
    QLocale::setDefault(QLocale::c());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace vantrel::bench
