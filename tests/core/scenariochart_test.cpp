// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario chart: its crossings are the action table's years, its filter, its drawing and
// its marks.
#include "actions/actiontable.h"
#include "casename.h"
#include "csv/csvwriter.h"
#include "project/project.h"
#include "recordingsurface.h"
#include "scenarios/scenariochart.h"
#include "scenarios/scenariotable.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace vantrel {
namespace {

namespace sc = scenariochart;
namespace at = actiontable;

/// A condition-based project with random series (rising, falling, flat, with gaps before the
/// first and after the last value) and actions whose tipping conditions lie inside, on and
/// beyond the series' values.
std::unique_ptr<Project> randomProject(unsigned seed)
{
    // A fixed seed makes each random project the same on every run, so a failing case can be rerun
    // by its seed.
    std::mt19937 rng(seed);
    const auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const auto pick = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    auto p = std::make_unique<Project>();
    // The span runs 3 to 90 years past the begin year, so every draw from the begin year to the
    // end year below has at least four years to choose from.
    const int begin = pick(1990, 2040);
    p->setBeginYear(begin);
    p->setEndYear(begin + pick(3, 90));
    ElementsList& list = p->elements();
    // The current situation gets a tipping value too, but it is the parent of every action added
    // below.
    Element& current = list.addSimpleElement("Current Situation", colors::Gray, uniform(-1, 2), 0,
                                             0, nullptr, 0, 0);
    list.setCurrentElementId(current.id());

    ScenarioTable& s = p->scenarios();
    std::vector<double> values;
    // One to three scenarios. Scenario k's colour has red 40·k, so the scenarios differ in colour.
    for (int k = 0, n = pick(1, 3); k < n; ++k) {
        const int scenario = s.addScenario("Scenario " + std::to_string(k), rgb(40 * k, 0, 0));
        // About a third of the series are flat (slope 0). The rest rise or fall.
        const double slope = pick(0, 2) == 0 ? 0 : uniform(-0.05, 0.08);
        const double start = uniform(-1, 1);
        // One to six values at random years. Two draws may hit the same year, and interpolation
        // fills the years between the entered ones.
        for (int d = 0, m = pick(1, 6); d < m; ++d) {
            const int year = pick(p->beginYear(), p->endYear());
            // The value is rounded to three decimals, so a tipping value copied from it matches
            // exactly. For example, 0.12345 becomes 123.45 after times 1000, rounds to 123, and
            // ends as 0.123.
            const double value =
                std::round((start + slope * (year - p->beginYear()) + uniform(-0.01, 0.01)) *
                           1000) /
                1000;
            s.setValue(scenario, year, value, true);
            values.push_back(value);
        }
        // Interpolation comes before the last row with data is computed, so that row reflects the
        // filled series.
        s.interpolateScenario(scenario);
        s.setLastRowWithData(scenario, s.calculateLastRowWithData(scenario));
    }
    // At least three actions are added, so elements(1) and elements(2) below exist beside the
    // current situation at index 0.
    for (int a = 0, n = pick(3, 15); a < n; ++a) {
        // Some on an entered value exactly, the rest anywhere around the series.
        const double tipping =
            pick(0, 3) == 0
                ? values[static_cast<std::size_t>(pick(0, static_cast<int>(values.size()) - 1))]
                : uniform(-2, 3);
        list.addSimpleElement("Action " + std::to_string(a), rgb(0, 20 * a, 0), tipping, 0, 0,
                              &current, 0, 0);
    }
    // A pathway, which is no action of its own.
    list.addCombinationElement("Pathway", 1, list.elements(1).id(), list.elements(2).id());
    return p;
}

// name labels the instantiated case. make builds a fresh project, so each test gets its own
// project and changes in one test cannot leak into another.
struct ProjectCase {
    std::string name;
    std::function<std::unique_ptr<Project>()> make;
};

std::vector<ProjectCase> projectCases()
{
    // One example file plus forty seeded random projects.
    std::vector<ProjectCase> cases{{"CoastalTown", [] {
                                        return Project::open(
                                            test::examplePath("coastal-town.pathway"));
                                    }}};
    for (unsigned seed = 1; seed <= 40; ++seed)
        cases.push_back({"Random" + std::to_string(seed), [seed] {
                             return randomProject(seed);
                         }});
    return cases;
}

class Crossings : public ::testing::TestWithParam<ProjectCase> {};

// Every action's tipping condition is drawn, and each scenario's ring sits in the year the
// action table shows; a series that never reaches the condition has no ring.
TEST_P(Crossings, AreTheActionTablesYears)
{
    // The project comes from the case's factory, so this test owns it outright.
    const auto project = GetParam().make();
    const ElementsList& list = project->elements();
    const ScenarioTable& scenarios = project->scenarios();
    // The action table is built from the same project, so its texts are the reference the chart
    // must agree with.
    const at::ActionTable table(*project, nullptr, '.');
    const TextRows texts = table.texts();
    const sc::Chart chart = sc::scenarioChart(*project, sc::ConditionFilter::AllActions, 0);

    // Only primary elements are actions. The chart must list one condition for each, in list
    // order, which the checks below assert.
    std::vector<std::int32_t> actions;
    for (int i = 0; i < list.count(); ++i)
        if (list.elements(i).isPrimaryElement())
            actions.push_back(list.elements(i).id());
    ASSERT_EQ(chart.conditions.size(), actions.size());
    ASSERT_EQ(chart.curves.size(), static_cast<std::size_t>(scenarios.scenarioCount()));

    // Each (condition, curve) pair may have at most one ring. A second insert of the same pair
    // returns false.
    std::set<std::pair<int, int>> seen;
    for (const sc::Crossing& x : chart.crossings)
        EXPECT_TRUE(seen.insert({x.condition, x.curve}).second) << "two rings for one pair";
    for (std::size_t c = 0; c < actions.size(); ++c) {
        const sc::Condition& condition = chart.conditions[c];
        ASSERT_EQ(condition.elementId, actions[c]);
        // Text rows are one past the element's index in the list, so row 0 holds no element.
        const int row = list.findIndex(condition.elementId) + 1;
        for (int s = 0; s < scenarios.scenarioCount(); ++s) {
            int column = -1;
            // Finds the table column that shows scenario s's tipping year. The assert below
            // requires that every scenario has one.
            for (int g = 0; g < table.columnCount(); ++g)
                if (table.layout().column(g) == at::ColumnRef{at::Column::ScenarioYear, s})
                    column = g;
            ASSERT_GE(column, 0);
            const auto found = std::find_if(
                chart.crossings.begin(), chart.crossings.end(), [&](const sc::Crossing& x) {
                    return x.condition == static_cast<int>(c) && x.curve == s;
                });
            // The table's year, where the series reaches the condition within the years its
            // curve covers.
            const std::string shown =
                texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const auto& points = chart.curves[static_cast<std::size_t>(s)].points;
            // The short-circuit order matters: stoi only reads the shown text once the series
            // reaches the value and the curve has points. A curve without points, or a year
            // outside its first and last point, expects no ring.
            const bool drawn = scenarios.reachesValue(condition.value, s) && !points.empty() &&
                               std::stoi(shown) >= points.front().year &&
                               std::stoi(shown) <= points.back().year;
            if (drawn) {
                ASSERT_NE(found, chart.crossings.end()) << condition.caption << " / " << s;
                // The ring's year must match the table's text exactly, not just be close to it.
                EXPECT_EQ(std::to_string(found->year), shown)
                    << condition.caption << " under scenario " << s;
            } else {
                EXPECT_EQ(found, chart.crossings.end()) << condition.caption << " / " << s;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Projects, Crossings, ::testing::ValuesIn(projectCases()),
                         test::CaseName());

TEST(ScenarioChart, FilterShowsAllActionsTheSelectedPathwayOrNone)
{
    const auto project = Project::open(test::examplePath("coastal-town.pathway"));
    const auto ids = [&](sc::ConditionFilter filter, std::int32_t selected) {
        std::vector<std::int32_t> shown;
        for (const sc::Condition& c : sc::scenarioChart(*project, filter, selected).conditions)
            shown.push_back(c.elementId);
        return shown;
    };
    // AllActions ignores the selected id and lists every action.
    EXPECT_EQ(ids(sc::ConditionFilter::AllActions, 10),
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    // "Dikes and floating homes, then retreat" and what leads to it.
    EXPECT_EQ(ids(sc::ConditionFilter::SelectedPathway, 10),
              (std::vector<std::int32_t>{1, 3, 8, 10}));
    // An id of 0, or an id that matches no element, selects nothing and shows no condition.
    EXPECT_TRUE(ids(sc::ConditionFilter::SelectedPathway, 0).empty());
    EXPECT_TRUE(ids(sc::ConditionFilter::SelectedPathway, 999).empty());
    const sc::Chart none = sc::scenarioChart(*project, sc::ConditionFilter::None, 10);
    EXPECT_TRUE(none.conditions.empty());
    EXPECT_TRUE(none.crossings.empty());
    // None drops conditions and rings but still draws both scenario curves.
    EXPECT_EQ(none.curves.size(), 2u);
}

TEST(ScenarioChart, TimeBasedProjectsShowTheTippingYearsOfTheTable)
{
    const auto project = Project::open(test::examplePath("river-delta-timebased.pathway"));
    const at::ActionTable table(*project, nullptr, '.');
    const TextRows texts = table.texts();
    const sc::Chart chart = sc::scenarioChart(*project, sc::ConditionFilter::AllActions, 0);
    ASSERT_FALSE(chart.conditionBased);
    // Time-based charts have one row per element, the current situation included, and one mark for
    // each row and curve pair.
    ASSERT_EQ(chart.rows.size(), static_cast<std::size_t>(project->elements().count()));
    ASSERT_EQ(chart.marks.size(), chart.rows.size() * chart.curves.size());
    for (const sc::TimeMark& m : chart.marks) {
        int column = -1;
        for (int g = 0; g < table.columnCount(); ++g)
            if (table.layout().column(g) == at::ColumnRef{at::Column::TimeColumn, m.column})
                column = g;
        ASSERT_GE(column, 0);
        EXPECT_EQ(std::to_string(m.year),
                  texts[static_cast<std::size_t>(m.row + 1)][static_cast<std::size_t>(column)]);
    }
    // Every mark lands inside the plot, none on its frame.
    test::RecordingSurface surface;
    const sc::Layout layout = sc::draw(chart, surface, 800, 500);
    for (const sc::Marker& m : layout.markers) {
        // Strict inequalities: a marker on the plot's left or right frame fails.
        EXPECT_GT(m.x, layout.left);
        EXPECT_LT(m.x, layout.right);
    }
}

// The picture: curves, levels and rings inside the canvas, and what a pointer over a ring
// reads.
TEST(ScenarioChart, DrawsRingsWherePointingNamesElementScenarioAndYear)
{
    const auto project = Project::open(test::examplePath("coastal-town.pathway"));
    const sc::Chart chart = sc::scenarioChart(*project, sc::ConditionFilter::AllActions, 0);
    test::RecordingSurface surface;
    const sc::Layout layout = sc::draw(chart, surface, 1000, 600);
    std::size_t rings = 0;
    for (const test::Primitive& p : surface.primitives()) {
        // Rings are the ellipses filled white. Their count must equal the number of crossings, so
        // no ring is missing or doubled.
        if (p.isEllipse() && p.brushColor == colors::White)
            ++rings;
        if (p.isLine()) {
            // Every line end lies inside the 1000 by 600 canvas, frame included.
            for (int v : {p.x1, p.x2})
                EXPECT_TRUE(v >= 0 && v <= 1000);
            for (int v : {p.y1, p.y2})
                EXPECT_TRUE(v >= 0 && v <= 600);
        }
        if (p.isText()) {
            // Text width is estimated at 8 pixels per byte. The text must end by the canvas's
            // right edge.
            EXPECT_LE(p.x1 + static_cast<int>(p.text.size()) * 8, 1000) << p.text;
        }
    }
    EXPECT_EQ(rings, chart.crossings.size());
    ASSERT_FALSE(chart.crossings.empty());

    // "Raise dikes 0.5 m" under "High-end rise".
    const sc::Crossing* dikes = nullptr;
    for (const sc::Crossing& x : chart.crossings)
        if (chart.conditions[static_cast<std::size_t>(x.condition)].caption ==
                "Raise dikes 0.5 m" &&
            chart.curves[static_cast<std::size_t>(x.curve)].caption == "High-end rise")
            dikes = &x;
    ASSERT_NE(dikes, nullptr);
    // The ring sits at the crossing's year and at the condition's value of 0.5.
    const int x = layout.x(dikes->year);
    const int y = layout.y(0.5);
    // The pointer is 2 pixels right of and 1 pixel above the ring's centre, so hits have some
    // tolerance around the exact point.
    const auto text = sc::markerAt(chart, layout, x + 2, y - 1);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "Raise dikes 0.5 m\nHigh-end rise: " + std::to_string(dikes->year) + " (0.5)");
    // A point just below the top left of the plot, away from rings, names nothing, and the
    // optional stays empty.
    EXPECT_FALSE(sc::markerAt(chart, layout, layout.left + 40, layout.top + 1));
    // The start of a level names its condition, also where its caption found no room.
    const auto level = sc::markerAt(chart, layout, layout.left + 6, layout.y(1.5));
    ASSERT_TRUE(level);
    EXPECT_EQ(*level, "Managed retreat\ntips at 1.5");
}

/// Whether `text` is whole UTF-8: no character cut in two.
bool wholeUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the character's length. Below 0x80 it is one byte, and the top bits
        // 110, 1110 or 11110 mean two, three or four bytes. For example, 0xD0 >> 5 is 6, so two. A
        // byte that fits none of these, such as a continuation byte, yields 0.
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // A zero length, or a character running past the end, means the text was cut inside a
        // character.
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

struct ExtremeCase {
    std::string name;
    std::function<std::unique_ptr<Project>()> make;
};

// One scenario from the given (year, value) pairs and one action tipping at tipping, over the
// years 2000 to 2050.
std::unique_ptr<Project> conditionProject(std::vector<std::pair<int, double>> values,
                                          double tipping)
{
    auto p = std::make_unique<Project>();
    p->setBeginYear(2000);
    p->setEndYear(2050);
    ElementsList& list = p->elements();
    Element& current =
        list.addSimpleElement("Current Situation", colors::Gray, 0, 0, 0, nullptr, 0, 0);
    list.setCurrentElementId(current.id());
    list.addSimpleElement("Action", colors::Red, tipping, 0, 0, &current, 0, 0);
    ScenarioTable& s = p->scenarios();
    const int scenario = s.addScenario("Extreme", colors::Black);
    for (const auto& [year, value] : values)
        s.setValue(scenario, year, value, true);
    s.interpolateScenario(scenario);
    s.setLastRowWithData(scenario, s.calculateLastRowWithData(scenario));
    return p;
}

// Values a file may hold however odd: the chart is drawn in bounded time, every position a
// pixel, every label a few characters.
TEST(ScenarioChart, ExtremeValuesAreDrawnInBoundedTime)
{
    const std::vector<ExtremeCase> cases{
        {"largest tipping value",
         [] {
             // 1.79e308 lies near the largest double, so any scale arithmetic on it can overflow
             // to infinity.
             return conditionProject({{2000, 0}, {2050, 1}}, 1.79e308);
         }},
        {"series from -1e308 to 1e308",
         [] {
             // The span 1e308 − (−1e308) = 2e308 exceeds the largest double, so a naive
             // subtraction gives infinity.
             return conditionProject({{2000, -1e308}, {2050, 1e308}}, 0);
         }},
        {"a span below the doubles' spacing",
         [] {
             // Near 1e17 adjacent doubles are 16 apart (2^56 ≤ 1e17 < 2^57, 56 − 52 = 4, 2^4 =
             // 16). So 1e17 + 16 is the very next double, and the span is a single step.
             return conditionProject({{2000, 1e17}, {2050, 1e17 + 16}}, 1e17);
         }},
        {"a span of 1e-300",
         [] {
             // The span of 1e-300 is tiny but not zero. Dividing a pixel range by it can overflow.
             return conditionProject({{2000, 0}, {2050, 1e-300}}, 5e-301);
         }},
        {"years at the integer limits",
         [] {
             auto p = Project::newProject(PathwayType::TimeBased);
             Element& current = p->elements().elements(0);
             // Tipping years at the int32 maximum and minimum. Their difference does not fit in
             // int32.
             current.setTippingTimeValue(0, std::numeric_limits<std::int32_t>::max());
             Element& a =
                 p->elements().addSimpleElement("Action", colors::Red, 0, 0, 0, &current, 0, 0);
             a.setTippingTimeValue(0, std::numeric_limits<std::int32_t>::min());
             return p;
         }},
    };
    for (const ExtremeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto project = c.make();
        const sc::Chart chart = sc::scenarioChart(*project, sc::ConditionFilter::AllActions, 0);
        test::RecordingSurface surface;
        const sc::Layout layout = sc::draw(chart, surface, 800, 500);
        // Tick counts are capped however wide or narrow the range.
        EXPECT_LE(layout.valueTicks, sc::MaxTicks);
        EXPECT_LE(layout.yearTicks, sc::MaxTicks);
        // Bounded output: fewer than 5000 primitives, coordinates within two million pixels, and
        // labels of at most 40 bytes.
        EXPECT_LT(surface.primitives().size(), 5000u);
        for (const test::Primitive& p : surface.primitives()) {
            for (int v : {p.x1, p.y1, p.x2, p.y2})
                EXPECT_LE(std::abs(v), 2000000);
            if (p.isText()) {
                EXPECT_LE(p.text.size(), 40u) << p.text;
            }
        }
    }
}

TEST(ScenarioChart, CaptionsAreCutBetweenCharacters)
{
    auto project = Project::open(test::examplePath("coastal-town.pathway"));
    std::string caption;
    // Cycles through byte sequences of two, three and four bytes, so a cut at any byte count can
    // land inside any of them.
    for (int i = 0; i < 5000; ++i)
        caption += i % 3 == 0 ? "\xC3\xA9" : i % 3 == 1 ? "\xE2\x82\xAC" : "\xF0\x9F\x8C\x8A";
    // The same long caption goes to an action and to the x-axis title, so both label paths must
    // cut it.
    project->elements().elements(1).setCaption(caption);
    project->graphics().setXAxisTitle(caption);
    const sc::Chart chart = sc::scenarioChart(*project, sc::ConditionFilter::AllActions, 0);
    test::RecordingSurface surface;
    sc::draw(chart, surface, 600, 400);
    int cut = 0;
    for (const test::Primitive& p : surface.primitives())
        if (p.isText()) {
            // Each drawn text must consist of whole characters. The failure message prints its
            // byte length.
            EXPECT_TRUE(wholeUtf8(p.text)) << p.text.size();
            cut += p.text.ends_with("\xE2\x80\xA6") ? 1 : 0;
        }
    // At least the two long captions end with the three-byte cut marker.
    EXPECT_GE(cut, 2);
}

// A caption of any length is cut to the plot, and costs a few measurements, not one per letter.
TEST(ScenarioChart, LongCaptionsAreCutToThePlot)
{
    auto project = Project::open(test::examplePath("coastal-town.pathway"));
    // A caption of 100000 letters. The measurer below counts its calls and reports 8 pixels per
    // byte, 16 high.
    project->elements().elements(1).setCaption(std::string(100000, 'W'));
    const sc::Chart chart = sc::scenarioChart(*project, sc::ConditionFilter::AllActions, 0);
    int measured = 0;
    test::RecordingSurface surface([&measured](const std::string& text, int) {
        ++measured;
        return TextExtent{static_cast<int>(text.size()) * 8, 16};
    });
    const sc::Layout layout = sc::draw(chart, surface, 1000, 600);
    for (const test::Primitive& p : surface.primitives()) {
        if (p.isText()) {
            // The same 8 pixels per byte as the measurer, so this check agrees with what the chart
            // was told.
            EXPECT_LE(p.x1 + static_cast<int>(p.text.size()) * 8, layout.width) << p.text.size();
        }
    }
    // Fewer than 1000 measurements for a 100000-letter caption, so the cut cannot measure letter
    // by letter.
    EXPECT_LT(measured, 1000);
}

// span over parts is the raw step. step is the result expected from it.
struct StepCase {
    double span;
    int parts;
    double step;
};

TEST(ScenarioChart, StepsAreOneTwoOrFiveTimesAPowerOfTen)
{
    // The cases round span/parts up to the next one, two or five times a power of ten. For
    // example, 74/14 ≈ 5.29 gives 10, and 1/3 ≈ 0.33 gives 0.5. A span of zero or below, or zero
    // parts, gives 1.
    for (const StepCase& c :
         {StepCase{1.6, 8, 0.2}, StepCase{74, 14, 10}, StepCase{1, 3, 0.5}, StepCase{100, 10, 10},
          StepCase{0.003, 3, 0.001}, StepCase{0, 5, 1}, StepCase{-3, 5, 1}, StepCase{5, 0, 1}})
        EXPECT_DOUBLE_EQ(sc::niceStep(c.span, c.parts), c.step) << c.span << " / " << c.parts;
}

} // namespace
} // namespace vantrel
