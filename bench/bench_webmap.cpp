// SPDX-License-Identifier: GPL-3.0-or-later
// The web map of 1,000 elements: the page written, its size, and in headless Chromium the time
// from asking for the page until its script has made it interactive (the target is 1 s), then
// the answer to one pointer move over an element.
#include "benchprojects.h"
#include "headlesschromium.h"
#include "htmlmap.h"
#include "qtbenchmain.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <chrono>
#include <memory>

namespace {

using namespace vantrel;

constexpr int Elements = 1000;

// Generated on the first call and shared by every benchmark here, so the page that is written and
// the page that is timed come from one project.
const Project& project()
{
    static const auto p = bench::generate(Elements);
    return *p;
}

QString writtenPage()
{
    // The page is written once, to the system's temporary directory. If the file cannot be opened
    // or written, the path is an empty string, and every later call returns that same result
    // without trying again.
    static const QString path = [] {
        const QString file = QDir::temp().filePath(QStringLiteral("vantrel-bench-webmap.html"));
        QFile out(file);
        const std::string page = mapHtml(project(), "Generated");
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(page.data(), static_cast<qint64>(page.size())) < 0)
            return QString();
        // The file is closed when `out` leaves the lambda, so the page is complete on disk before
        // any browser is pointed at it.
        return file;
    }();
    return path;
}

void BM_WriteWebMap(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string page = mapHtml(project(), "Generated");
        bytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    // Only the last iteration's size reaches the counter, converted from bytes to mebibytes of
    // 1,048,576 bytes each.
    state.counters["page_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WriteWebMap)->Unit(benchmark::kMillisecond);

// One browser is held in a function-local static and shared by both Chromium benchmarks, so the
// pointer-move benchmark reuses the process the first one started.
std::unique_ptr<browser::HeadlessChromium>& chromium()
{
    static std::unique_ptr<browser::HeadlessChromium> b;
    return b;
}

void BM_WebMapInteractiveInChromium(benchmark::State& state)
{
    const std::string executable = browser::chromiumExecutable();
    if (executable.empty()) {
        state.SkipWithError("Chromium is not installed");
        return;
    }
    // The browser is started only on the first run of this benchmark; later runs reuse it.
    if (!chromium())
        chromium() = std::make_unique<browser::HeadlessChromium>(executable);
    const QString url = QUrl::fromLocalFile(writtenPage()).toString();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        chromium()->open(url, QStringLiteral("document.documentElement.dataset.ready === '1'"));
        const auto end = std::chrono::steady_clock::now();
        // The time is set by hand: only the open call with the readiness condition counts, not the
        // blank page opened next, which takes the map away before the following iteration opens it
        // again.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        chromium()->open(QStringLiteral("about:blank"));
    }
    state.counters["console_messages"] = static_cast<double>(chromium()->consoleMessages().size());
}
BENCHMARK(BM_WebMapInteractiveInChromium)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_WebMapPointerMoveInChromium(benchmark::State& state)
{
    // This benchmark needs the browser started by BM_WebMapInteractiveInChromium, which is
    // registered first. When that one was skipped or filtered out, this one is skipped too.
    if (!chromium()) {
        state.SkipWithError("Chromium is not running");
        return;
    }
    chromium()->open(QUrl::fromLocalFile(writtenPage()).toString(),
                     QStringLiteral("document.documentElement.dataset.ready === '1'"));
    const auto [x, y] = chromium()->centreOf(QStringLiteral("g.e[data-e=\"500\"] line"));
    int k = 0;
    for (auto _ : state) {
        // The pointer alternates between x and x + 1, so each iteration moves it rather than
        // repeating the last position.
        chromium()->movePointer(x + (k++ % 2), y);
        benchmark::DoNotOptimize(
            chromium()->evaluate(QStringLiteral("document.getElementById('tip').hidden")));
    }
}
BENCHMARK(BM_WebMapPointerMoveInChromium)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = vantrel::bench::runQtBenchmarks(argc, argv);
    // The shared browser is shut down here, before static destruction at exit.
    chromium().reset();
    return result;
}
