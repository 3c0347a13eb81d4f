// SPDX-License-Identifier: GPL-3.0-or-later
// The cost-benefit detail screen on a generated project of 2,000 elements over 110 years: one
// parameter edit with the redraw of the screen it causes (command, notifier, the table's rows
// recomputed and painted into a 1600 x 1000 picture), beside a bare repaint of the same screen and
// of its table. One display frame is about 16.7 ms. The series alone is measured in bench_core
// (BM_YearlySeries, BM_CostBenefitDetailRows).
#include "benchprojects.h"
#include "editsession.h"
#include "pages/costs/cbdetailframe.h"
#include "qtbenchmain.h"
#include "scenariocommands.h"
#include "widgets/dialogprovider.h"
#include "widgets/page.h"

#include <QApplication>
#include <QPixmap>
#include <QTableView>
#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

/// The session and the screen, shown, with a pathway element in force up to the end year
/// selected, so that every year row holds values. The screen goes before the session.
struct Screen {
    std::unique_ptr<EditSession> session;
    std::unique_ptr<StandardDialogs> dialogs;
    std::unique_ptr<PageContext> context;
    std::unique_ptr<CBDetailFrame> frame;
};

Screen screen()
{
    return [] {
        auto project = bench::generate(2000);
        project->setEndYear(2020 + 109);
        ElementsList& list = project->elements();
        int last = list.count() - 1;
        while (list.elements(last).isPrimaryElement())
            --last;
        Element& e = list.elements(last);
        e.setTippingPointValue(1e9); // never reached: valid to the end year
        e.setRecurrentCosts(1000);
        ScenarioTable& scenarios = project->scenarios();
        scenarios.setParameter(0, ScenarioTable::Parameter::GrowthRate, 1.5);
        scenarios.setParameter(0, ScenarioTable::Parameter::FactorRecurrentCosts, 2);
        const ElementId id = idOf(e);
        Screen made;
        made.session = std::make_unique<EditSession>(std::move(project));
        made.session->selection().setId(id);
        made.dialogs = std::make_unique<StandardDialogs>();
        made.context = std::make_unique<PageContext>(*made.session, *made.dialogs, nullptr);
        made.context->setHasProject(true);
        made.frame = std::make_unique<CBDetailFrame>(*made.context);
        made.frame->resize(1600, 1000);
        made.frame->show();
        return made;
    }();
}

/// Paints the screen as the window would after a change.
void paint(CBDetailFrame& frame)
{
    QPixmap picture = frame.grab();
    benchmark::DoNotOptimize(picture.cacheKey());
}

/// A change of the discount rate (alternating, so each is a real change) and the repaint.
void BM_ParameterEditWithRedraw(benchmark::State& state)
{
    Screen s = screen();
    int n = 0;
    for (auto _ : state) {
        auto made = SetScenarioParameterCommand::create(
            *s.session, 0, ScenarioTable::Parameter::DiscountRate, ++n % 2 ? 4.1 : 4.0);
        s.session->push(made.command.release());
        paint(*s.frame);
    }
    state.counters["rows"] = s.frame->model()->rowCount();
}

/// The table alone, without the editors beside it.
void BM_BareTableRepaint(benchmark::State& state)
{
    Screen s = screen();
    for (auto _ : state) {
        QPixmap picture = s.frame->detailedGrid()->grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
}
void BM_BareRepaint(benchmark::State& state)
{
    Screen s = screen();
    for (auto _ : state)
        paint(*s.frame);
}

} // namespace

BENCHMARK(BM_ParameterEditWithRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTableRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return vantrel::bench::runQtBenchmarks<QApplication>(argc, argv);
}
