// SPDX-License-Identifier: GPL-3.0-or-later
// The cost chart on a large project: its numbers, and a parameter edit's whole cycle (the
// command, the chart rebuilt and painted), against one display frame (16 ms).
#include "benchprojects.h"
#include "costs/costchart.h"
#include "editsession.h"
#include "pages/costs/costsframe.h"
#include "qtbenchmain.h"
#include "scenariocommands.h"
#include "widgets/dialogprovider.h"
#include "widgets/page.h"

#include <QApplication>
#include <QChartView>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace vantrel {
namespace {

/// 2,000 elements, four scenarios, 110 years; the element charted is valid to the end year.
std::unique_ptr<Project> costProject(const Element** charted)
{
    auto p = bench::generate(2000);
    p->setEndYear(2020 + 109);
    ScenarioTable& s = p->scenarios();
    // Three scenarios are added, each set only at 2020 and 2129, with interpolateScenario filling
    // the years between (the third rises from 0 to 110); the last row is recalculated after the
    // fill.
    for (int i = 1; i < 4; ++i) {
        const int sc = s.addScenario("Scenario " + std::to_string(i), rgb(60 * i, 40, 200));
        s.setValue(sc, 2020, 0, true);
        s.setValue(sc, 2129, 80 + 10 * i, true);
        s.interpolateScenario(sc);
        s.setLastRowWithData(sc, s.calculateLastRowWithData(sc));
    }
    for (int i = 0; i < 4; ++i)
        s.setParameter(i, ScenarioTable::Parameter::DiscountRate, 4);
    ElementsList& list = p->elements();
    // Steps back from the last element past primary ones, so the charted element is the last
    // non-primary element in the list.
    int last = list.count() - 1;
    while (list.elements(last).isPrimaryElement())
        --last;
    // A tipping value of 1e9 is never reached, so the element stays valid to the end year and has
    // costs in every year.
    list.elements(last).setTippingPointValue(1e9);
    list.elements(last).setInitialCosts(1000);
    list.elements(last).setRecurrentCosts(10);
    *charted = &list.elements(last);
    return p;
}

void BM_CostChartNumbers(benchmark::State& state)
{
    const Element* element = nullptr;
    const auto project = costProject(&element);
    for (auto _ : state) {
        const auto chart =
            costchart::costChart(*project, element, costchart::CalculateMode::NPVCosts);
        benchmark::DoNotOptimize(chart.lines.data());
    }
}

void BM_ParameterEditRedrawsTheChart(benchmark::State& state)
{
    const Element* element = nullptr;
    // Selecting the element is what makes the costs frame chart it.
    EditSession session(costProject(&element));
    session.selection().setId(idOf(*element));
    StandardDialogs dialogs;
    PageContext context(session, dialogs, nullptr);
    context.setHasProject(true);
    CostsFrame frame(context);
    frame.resize(1400, 800);
    frame.show();
    auto* view = frame.findChild<QChartView*>();
    double rate = 4;
    for (auto _ : state) {
        // The rate alternates between 4 and 5, so every push is a real change for scenario 2.
        rate = rate == 4 ? 5 : 4;
        auto made = SetScenarioParameterCommand::create(
            session, 2, ScenarioTable::Parameter::DiscountRate, rate);
        session.push(made.command.release());
        // grab() paints the view synchronously, so the timing includes the chart rebuilt after the
        // push.
        const QPixmap painted = view->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}

} // namespace
} // namespace vantrel

BENCHMARK(vantrel::BM_CostChartNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(vantrel::BM_ParameterEditRedrawsTheChart)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The chart view is a widget, so a QApplication is needed rather than a QGuiApplication.
    return vantrel::bench::runQtBenchmarks<QApplication>(argc, argv);
}
