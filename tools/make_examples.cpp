// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the bundled example projects through the model, so they are always files that the
// program itself produces. Usage: make_examples OUTPUT_FOLDER
#include "project/project.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

using namespace vantrel;

namespace {

// Adds a simple action to the project's element list with its tipping value, initial and recurrent
// costs and the element it follows, then sets its three scores; the returned reference points into
// the project's list.
Element& action(Project& p, const char* name, Color color, double tipping, double initial,
                double recurrent, const Element* after, int s1, int s2, int s3)
{
    Element& e =
        p.elements().addSimpleElement(name, color, tipping, initial, recurrent, after, 0, 0);
    e.setScore1(s1);
    e.setScore2(s2);
    e.setScore3(s3);
    return e;
}

// Builds a combination from the ids of two elements already in the list, then sets whether they
// run in sequence or together; the tipping value is the combination's own and is not derived from
// its parts.
Element& pathway(Project& p, const char* name, double tipping, const Element& first,
                 const Element& second, CombinationType type)
{
    Element& e = p.elements().addCombinationElement(name, tipping, first.id(), second.id());
    e.setCombinationType(type);
    return e;
}

void addYearlySeries(ScenarioTable& s, int scenario, double linear, double quadratic)
{
    // Fills every year from beginYear through endYear inclusive, with t counting years since the
    // first one.
    for (std::int32_t y = s.beginYear(); y <= s.endYear(); ++y) {
        const double t = y - s.beginYear();
        // Sea-level rise in metres above today, rounded to the millimetre as published series are.
        s.setValue(scenario, y, std::round((linear * t + quadratic * t * t) * 1000) / 1000, true);
    }
    // The last row with data is recorded only after all values are written, so the calculation
    // sees the whole series.
    s.setLastRowWithData(scenario, s.calculateLastRowWithData(scenario));
}

// Builds a condition-based example measured in metres of sea-level rise, in which each action tips
// at a higher rise than the one before.
std::unique_ptr<Project> coastalTown()
{
    auto p = Project::newProject(PathwayType::ConditionBased, 2026);
    Element& current = p->elements().elements(0);
    // Element 0 is the existing situation, which tips at 0.1 m, so every action below starts after
    // it.
    current.setTippingPointValue(0.1);

    Element& beach =
        action(*p, "Beach nourishment", rgb(230, 180, 40), 0.25, 2.5e6, 0.4e6, &current, 4, 3, 4);
    Element& dike =
        action(*p, "Raise dikes 0.5 m", rgb(30, 90, 200), 0.5, 12e6, 0.3e6, &current, 3, 4, 2);
    Element& floating =
        action(*p, "Floating homes", rgb(20, 160, 150), 0.8, 8e6, 0.2e6, &current, 2, 3, 3);
    Element& barrier =
        action(*p, "Storm surge barrier", rgb(200, 40, 40), 1.2, 95e6, 1.5e6, &current, 1, 5, 1);
    Element& retreat =
        action(*p, "Managed retreat", rgb(120, 70, 160), 1.5, 60e6, 0.1e6, &current, 1, 2, 5);
    beach.setCoBenefits(0.2e6);
    floating.setCoBenefits(0.1e6);
    retreat.setCoBenefits(0.3e6);

    Element& beachThenDike =
        pathway(*p, "Beach nourishment, then dikes", 0.5, beach, dike, CombinationType::Sequence);
    beachThenDike.setTransferCosts(1e6);
    Element& dikeAndFloating =
        pathway(*p, "Dikes with floating homes", 0.9, dike, floating, CombinationType::Combine);
    Element& dikeThenBarrier =
        pathway(*p, "Dikes, then barrier", 1.2, dike, barrier, CombinationType::Sequence);
    dikeThenBarrier.setTransferCosts(4e6);
    // The first part here is itself a combination, so combinations can nest; the element is
    // dimmed.
    Element& toRetreat = pathway(*p, "Dikes and floating homes, then retreat", 1.5, dikeAndFloating,
                                 retreat, CombinationType::Sequence);
    toRetreat.setDimmed(true);

    ScenarioTable& s = p->scenarios();
    const int low = s.addScenario("Moderate rise", rgb(0, 128, 0));
    const int high = s.addScenario("High-end rise", rgb(192, 0, 0));
    // Worked numbers at t = 50: the moderate series gives 0.004·50 + 0.00004·2500 = 0.3 m, and the
    // high-end series gives 0.3 + 0.4 = 0.7 m.
    addYearlySeries(s, low, 0.004, 0.00004);
    addYearlySeries(s, high, 0.006, 0.00016);
    // Both scenarios are discounted at 3; only the moderate one grows at 1.5 instead of 1.
    for (int sc : {low, high}) {
        s.setParameter(sc, ScenarioTable::Parameter::DiscountRate, 3);
        s.setParameter(sc, ScenarioTable::Parameter::GrowthRate, sc == low ? 1.5 : 1);
    }

    PathwayGraphics& g = p->graphics();
    g.setMinTippingPointValue(0);
    // The axis ends at 1.5 m, the tipping point of managed retreat, which is the highest among the
    // actions.
    g.setMaxTippingPointValue(1.5);
    g.setTicksXAxis(4);
    g.setXAxisDecimalPlaces(1);
    g.setXAxisTitle("Sea-level rise [m]");
    g.setDrawingAreaHeight(700);

    BenefitCurve& b = p->benefits();
    b.benefitsSetMinMax(0, 50);
    // Steps 0 through nrOfSteps inclusive get 10 each, so step 3 holds 30.
    for (int i = 0; i <= b.nrOfSteps(); ++i)
        b.setStepBenefit(i, 10.0 * i);

    // This runs last because it reads both the finished element list and the scenarios.
    p->graphics().autoCalculateYCoordinates(p->elements(), p->scenarios());
    return p;
}

// Builds a time-based example in which each element tips in a given year under each of two
// climates, with one tipping-time column per climate.
std::unique_ptr<Project> riverDelta()
{
    auto p = Project::newProject(PathwayType::TimeBased);
    ElementsList& list = p->elements();
    list.setTippingTimeColumnCaptions(0, "Moderate climate");
    list.setTippingTimeColumnColors(0, rgb(0, 128, 0));
    // Adds a second column, so columns 0 and 1 exist for the captions, colours and tipping years
    // below.
    list.addTippingTimeColumns(1);
    list.setTippingTimeColumnCaptions(1, "Extreme climate");
    list.setTippingTimeColumnColors(1, rgb(192, 0, 0));
    ScenarioTable& s = p->scenarios();
    s.setScenarioName(0, "Moderate climate");
    // Gives the scenario table a second column that matches the second tipping-time column, which
    // lets the loop below set rates for scenarios 0 and 1.
    s.addColumnForNewTimeColumn("Extreme climate");
    for (int sc = 0; sc < 2; ++sc)
        s.setParameter(sc, ScenarioTable::Parameter::DiscountRate, 4);
    p->setBeginYear(2025);
    p->setEndYear(2100);

    Element& current = list.elements(0);
    current.setTippingTimeValue(0, 2035);
    current.setTippingTimeValue(1, 2030);

    struct Years {
        std::int32_t moderate;
        std::int32_t extreme;
    };
    // The moderate year goes in as the tipping argument, and the extreme year is then written to
    // column 1.
    auto timed = [&](const char* name, Color color, Years y, double initial, double recurrent,
                     const Element* after, int s1, int s2, int s3) -> Element& {
        Element& e = action(*p, name, color, y.moderate, initial, recurrent, after, s1, s2, s3);
        e.setTippingTimeValue(1, y.extreme);
        return e;
    };
    Element& retention =
        timed("Retention basins", rgb(40, 140, 200), {2055, 2042}, 18e6, 0.3e6, &current, 3, 3, 4);
    Element& embankments =
        timed("Higher embankments", rgb(110, 80, 40), {2065, 2048}, 40e6, 0.6e6, &current, 2, 4, 2);
    Element& room = timed("Room for the river", rgb(60, 170, 70), {2090, 2070}, 120e6, 0.5e6,
                          &current, 4, 5, 5);
    Element& proof = timed("Flood-proof buildings", rgb(220, 120, 30), {2080, 2060}, 30e6, 0.2e6,
                           &current, 2, 2, 3);
    Element& retentionThenRoom = pathway(*p, "Retention, then room for the river", 2090, retention,
                                         room, CombinationType::Sequence);
    // For a time-based combination, column 0 takes its year from the tipping argument and column 1
    // has to be set separately.
    retentionThenRoom.setTippingTimeValue(1, 2070);
    Element& embankmentsAndProof = pathway(*p, "Embankments with flood-proofing", 2085, embankments,
                                           proof, CombinationType::Combine);
    embankmentsAndProof.setTippingTimeValue(1, 2066);

    p->addCalculatedCostCol(0, 2050);
    p->addCalculatedCostCol(1, 2050);

    PathwayGraphics& g = p->graphics();
    // The x axis spans the project's years from 2025 to 2100.
    g.setMinTippingPointValue(2025);
    g.setMaxTippingPointValue(2100);
    g.setTicksXAxis(4);
    g.setXAxisTitle("Year");
    p->graphics().autoCalculateYCoordinates(p->elements(), p->scenarios());
    return p;
}

} // namespace

// Exits with 2 on a wrong argument count, with 1 if building or saving either project throws,
// printing the exception's message, and with 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_examples OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    try {
        // The coastal project is saved first, so if the river-delta project fails, the first file
        // has already been written.
        coastalTown()->save(folder + "/coastal-town.pathway");
        riverDelta()->save(folder + "/river-delta-timebased.pathway");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
