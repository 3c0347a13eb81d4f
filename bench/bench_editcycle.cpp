// SPDX-License-Identifier: GPL-3.0-or-later
// The whole cycle of one edit on a generated project of 20,000 elements, as the window runs it:
// the command, the notifier, every page hearing of it (the map shown draws itself, the hidden
// ones only note that they missed a change, the tables report their rows) and the map painted,
// beside a bare redraw of the same map (laid out and painted into an image, no edit). The cycle
// should cost at most 1.2 times the bare redraw: the redraw path adds next to nothing. One step
// of a handle drag, which paints only what moves over a kept picture of the rest, should cost
// at most a tenth of the bare redraw.
#include "benchprojects.h"
#include "editsession.h"
#include "elementcommands.h"
#include "mapexport.h"
#include "pages/costs/benefitsframe.h"
#include "pages/costs/cbdetailframe.h"
#include "pages/costs/costsframe.h"
#include "pages/pathways/draghandle.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/mappicture.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/scenarios/scenarioframe.h"
#include "pages/scorecard/scorecardframe.h"
#include "project/project.h"
#include "qtbenchmain.h"
#include "widgets/dialogprovider.h"
#include "widgets/elementcombobox.h"
#include "widgets/page.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

constexpr int Elements = 20000;

/// Every page of the window on one project, the map screen shown.
struct Window {
    EditSession session{bench::generate(Elements)};
    StandardDialogs dialogs;
    PageContext context{session, dialogs, nullptr};
    std::unique_ptr<PathwaysPage> pathways;
    std::vector<std::unique_ptr<Page>> hidden;
    std::unique_ptr<ElementChooser> chooser;

    Window()
    {
        context.setHasProject(true);
        pathways = std::make_unique<PathwaysPage>(context);
        pathways->setMode(ScreenMode::FullScreenGraph);
        pathways->resize(1400, 900);
        pathways->show();
        hidden.push_back(std::make_unique<ScenarioFrame>(context));
        hidden.push_back(std::make_unique<ScoreCardFrame>(context));
        hidden.push_back(std::make_unique<BenefitsFrame>(context));
        hidden.push_back(std::make_unique<CostsFrame>(context));
        hidden.push_back(std::make_unique<CBDetailFrame>(context));
        chooser = std::make_unique<ElementChooser>(context);
        chooser->fill();
    }

    /// Paints the map picture as the next frame would.
    void paint(QImage& image)
    {
        MapPicture* picture = pathways->graphicsFrame()->picture();
        if (image.size() != picture->size())
            image = QImage(picture->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        picture->render(&image);
    }
};

/// Renames the element in the middle of the list; the caption alternates so that every edit is a
/// real change.
void rename(EditSession& s, int n)
{
    const Element& e = s.project().elements().elements(Elements / 2);
    s.push(SetElementFieldsCommand::create(
        s, idOf(e), {{{ElementField::Caption, -1}, std::string(n % 2 ? "Pumps" : "Gates")}},
        QStringLiteral("Rename")));
}

void BM_EditCycleWithRedraw(benchmark::State& state)
{
    Window w;
    QImage image;
    int n = 0;
    for (auto _ : state) {
        rename(w.session, ++n);
        w.paint(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

/// One step of a drag of the tipping-point handle of the element in the middle, as the mouse
/// moves: the merged command, the notifier, the pages, and the frame painted over the kept
/// picture of what does not move. Its target: at most a tenth of the bare redraw.
void BM_DragStep(benchmark::State& state)
{
    Window w;
    GraphicsFrame* frame = w.pathways->graphicsFrame();
    const Element& e = w.session.project().elements().elements(Elements / 2);
    w.session.selection().setId(idOf(e));
    frame->draw();
    QImage image;
    w.paint(image);
    DragHandle* handle = frame->tippingHandle();
    const QPoint at = handle->geometry().center();
    emit handle->pressed(at);
    int n = 0;
    for (auto _ : state) {
        emit handle->moved(at + QPoint(++n % 2 ? 6 : -6, 0));
        frame->drawIfStale();
        w.paint(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (frame->layeredPaints() < static_cast<int>(state.iterations()) - 1)
        state.SkipWithError("the drag's frames did not use the kept picture");
    emit handle->released(at);
}

void BM_BareRedraw(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        QImage image = renderMapImage(w.session.project(), 0, ElementId::None);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_EditCycleWithRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRedraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return vantrel::bench::runQtBenchmarks<QApplication>(argc, argv);
}
