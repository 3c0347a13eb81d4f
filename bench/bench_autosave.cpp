// SPDX-License-Identifier: GPL-3.0-or-later
// Autosave on a generated project of 2,000 elements: the part that runs on the window's thread
// (taking the project's bytes and handing them to the writer thread), which is all the typing
// can wait on, beside the whole write to disk that the writer thread does meanwhile.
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

constexpr int Elements = 2000;

/// A real change each time: the caption of the element in the middle alternates.
void rename(EditSession& s, int n)
{
    const Element& e = s.project().elements().elements(Elements / 2);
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
    EditSession session(bench::generate(Elements));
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
    EditSession session(bench::generate(Elements));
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

BENCHMARK(BM_AutosaveOnTheWindowThread)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutosaveWholeWrite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return vantrel::bench::runQtBenchmarks(argc, argv);
}
