// SPDX-License-Identifier: GPL-3.0-or-later
// The C++ side of the Python module's benchmark: loading a 2,000-element project and computing
// every element's tipping and start year under its scenarios, as the module's
// Project.tipping_years does before it hands the rows to Python. bench_python.py runs this
// beside the same work from Python and reports the ratio.
#include "benchprojects.h"
#include "project/project.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vantrel;

namespace {

std::string g_path;

void BM_LoadAndTippingYears(benchmark::State& state)
{
    for (auto _ : state) {
        const auto p = Project::open(g_path);
        std::vector<std::string> names;
        for (int k = 0; k < timeColumnCount(*p); ++k)
            names.push_back(timeColumnName(*p, k));
        const ElementsList& list = p->elements();
        std::vector<std::pair<std::int32_t, std::string>> elements;
        std::vector<std::int32_t> years;
        for (int i = 0; i < list.count(); ++i) {
            const Element& e = list.elements(i);
            elements.emplace_back(e.id(), e.caption());
            for (std::size_t k = 0; k < names.size(); ++k)
                years.push_back(e.calculatedTippingTimeValue(p->scenarios(), static_cast<int>(k)));
        }
        benchmark::DoNotOptimize(years.data());
        benchmark::DoNotOptimize(elements.data());
    }
}
BENCHMARK(BM_LoadAndTippingYears)->Unit(benchmark::kMillisecond);

} // namespace

// Usage: bench_python_baseline PROJECT [--write N] [benchmark options]. With --write N it
// writes a generated project of N elements to PROJECT and ends.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROJECT [--write N] [benchmark options]\n", argv[0]);
        return 2;
    }
    g_path = argv[1];
    if (argc >= 4 && std::string(argv[2]) == "--write") {
        bench::generate(std::atoi(argv[3]))->save(g_path);
        return 0;
    }
    argv[1] = argv[0];
    ++argv;
    --argc;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
