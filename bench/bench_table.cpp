// SPDX-License-Identifier: GPL-3.0-or-later
// The action table on generated projects: what showing one screen of the table costs (set up
// and read 40 rows of every column, at the top and in the middle of the list) beside one drawing
// of the map of the same project, and the CSV export's bytes at 2,000 and 20,000 elements.
#include "actions/actiontable.h"
#include "benchprojects.h"
#include "csv/csvwriter.h"
#include "mapexport.h"
#include "qtbenchmain.h"
#include "scenarios/scenariotablerows.h"

#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <map>

using namespace vantrel;

namespace {

constexpr int Elements = 20000;
/// Rows a table screen shows at once.
constexpr int PageRows = 40;

/// Generated once per size: the same project for every benchmark of that size.
const Project& project(int n)
{
    static std::map<int, std::unique_ptr<Project>> projects;
    auto& p = projects[n];
    if (!p)
        p = bench::generate(n);
    return *p;
}

/// A fresh table and every cell of `PageRows` rows from `firstRow` on, as a view paints them.
void readPage(benchmark::State& state, int firstRow)
{
    const Project& p = project(Elements);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const actiontable::ActionTable table(p, p.elements().currentElement());
        for (int row = firstRow; row < firstRow + PageRows; ++row)
            for (int column = 0; column < table.columnCount(); ++column) {
                const actiontable::Cell cell = table.cell(row, column);
                bytes += cell.text.size();
                benchmark::DoNotOptimize(cell);
            }
    }
    benchmark::DoNotOptimize(bytes);
}

void BM_TableFirstPage(benchmark::State& state)
{
    readPage(state, 1);
}

void BM_TableMiddlePage(benchmark::State& state)
{
    readPage(state, Elements / 2);
}

void BM_MapDrawing(benchmark::State& state)
{
    const Project& p = project(Elements);
    for (auto _ : state) {
        QImage image = renderMapImage(p, 0, ElementId::None);
        benchmark::DoNotOptimize(image.constBits());
    }
}

/// The export's bytes; the argument is the number of elements.
void BM_CsvBytes(benchmark::State& state)
{
    const Project& p = project(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes = csvwriter::csvFile(actiontable::ActionTable(p).texts());
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

} // namespace

/// A project of 2,000 elements with 50 scenarios over the 110 years from 2020: what the scenario
/// screen shows.
const Project& scenarioProject()
{
    static const std::unique_ptr<Project> project = [] {
        auto p = bench::generate(2000);
        p->setBeginYear(2020);
        p->setEndYear(2129);
        ScenarioTable& s = p->scenarios();
        for (int i = 0; i < 50; ++i) {
            const int sc = s.addScenario("Scenario " + std::to_string(i), colors::Black);
            s.setValue(sc, 2020, 0, true);
            s.setValue(sc, 2060, 0.3 + 0.01 * i, true);
            s.setValue(sc, 2129, 1 + 0.02 * i, true);
            s.interpolateScenario(sc);
            s.setLastRowWithData(sc, s.calculateLastRowWithData(sc));
        }
        return p;
    }();
    return *project;
}

/// Every cell of both scenario tables as text, which is more than the screen asks for at once.
void BM_ScenarioScreen(benchmark::State& state)
{
    const Project& p = scenarioProject();
    for (auto _ : state) {
        auto values = scenariotablerows::valueRows(p.scenarios());
        auto parameters = scenariotablerows::parameterRows(p.scenarios());
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(parameters.data());
    }
}

void BM_ScenarioProjectMapDrawing(benchmark::State& state)
{
    const Project& p = scenarioProject();
    for (auto _ : state) {
        QImage image = renderMapImage(p, 0, ElementId::None);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_ScenarioScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScenarioProjectMapDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableMiddlePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvBytes)->Arg(2000)->Arg(Elements)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return vantrel::bench::runQtBenchmarks(argc, argv);
}
