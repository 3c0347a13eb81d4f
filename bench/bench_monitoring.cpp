// SPDX-License-Identifier: GPL-3.0-or-later
// The monitoring plan of a generated project of 2,000 elements, every one with a lead time,
// beside one drawing of the same project's map: the plan must cost no more than the drawing.
// Also the decision points the map draws over itself.
#include "benchprojects.h"
#include "map/maplayout.h"
#include "mapexport.h"
#include "monitoring/decisionpoints.h"
#include "qtbenchmain.h"

#include <QImage>
#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

constexpr int Elements = 2000;

const Project& project()
{
    static const std::unique_ptr<Project> p = [] {
        auto made = bench::generate(Elements);
        ElementsList& list = made->elements();
        for (int i = 0; i < list.count(); ++i)
            list.elements(i).setLeadTime(1 + i % 30);
        return made;
    }();
    return *p;
}

void BM_MonitoringPlan(benchmark::State& state)
{
    const Project& p = project();
    std::size_t rows = 0;
    for (auto _ : state) {
        const TextRows plan = monitoring::planTexts(p);
        rows += plan.size();
        benchmark::DoNotOptimize(plan);
    }
    benchmark::DoNotOptimize(rows);
}

void BM_MapDecisions(benchmark::State& state)
{
    const Project& p = project();
    const MapLayout layout = p.graphics().layoutMap(p.elements(), p.scenarios(), 0);
    for (auto _ : state) {
        const auto decisions = monitoring::mapDecisions(p, layout, 0);
        benchmark::DoNotOptimize(decisions);
    }
}

void BM_MapDrawing(benchmark::State& state)
{
    const Project& p = project();
    for (auto _ : state) {
        QImage image = renderMapImage(p, 0, ElementId::None);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_MonitoringPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDecisions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDrawing)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runQtBenchmarks(argc, argv);
}
