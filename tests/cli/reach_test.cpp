// SPDX-License-Identifier: GPL-3.0-or-later
#include "casename.h"
#include "projectjson.h"
#include "scenarios/scenariotable.h"

#include <gtest/gtest.h>
#include <memory>

namespace vantrel {
namespace {

/// A table from 2020 with one scenario holding `values` in consecutive years.
std::unique_ptr<ScenarioTable> tableWith(const std::vector<double>& values)
{
    // The table spans one year per value, from 2020 up to 2019 plus the count: three values give
    // the years 2020 to 2022.
    auto years = std::make_shared<ProjectYears>();
    years->setBeginYear(2020);
    years->setEndYear(2019 + static_cast<std::int32_t>(values.size()));
    auto t = std::make_unique<ScenarioTable>(years);
    t->setUpScenarioGridFinalPhase(PathwayType::ConditionBased);
    // This is the table's only scenario, so the tests address it as scenario 0.
    const int s = t->addScenario("s", colors::Red);
    // Value i goes to year 2020 + i, so the series fills the timeframe exactly.
    for (std::size_t i = 0; i < values.size(); ++i)
        t->setValue(s, 2020 + static_cast<std::int32_t>(i), values[i], true);
    // The gaps are interpolated before the last row with data is worked out, so that row is
    // computed from the filled series.
    t->interpolateScenario(s);
    t->setLastRowWithData(s, t->calculateLastRowWithData(s));
    return t;
}

// A series, the value looked for in it, and whether the scenario is expected to reach that value.
struct ReachCase {
    const char* name;
    std::vector<double> series;
    double value;
    bool reached;
};
class ScenarioReach : public testing::TestWithParam<ReachCase> {};

// "reached" is what tells a script that the tipping year is a real year and not the end year
// standing in for "never within the timeframe".
TEST_P(ScenarioReach, TellsARealYearFromTheStandInEndYear)
{
    const auto& c = GetParam();
    const auto t = tableWith(c.series);
    EXPECT_EQ(cli::scenarioReachesValue(*t, 0, c.value), c.reached);
    if (!c.reached) {
        // For a value that is not reached, the year comes back as the begin or end year. For
        // example, {1, 2, 3} with 3.5 gives 2020 or 2022, so only the flag tells it apart from a
        // real tipping year.
        const double year = t->yearOfValue(c.value, 0);
        EXPECT_TRUE(year == t->beginYear() || year == t->endYear()) << year;
    }
}

// Each expectation is consistent with the last value being at or past the value in the series'
// direction. For example, {1, 4, 2} with 3 ends at 2, short of 3, so it is not reached even though
// it passes 3 on the way. Flat series count only an exact match.
INSTANTIATE_TEST_SUITE_P(Series, ScenarioReach,
                         testing::Values(ReachCase{"RisingPassesTheValue", {1, 2, 3}, 2.5, true},
                                         ReachCase{"RisingEndsOnTheValue", {1, 2, 3}, 3, true},
                                         ReachCase{"RisingStaysBelow", {1, 2, 3}, 3.5, false},
                                         ReachCase{"RisingStartsBeyond", {1, 2, 3}, 0.5, true},
                                         ReachCase{
                                             "RisingPeaksThenFallsBelow", {1, 4, 2}, 3, false},
                                         ReachCase{"FallingPassesTheValue", {3, 2, 1}, 1.5, true},
                                         ReachCase{"FallingStaysAbove", {3, 2, 1}, 0.5, false},
                                         ReachCase{"FallingStartsBeyond", {3, 2, 1}, 4, true},
                                         ReachCase{"FlatOnTheValue", {2, 2, 2}, 2, true},
                                         ReachCase{"FlatBelowTheValue", {2, 2, 2}, 3, false},
                                         ReachCase{"FlatAboveTheValue", {2, 2, 2}, 1, false}),
                         test::CaseName());

// Scenario 1 (one past the only scenario) and -1 are both out of range, and both give false.
TEST(ScenarioReach, AScenarioThatDoesNotExistReachesNothing)
{
    const auto t = tableWith({1, 2, 3});
    EXPECT_FALSE(cli::scenarioReachesValue(*t, 1, 2));
    EXPECT_FALSE(cli::scenarioReachesValue(*t, -1, 2));
}

struct ColorCase {
    const char* name;
    Color color;
    // A null hex marks a colour for which colorHex is expected to return an empty optional.
    const char* hex; // nullptr: no colour
};
class ColorHex : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorHex, IsThePaintedColour)
{
    const auto hex = cli::colorHex(GetParam().color);
    if (GetParam().hex)
        EXPECT_EQ(hex, std::optional<std::string>(GetParam().hex));
    else
        EXPECT_FALSE(hex.has_value());
}

// The hex is lowercase, with a leading '#' and red first: rgb(0xC0, 0x01, 0xAB) gives "#c001ab".
// The two raw values are expected to map to the fixed strings given.
INSTANTIATE_TEST_SUITE_P(Colors, ColorHex,
                         testing::Values(ColorCase{"RedInTheLowByte", rgb(0xC0, 0x01, 0xAB),
                                                   "#c001ab"},
                                         ColorCase{"None", colors::None, nullptr},
                                         ColorCase{"SystemButtonFace", 0xFF00000F, "#f0f0f0"},
                                         ColorCase{"Default", 0x20000000, "#000000"}),
                         test::CaseName());

} // namespace
} // namespace vantrel
