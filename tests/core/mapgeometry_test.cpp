// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry of the pathway map: value axis, rows, horizontal layout, start line and bands.
#include "mapfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace vantrel {
namespace {

using test::MapFixture;

// One row of the value-to-pixel table. `width` defaults to 1000, the drawing width every case but
// NoGraphWidth uses, which gives the default axis from x 210 to 950.
struct AxisCase {
    const char* name;
    double min;
    double max;
    double value;
    int expectedX;
    int width = 1000;
};

class ValueToX : public ::testing::TestWithParam<AxisCase> {};

// Each case builds fresh graphics, so no scale state carries over between rows; only width,
// minimum and maximum are set before the conversion.
TEST_P(ValueToX, MapsValueToPixel)
{
    const AxisCase& c = GetParam();
    PathwayGraphics g;
    g.setDrawingAreaWidth(c.width);
    g.setMinTippingPointValue(c.min);
    g.setMaxTippingPointValue(c.max);
    EXPECT_EQ(g.xCoordinateOfTippingValue(c.value), c.expectedX);
}

// Infinity and NaN come in as table values for the damaged-file rows below; NaN compares unequal
// to everything, so its row checks which edge such a value falls to.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Worked numbers at the default scale: 50 gives 210 + 50 × 7.4 = 580 and 150 gives 210 + 1110 =
// 1320. In the rounding rows 2.5 lands on 212.5 and rounds to 212, 3.5 on 213.5 and rounds to 214,
// and on the −10..730 axis −7.5 is 2.5 units in, again 212. With width 260 the value 50 lands on
// the left edge, 210.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueToX,
    ::testing::Values(
        // Defaults: 7.4 pixels per unit from x 210 to 950.
        AxisCase{"Minimum", 0, 100, 0, 210}, AxisCase{"Middle", 0, 100, 50, 580},
        AxisCase{"Maximum", 0, 100, 100, 950},
        AxisCase{"BelowMinimumClampsToLeftEdge", 0, 100, -5, 210},
        AxisCase{"AboveMaximumIsNotLimited", 0, 100, 150, 1320},
        // One pixel per unit: halves go to the even neighbour.
        AxisCase{"HalfRoundsDownToEven", 0, 740, 2.5, 212},
        AxisCase{"HalfRoundsUpToEven", 0, 740, 3.5, 214},
        AxisCase{"NegativeHalfRoundsToEven", -10, 730, -7.5, 212},
        // Reversed axis: the scale is negative, so values above the minimum sit on the left.
        AxisCase{"ReversedAboveMinimum", 100, 0, 150, 210},
        AxisCase{"ReversedBetween", 100, 0, 50, 580},
        AxisCase{"ReversedBelowMinimum", 100, 0, 0, 950},
        // Equal minimum and maximum: the minimum and below on the left edge, above on the right.
        AxisCase{"EqualAtMinimum", 50, 50, 50, 210}, AxisCase{"EqualBelow", 50, 50, 49, 210},
        AxisCase{"EqualAbove", 50, 50, 51, 950},
        // Values from a damaged file stay within the coordinate range.
        AxisCase{"HugeValueIsClamped", 0, 100, 1e300,
                 static_cast<int>(PathwayGraphics::MaxCoordinate)},
        AxisCase{"InfiniteValueIsClamped", 0, 100, Inf,
                 static_cast<int>(PathwayGraphics::MaxCoordinate)},
        AxisCase{"NotANumberGoesLeft", 0, 100, NaN, 210},
        AxisCase{"InfiniteRangeGoesLeft", -1e308, 1e308, 5, 210},
        AxisCase{"NoGraphWidth", 0, 100, 50, 210, 260}),
    test::CaseName());

// The reverse conversion is checked on a default graphics object: x 136 is 74 pixels left of 210,
// so −74 / 7.4 = −10. With equal minimum and maximum any x returns that one value, 5.
TEST(XToValue, InvertsTheScaleWithoutRounding)
{
    PathwayGraphics g;
    EXPECT_DOUBLE_EQ(g.tippingValueOfXCoordinate(580), 50);
    EXPECT_DOUBLE_EQ(g.tippingValueOfXCoordinate(210), 0);
    EXPECT_DOUBLE_EQ(g.tippingValueOfXCoordinate(211), 1 / 7.4);
    // Left of the band it is not limited.
    EXPECT_DOUBLE_EQ(g.tippingValueOfXCoordinate(136), -10);
    g.setMinTippingPointValue(5);
    g.setMaxTippingPointValue(5);
    EXPECT_EQ(g.tippingValueOfXCoordinate(700), 5);
}

// Expected x-axis band height for a pathway type and scenario count. For condition-based maps 0
// scenarios give 80, 1 gives 210 and 2 give 270; time-based maps stay at 80 whatever the count.
struct AxisHeightCase {
    const char* name;
    PathwayType type;
    int scenarios;
    int expected;
};

class AxisHeight : public ::testing::TestWithParam<AxisHeightCase> {};

TEST_P(AxisHeight, FollowsProjectTypeAndScenarioCount)
{
    const auto& c = GetParam();
    EXPECT_EQ(PathwayGraphics::xAxisHeightFor(c.type, c.scenarios), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AxisHeight,
    ::testing::Values(AxisHeightCase{"ConditionNoScenario", PathwayType::ConditionBased, 0, 80},
                      AxisHeightCase{"ConditionOneScenario", PathwayType::ConditionBased, 1, 210},
                      AxisHeightCase{"ConditionTwoScenarios", PathwayType::ConditionBased, 2, 270},
                      AxisHeightCase{"TimeNoScenario", PathwayType::TimeBased, 0, 80},
                      AxisHeightCase{"TimeThreeScenarios", PathwayType::TimeBased, 3, 80}),
    test::CaseName());

// The band heights must add up: 310 + 270 equals 500 + 80, so the 190 extra axis pixels come out
// of the graph band. The lone current situation sits at 10 + 310 / 2 = 165.
TEST(AxisHeight, IsAppliedByTheAutomaticRowsAndShrinksTheGraphBand)
{
    MapFixture m;
    m.scenarios.addScenario("Low", colors::Black);
    m.scenarios.addScenario("High", colors::Black);
    m.layoutRows();
    const MapLayout layout = m.layout();
    EXPECT_EQ(layout.xAxisHeight(), 270);
    EXPECT_EQ(m.graphics.graphHeight(layout), 310);
    EXPECT_EQ(m.graphics.graphHeightFor(PathwayType::ConditionBased, 2), 310);
    // A single action lies in the middle of the 310-pixel band.
    EXPECT_EQ(m.current->yCoord(), 165);

    // Three time columns and no scenarios: the time-based axis keeps its 80-pixel band.
    MapFixture t(PathwayType::TimeBased, 3);
    t.layoutRows();
    EXPECT_EQ(t.layout().xAxisHeight(), 80);
}

struct ActionRowsCase {
    const char* name;
    int extraActions;
    std::vector<int> rows;
};

class ActionRows : public ::testing::TestWithParam<ActionRowsCase> {};

// The fixture already holds the current situation, so `extraActions` more give a list of
// extraActions + 1 actions. Their rows are collected in list order, matching the order of `rows`.
TEST_P(ActionRows, SpreadOverTheGraphBand)
{
    const auto& c = GetParam();
    MapFixture m;
    for (int i = 0; i < c.extraActions; ++i)
        m.action("A" + std::to_string(i), colors::Red, 20 + i);
    m.layoutRows();
    std::vector<int> rows;
    for (int i = 0; i < m.list.count(); ++i)
        rows.push_back(m.list.elements(i).yCoord());
    EXPECT_EQ(rows, c.rows);
}

// With the default 500-pixel band, the single action of the One case sits in the middle at 10 +
// 250 = 260.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionRows,
    ::testing::Values(ActionRowsCase{"One", 0, {260}},
                      // GH / 3 = 166.67: rows 0, 166.67 and 333.33 rounded, plus the top margin.
                      ActionRowsCase{"Three", 2, {10, 177, 343}},
                      // GH / 4 = 125 exactly.
                      ActionRowsCase{"Four", 3, {10, 135, 260, 385}}),
    test::CaseName());

// Current, A and B are the three actions, on rows 10, 177 and 343. Pathways into B that tip after
// B's 60 are pushed below B's row in steps of the y offset (6). `later` moves 2 steps and
// `alsoLater` 3 steps plus its own tweak of 3.
TEST(PathwayRows, LieOnTheirActionOrParallelBelowWhenTheyTipLater)
{
    MapFixture m;
    Element& a = m.action("A", colors::Red, 40);
    Element& b = m.action("B", colors::Black, 60);
    Element& earlier = m.pathway(50, a, b); // tips before B: on B's row
    Element& later = m.pathway(70, a, b);   // tips after B; second child of B
    Element& alsoLater = m.pathway(80, a, b);
    alsoLater.setTweakY(3);
    m.graphics.setYOffset(6);
    m.layoutRows();
    EXPECT_EQ(b.yCoord(), 343);
    EXPECT_EQ(earlier.yCoord(), 343);
    EXPECT_EQ(later.yCoord(), 343 + 2 * 6);
    EXPECT_EQ(alsoLater.yCoord(), 343 + 3 * 6 + 3);
}

// Rows are set in list order. Swapping p and B puts p first, so p copies B's hand-set row 77
// before B itself is moved to 343.
TEST(PathwayRows, TakeTheSecondsRowAsItIsAtThatMoment)
{
    MapFixture m;
    Element& a = m.action("A", colors::Red, 40);
    a.setYCoord(999);
    // The pathway element stands before the second it continues into: it sees the old row.
    Element& b = m.action("B", colors::Black, 60);
    b.setYCoord(77);
    Element& p = m.pathway(50, a, b);
    m.list.exchange(m.list.indexOf(&p), m.list.indexOf(&b));
    m.layoutRows();
    EXPECT_EQ(p.yCoord(), 77);
    EXPECT_EQ(b.yCoord(), 343);
}

// In column 0, p (2040) tips before A (2050); in column 1, after A (2030). The automatic rows put
// p on A's row, while calculateYCoordinate for series 1 places it 5 below A.
TEST(PathwayRows, TestTippingInColumnZeroWhateverTheSeries)
{
    MapFixture m(PathwayType::TimeBased, 2);
    Element& a = m.action("A", colors::Red, 0);
    a.setTippingTimeValue(0, 2050);
    a.setTippingTimeValue(1, 2030);
    Element& p = m.pathway(0, *m.current, a);
    p.setTippingTimeValue(0, 2040); // earlier than A in column 0, later in column 1
    p.setTippingTimeValue(1, 2040);
    m.layoutRows();
    EXPECT_EQ(p.yCoord(), a.yCoord());
    EXPECT_EQ(m.graphics.calculateYCoordinate(p, 1, m.graphics.graphHeight(m.layout(1))),
              a.yCoord() + 5);
}

// Expected horizontal extent of an element that continues from action A (tipping 40, x 506).
struct LayoutCase {
    const char* name;
    double tipping;
    int tweakX;
    int expectedStart;
    int expectedEnd;
    int expectedOvershoot;
};

class HorizontalLayout : public ::testing::TestWithParam<LayoutCase> {};

// Both extents must agree: elementExtent and the one stored by layout() at the element's index.
TEST_P(HorizontalLayout, StartsWhereThePredecessorTipsAndOvershoots)
{
    const auto& c = GetParam();
    MapFixture m; // the current situation tips at 10 (x 284)
    Element& a = m.action("A", colors::Red, 40);
    Element& e = m.action("E", colors::Red, c.tipping, &a);
    e.setTweakX(c.tweakX);
    const ElementExtent extent = m.graphics.elementExtent(e, 0);
    EXPECT_EQ(extent.xCoordStart, c.expectedStart);
    EXPECT_EQ(extent.xCoordEnd, c.expectedEnd);
    EXPECT_EQ(extent.overshoot, c.expectedOvershoot);
    EXPECT_EQ(m.layout().extent(m.indexOf(e)), extent);
}

// E tipping at 50 reaches 580, and its end 590 adds the overshoot of 10. At or below the current
// situation's tipping 10 (x 284) there is no overshoot, and at 5 the end 247 lies left of the
// start. A tweak of −4 shifts only the start, 506 to 502.
INSTANTIATE_TEST_SUITE_P(
    Table, HorizontalLayout,
    ::testing::Values(LayoutCase{"Overshoots", 50, 0, 506, 590, 10},
                      LayoutCase{"TweakMovesOnlyTheStart", 50, -4, 502, 590, 10},
                      LayoutCase{"AtCurrentSituationNoOvershoot", 10, 0, 506, 284, 0},
                      LayoutCase{"BelowCurrentSituationNoOvershoot", 5, 0, 506, 247, 0}),
    test::CaseName());

// Minimum −10 and maximum 90 keep 7.4 pixels per unit. The start is 210 plus the tweak 3, giving
// 213. The end, at tipping 10, is 20 units in: 210 + 148 = 358.
TEST(HorizontalLayout, CurrentSituationStartsAtTheMinimumAndNeverOvershoots)
{
    MapFixture m;
    m.graphics.setMinTippingPointValue(-10);
    m.graphics.setMaxTippingPointValue(90);
    m.current->setTweakX(3);
    const ElementExtent extent = m.graphics.elementExtent(*m.current, 0);
    EXPECT_EQ(extent.xCoordStart, 213);
    EXPECT_EQ(extent.xCoordEnd, 358);
    EXPECT_EQ(extent.overshoot, 0);
}

// From 2000 to 2100 is again 7.4 pixels a year. In series 0 the current situation tips in 2010
// (284) and A in 2050 (580 plus the overshoot of 10).
TEST(HorizontalLayout, TimeBasedUsesTheSeriesColumn)
{
    MapFixture m(PathwayType::TimeBased, 2);
    m.graphics.setMinTippingPointValue(2000);
    m.graphics.setMaxTippingPointValue(2100);
    m.current->setTippingTimeValue(0, 2010);
    m.current->setTippingTimeValue(1, 2020);
    Element& a = m.action("A", colors::Red, 0);
    a.setTippingTimeValue(0, 2050);
    a.setTippingTimeValue(1, 2015); // before the current situation in column 1
    const int i = m.indexOf(a);
    const MapLayout first = m.layout(0);
    EXPECT_EQ(first.xCoordStart(i), 284);
    EXPECT_EQ(first.xCoordEnd(i), 580 + 10);
    const MapLayout second = m.layout(1);
    EXPECT_EQ(second.series(), 1);
    // In series 1 the current situation tips in 2020, giving start 358, and A in 2015, giving end
    // 321. The end lies left of the start, so there is no overshoot.
    EXPECT_EQ(second.xCoordStart(i), 358);
    EXPECT_EQ(second.xCoordEnd(i), 321);
    EXPECT_EQ(second.overshoot(i), 0);
    // A column the element does not have reads as year 0.
    EXPECT_EQ(m.graphics.elementExtent(a, 7).xCoordEnd, 210);
}

// The start line runs from the highest to the lowest row among the current situation and the
// actions whose predecessor is the current situation. Here those rows are 200, 120 and 260; C (row
// 20) and the pathway element (row 400) do not count.
TEST(StartLine, SpansTheCurrentSituationAndTheActionsStartingFromIt)
{
    MapFixture m;
    m.current->setYCoord(200);
    Element& a = m.action("A", colors::Red, 40);
    a.setYCoord(120);
    Element& b = m.action("B", colors::Red, 40);
    b.setYCoord(260);
    Element& c = m.action("C", colors::Red, 50, &a); // starts from A, not from the start
    c.setYCoord(20);
    Element& p = m.pathway(60, *m.current, b); // not an action
    p.setYCoord(400);
    EXPECT_EQ(m.graphics.startLineTop(m.list), 120);
    EXPECT_EQ(m.graphics.startLineBottom(m.list), 260);
}

// Clearing the current id leaves every action with a null predecessor starting at value 0, x 210.
// C still starts where A tips (506). With four actions the rows are 10, 135, 260 and 385, so the
// start line runs from the former current situation at 10 down to B at 260.
TEST(ListWithoutCurrentSituation, IsLaidOutFromValueZero)
{
    MapFixture m;
    Element& a = m.action("A", colors::Red, 40, nullptr);
    Element& b = m.action("B", colors::Red, -5, nullptr);
    Element& c = m.action("C", colors::Red, 60, &a);
    m.list.setCurrentElementId(-1);
    m.layoutRows();
    const MapLayout layout = m.layout();
    EXPECT_EQ(layout.xCoordStart(m.indexOf(a)), 210);
    EXPECT_EQ(layout.overshoot(m.indexOf(a)), 10);
    EXPECT_EQ(layout.overshoot(m.indexOf(b)), 0); // tips below 0, where everything starts
    EXPECT_EQ(layout.xCoordStart(m.indexOf(c)), 506);
    // The start line joins the actions that start from nothing (the former current situation
    // among them), not C.
    EXPECT_EQ(m.graphics.startLineTop(m.list), m.list.elements(0).yCoord());
    EXPECT_EQ(m.graphics.startLineBottom(m.list), b.yCoord());
}

// Expected hit results for one point against the captions, graph and x-axis bands of a default
// layout.
struct BandCase {
    const char* name;
    int x;
    int y;
    bool captions;
    bool graph;
    bool axis;
};

class Bands : public ::testing::TestWithParam<BandCase> {};

TEST_P(Bands, HitTestsWithTolerance)
{
    const auto& c = GetParam();
    PathwayGraphics g;
    const MapLayout layout; // axis band from y 510 (80 high)
    EXPECT_EQ(g.ptInCaptionsArea(layout, c.x, c.y), c.captions);
    EXPECT_EQ(g.ptInGraphArea(layout, c.x, c.y), c.graph);
    EXPECT_EQ(g.ptInXAxisArea(layout, c.x, c.y), c.axis);
}

// The layout alone sets the bands: no rows are laid out first. The graph band ends at 10 + 310 =
// 320, and with its tolerance it still takes 322. y 400 falls in the axis band only, and the
// captions stop above it.
TEST(Bands, FollowTheAxisHeightOfTheProjectLaidOut)
{
    MapFixture m;
    m.scenarios.addScenario("Low", colors::Black);
    m.scenarios.addScenario("High", colors::Black);
    // Two scenario rows make the axis band 270 high: it starts at y 320.
    const MapLayout layout = m.layout();
    EXPECT_TRUE(m.graphics.ptInGraphArea(layout, 500, 322));
    EXPECT_FALSE(m.graphics.ptInGraphArea(layout, 500, 400));
    EXPECT_TRUE(m.graphics.ptInXAxisArea(layout, 500, 400));
    EXPECT_FALSE(m.graphics.ptInCaptionsArea(layout, 100, 400));
}

// Captions count up to x 196, and the graph band starts right of x 0. The graph band takes 2
// pixels of tolerance on each side, y 8 to 512, so y 512 lies in both the graph band and the axis
// band. At x 10 a point is in neither the graph nor the axis band.
INSTANTIATE_TEST_SUITE_P(
    Table, Bands,
    ::testing::Values(BandCase{"Caption", 100, 100, true, true, false},
                      BandCase{"CaptionLeftOfMargin", 0, 100, true, false, false},
                      BandCase{"CaptionEdge", 196, 100, true, true, false},
                      BandCase{"PastCaptionEdge", 197, 100, false, true, false},
                      BandCase{"GraphAboveTopTolerance", 500, 7, false, false, false},
                      BandCase{"GraphTopTolerance", 500, 8, false, true, false},
                      BandCase{"GraphBottomTolerance", 500, 512, false, true, true},
                      BandCase{"AxisOnly", 500, 513, false, false, true},
                      BandCase{"AxisLeftOfMargin", 10, 540, false, false, false}),
    test::CaseName());

} // namespace
} // namespace vantrel
