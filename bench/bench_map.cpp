// SPDX-License-Identifier: GPL-3.0-or-later
// The pathway map for generated projects of 100, 1,000 and 10,000 elements: the automatic rows,
// the whole picture rendered into an image (renderMapImage, without PNG encoding), and beside it
// a bare QPainter loop that draws one 5-pixel line and one station circle per element at the
// same places into an image of the same size, so the drawing's own cost can be read off one run.
// BM_DrawOnNullSurface is the core drawing alone, onto a surface that paints nothing, and
// BM_LayoutMap the layout every drawing and hit test starts from.
#include "benchprojects.h"
#include "map/surface.h"
#include "mapexport.h"
#include "project/project.h"
#include "qtbenchmain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>

using namespace vantrel;

namespace {

Project& fixture(int n)
{
    static std::map<int, std::unique_ptr<Project>> projects;
    auto& p = projects[n];
    if (!p)
        p = bench::generate(n);
    return *p;
}

void BM_AutoCalculateYCoordinates(benchmark::State& state)
{
    Project& p = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        p.graphics().autoCalculateYCoordinates(p.elements(), p.scenarios());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RenderMapImage(benchmark::State& state)
{
    const Project& p = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QImage image = renderMapImage(p, 0, ElementId::None);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareQPainterLoop(benchmark::State& state)
{
    const Project& p = fixture(static_cast<int>(state.range(0)));
    const ElementsList& list = p.elements();
    const MapLayout layout = p.graphics().layoutMap(list, p.scenarios(), 0);
    const QSize size(p.graphics().drawingAreaWidth(), p.graphics().drawingAreaHeight());
    for (auto _ : state) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        for (int i = 0; i < list.count(); ++i) {
            const Element& e = list.elements(i);
            const Color c = e.myColor();
            painter.setPen(QPen(QColor(redOf(c), greenOf(c), blueOf(c)), 5, Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(QPointF(layout.xCoordStart(i) + 0.5, e.yCoord() + 0.5),
                             QPointF(layout.xCoordEnd(i) + 0.5, e.yCoord() + 0.5));
            painter.drawEllipse(QRectF(layout.xCoordStart(i) - 6.5, e.yCoord() - 6.5, 14, 14));
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// Counts what is drawn and paints nothing.
class NullSurface : public Surface {
public:
    void setPenColor(Color) override {}
    void setPenWidth(int) override {}
    void setBrushColor(Color) override {}
    void setFontSize(int) override {}
    void setFontColor(Color) override {}
    void moveTo(int, int) override {}
    void lineTo(int, int) override { ++lines; }
    void fillRect(int, int, int, int) override {}
    void ellipse(int, int, int, int) override { ++ellipses; }
    void textOut(int, int, const std::string&) override { ++texts; }
    TextExtent textExtent(const std::string&) override { return {10, 10}; }
    long lines = 0, ellipses = 0, texts = 0;
};

void BM_DrawOnNullSurface(benchmark::State& state)
{
    const Project& p = fixture(static_cast<int>(state.range(0)));
    NullSurface s;
    for (auto _ : state) {
        s = NullSurface();
        p.graphics().drawPathwayOnCanvas(s, p.elements(), p.scenarios(), 0, -1);
    }
    state.counters["lines"] = s.lines;
    state.counters["ellipses"] = s.ellipses;
    state.counters["texts"] = s.texts;
}
BENCHMARK(BM_DrawOnNullSurface)->Arg(100)->Arg(1000)->Arg(10000);

void BM_LayoutMap(benchmark::State& state)
{
    const Project& p = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MapLayout layout = p.graphics().layoutMap(p.elements(), p.scenarios(), 0);
        benchmark::DoNotOptimize(layout);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutMap)->Arg(1000)->Arg(10000)->Arg(20000);

} // namespace

BENCHMARK(BM_AutoCalculateYCoordinates)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RenderMapImage)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQPainterLoop)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return vantrel::bench::runQtBenchmarks(argc, argv);
}
