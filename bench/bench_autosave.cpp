// SPDX-License-Identifier: GPL-3.0-or-later
// Autosave on generated projects of 2,000 and 200,000 elements: the part that runs on the
// window's thread (taking a snapshot of the project and handing it to the writer thread), which
// is all the typing can wait on, beside the whole write (the file's bytes made and put on disk)
// that the writer thread does meanwhile. The target: the window's part at most a tenth of the
// whole, and at most 20 ms at 200,000 elements.
#include "benchprojects.h"
#include "editsession.h"
#include "elementcommands.h"
#include "qtbenchmain.h"
#include "shell/autosave.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace vantrel;

namespace {

/// A real change each time: the caption of the element in the middle alternates.
void rename(EditSession& s, int n)
{
    const ElementsList& list = s.project().elements();
    const Element& e = list.elements(list.count() / 2);
    s.push(SetElementFieldsCommand::create(
        s, idOf(e), {{{ElementField::Caption, -1}, std::string(n % 2 ? "Pumps" : "Gates")}},
        QStringLiteral("Rename")));
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_AutosaveOnTheWindowThread(benchmark::State& state)
{
    QTemporaryDir folder;
    EditSession session(bench::generate(static_cast<int>(state.range(0))));
    Autosave autosave(session, RecoveryStore(folder.path()));
    int n = 0;
    for (auto _ : state) {
        rename(session, ++n);
        const auto start = std::chrono::steady_clock::now();
        const bool started = autosave.writeNow();
        state.SetIterationTime(seconds(std::chrono::steady_clock::now() - start));
        autosave.waitForWrites();
        if (!started)
            state.SkipWithError("no autosave was started");
    }
}

void BM_AutosaveWholeWrite(benchmark::State& state)
{
    QTemporaryDir folder;
    EditSession session(bench::generate(static_cast<int>(state.range(0))));
    Autosave autosave(session, RecoveryStore(folder.path()));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rename(session, ++n);
        state.ResumeTiming();
        autosave.writeNow();
        autosave.waitForWrites();
    }
}

} // namespace

BENCHMARK(BM_AutosaveOnTheWindowThread)
    ->Arg(2000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutosaveWholeWrite)->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return vantrel::bench::runQtBenchmarks(argc, argv);
}
