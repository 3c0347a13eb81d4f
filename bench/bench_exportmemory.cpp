// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of the exports of a generated project of 200,000 elements: the map as SVG and as
// PDF and the action table as CSV, each streamed to a file. The resident memory is read after
// loading (the loaded project is the base) and its peak during the export, as the counters
// beyond_MB and file_MB and their ratio. The target: the SVG's ratio at most 1.5.
#include "actions/actiontable.h"
#include "benchprojects.h"
#include "mapexport.h"
#include "picturewriter.h"
#include "project/project.h"
#include "qtbenchmain.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>

using namespace vantrel;

namespace {

constexpr int Elements = 200000;

/// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
double statusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1);
    return 0;
}

/// Starts a new peak at the memory held now.
double resetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKiB("VmRSS");
}

const Project& project()
{
    static const std::unique_ptr<Project> p = bench::generate(Elements);
    return *p;
}

void measure(benchmark::State& state, const std::string& name,
             void (*write)(const Project&, const std::string&))
{
    QTemporaryDir folder;
    const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
    const Project& p = project();
    double base = 0;
    double peak = 0;
    for (auto _ : state) {
        base = resetPeak();
        write(p, path);
        peak = statusKiB("VmHWM");
    }
    const double file = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    state.counters["file_MB"] = file / 1024;
    state.counters["beyond_MB"] = (peak - base) / 1024;
    state.counters["ratio"] = (peak - base) / file;
}

void BM_MapSvg(benchmark::State& state)
{
    measure(state, "map.svg", [](const Project& p, const std::string& path) {
        saveMap(p, path, PictureFormat::Svg, 0, ElementId::None);
    });
}

void BM_MapPdf(benchmark::State& state)
{
    measure(state, "map.pdf", [](const Project& p, const std::string& path) {
        saveMap(p, path, PictureFormat::Pdf, 0, ElementId::None);
    });
}

void BM_TableCsv(benchmark::State& state)
{
    measure(state, "table.csv", [](const Project& p, const std::string& path) {
        saveStream(path, [&p](const ByteSink& sink) {
            actiontable::writeCsv(actiontable::ActionTable(p, nullptr, '.'), sink);
        });
    });
}

} // namespace

BENCHMARK(BM_MapSvg)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MapPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TableCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Freed memory goes back to the system here, so the peak shows what an export holds.
    return bench::runQtBenchmarks(argc, argv, bench::FreedMemory::Returned);
}
