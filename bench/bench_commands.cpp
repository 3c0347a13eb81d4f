// SPDX-License-Identifier: GPL-3.0-or-later
// The edit layer on a generated project of 20,000 elements: a one-field edit done and undone and
// what a thousand such edits keep in memory. The whole cycle of an edit, with the window's pages
// redrawing, is bench_editcycle.
#include "benchprojects.h"
#include "editsession.h"
#include "elementcommands.h"
#include "qtbenchmain.h"

#include <QGuiApplication>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <malloc.h>

using namespace vantrel;

namespace {

constexpr int Elements = 20000;

std::unique_ptr<EditSession> session()
{
    return std::make_unique<EditSession>(bench::generate(Elements));
}

/// Pushes a rename of the element in the middle of the list; the caption alternates so that
/// every edit is a real change.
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

/// Doing and undoing are timed apart on the same edits.
void BM_DoOneFieldEdit(benchmark::State& state)
{
    auto s = session();
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rename(*s, ++n);
        state.SetIterationTime(seconds(std::chrono::steady_clock::now() - start));
        s->undoStack().undo();
    }
}

void BM_UndoOneFieldEdit(benchmark::State& state)
{
    auto s = session();
    int n = 0;
    for (auto _ : state) {
        rename(*s, ++n);
        const auto start = std::chrono::steady_clock::now();
        s->undoStack().undo();
        state.SetIterationTime(seconds(std::chrono::steady_clock::now() - start));
    }
}

/// Bytes the undo history holds after 1,000 single-field edits, as a counter.
void BM_HistoryOfAThousandEdits(benchmark::State& state)
{
    for (auto _ : state) {
        auto s = session();
        const std::size_t before = mallinfo2().uordblks;
        for (int n = 0; n < 1000; ++n)
            rename(*s, n);
        state.counters["history_bytes"] =
            static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    }
}

} // namespace

BENCHMARK(BM_DoOneFieldEdit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoOneFieldEdit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryOfAThousandEdits)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return vantrel::bench::runQtBenchmarks(argc, argv);
}
