// SPDX-License-Identifier: GPL-3.0-or-later
#include "casename.h"
#include "costs/costchart.h"
#include "costs/yearlyseries.h"
#include "project/project.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace cc = costchart;

/// Time based, 2020 to 2026, two tipping-time columns: "Wet" (no discounting) and "Dry" (a
/// discount rate of -100 %, which leaves present values undefined). The current situation
/// (initial 100, recurrent 10) tips in 2022 in both; action A after it (initial 500, transfer 50,
/// recurrent 20) tips in 2024 under Wet and in 2025 under Dry.
struct ChartProject {
    std::unique_ptr<Project> project = Project::newProject(PathwayType::TimeBased, 2020);
    Element* a = nullptr;

    ChartProject()
    {
        Project& p = *project;
        p.setBeginYear(2020);
        p.setEndYear(2026);
        ElementsList& list = p.elements();
        list.setTippingTimeColumnCaptions(0, "Wet");
        list.addTippingTimeColumns(1);
        list.setTippingTimeColumnCaptions(1, "Dry");
        list.setTippingTimeColumnColors(1, rgb(10, 20, 30));
        p.scenarios().addColumnForNewTimeColumn("Dry");
        p.scenarios().setParameter(1, ScenarioTable::Parameter::DiscountRate, -100);
        Element* c = list.currentElement();
        c->setInitialCosts(100);
        c->setRecurrentCosts(10);
        c->setTippingTimeValue(0, 2022);
        c->setTippingTimeValue(1, 2022);
        a = &list.addSimpleElement("A", 0, 2024, 500, 20, c, 0, 0);
        a->setTransferCosts(50);
        a->setTippingTimeValue(1, 2025);
    }
};

TEST(CostChart, OneLinePerTimeColumnWithMarkersWhereThePathwayTips)
{
    const ChartProject p;
    const cc::Chart costs = cc::costChart(*p.project, p.a, cc::CalculateMode::Costs);
    EXPECT_EQ(costs.title, "A");
    EXPECT_EQ(costs.years, (std::vector<std::int32_t>{2020, 2021, 2022, 2023, 2024, 2025, 2026}));
    ASSERT_EQ(costs.lines.size(), 2u);
    EXPECT_EQ(costs.lines[1].caption, "Dry");
    EXPECT_EQ(costs.lines[1].color, rgb(10, 20, 30));
    using Points = std::vector<cc::Point>;
    // Single peaks in the years initial and transfer costs fall; the line ends at A's tipping
    // year, which carries a marker as the current situation's does.
    EXPECT_EQ(costs.lines[0].points,
              (Points{{2020, 100}, {2021, 10}, {2022, 550}, {2023, 20}, {2024, 20}}));
    EXPECT_EQ(costs.lines[0].markers, (Points{{2022, 550}, {2024, 20}}));
    EXPECT_EQ(costs.lines[1].markers, (Points{{2022, 550}, {2025, 20}}));
    EXPECT_FALSE(costs.values[0][5].has_value());
    EXPECT_EQ(costs.values[1][5], 20.0);

    EXPECT_TRUE(costs.notes.empty());

    // Without discounting the present value of costs is their running total and never falls;
    // under Dry it is defined for the begin year only (a factor of 1), so one point is drawn,
    // the later cells stay empty and a note says why.
    const cc::Chart pv = cc::costChart(*p.project, p.a, cc::CalculateMode::NPVCosts);
    EXPECT_EQ(pv.lines[0].points,
              (Points{{2020, 100}, {2021, 110}, {2022, 660}, {2023, 680}, {2024, 700}}));
    EXPECT_EQ(pv.lines[1].points, (Points{{2020, 100}}));
    const TextRows texts = cc::valueTableTexts(pv);
    EXPECT_EQ(texts[0], (std::vector<std::string>{"Year", "Wet", "Dry"}));
    EXPECT_EQ(texts[1], (std::vector<std::string>{"2020", "100.00", "100.00"}));
    EXPECT_EQ(texts[3], (std::vector<std::string>{"2022", "660.00", ""}));
    EXPECT_EQ(texts[7], (std::vector<std::string>{"2026", "", ""}));
    EXPECT_EQ(cc::valueRange(pv), (std::pair<double, double>{100, 700}));
    EXPECT_EQ(pv.notes, (std::vector<std::string>{
                            "\"Dry\" is drawn for the begin year only: its discount rate of -100 % "
                            "leaves present values undefined after it."}));
}

TEST(CostChart, EveryModePlotsItsQuantity)
{
    const ChartProject p;
    const auto series = yearlySeries(*p.project, *p.a, 0);
    const YearlyValues& y2022 = series[2];
    const std::vector<double> expected{y2022.costs,      y2022.pvCosts, y2022.benefits,
                                       y2022.pvBenefits, y2022.net,     y2022.pvNet};
    for (int m = 0; m < cc::ModeCount; ++m) {
        const auto mode = static_cast<cc::CalculateMode>(m);
        EXPECT_EQ(cc::costChart(*p.project, p.a, mode).lines[0].points[2].second,
                  expected[static_cast<std::size_t>(m)])
            << cc::modeTexts()[static_cast<std::size_t>(m)];
    }
}

TEST(CostChart, WithoutElementOrTimeColumnIsEmpty)
{
    const ChartProject p;
    const cc::Chart none = cc::costChart(*p.project, nullptr, cc::CalculateMode::Costs);
    EXPECT_EQ(none.title, "[none]");
    EXPECT_TRUE(none.lines.empty());
    EXPECT_FALSE(cc::valueRange(none).has_value());
    EXPECT_EQ(none.years.size(), 7u);

    auto condition = Project::newProject(PathwayType::ConditionBased, 2020);
    const cc::Chart noColumn =
        cc::costChart(*condition, condition->elements().currentElement(), cc::CalculateMode::Costs);
    EXPECT_EQ(noColumn.title, "Current Situation");
    EXPECT_TRUE(noColumn.lines.empty());
}

struct LabelStepCase {
    const char* name;
    double desired;
    double span;
    double axisWidth;
    double labelWidth;
    double expected;
};
class LabelSteps : public testing::TestWithParam<LabelStepCase> {};

TEST_P(LabelSteps, AreTheDesiredIncrementOrTheFirstMultipleWhoseLabelsFit)
{
    const LabelStepCase& c = GetParam();
    const double step = cc::labelStep(c.desired, c.span, c.axisWidth, c.labelWidth);
    EXPECT_DOUBLE_EQ(step, c.expected);
    // Never more labels than fit side by side.
    if (c.labelWidth > 0 && c.axisWidth >= 2 * c.labelWidth) {
        EXPECT_LE((std::floor(c.span / step) + 1) * c.labelWidth, c.axisWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Axis, LabelSteps,
    testing::Values(LabelStepCase{"DesiredFits", 25, 75, 600, 40, 25},
                    LabelStepCase{"TinyIncrementThinsOut", 0.01, 75, 600, 40, 5.36},
                    LabelStepCase{"NarrowAxisKeepsTheEnds", 1, 75, 50, 40, 75},
                    LabelStepCase{"NoIncrementGivesTheSpan", 0, 75, 600, 40, 75},
                    LabelStepCase{"NegativeIncrementGivesTheSpan", -5, 75, 600, 40, 75},
                    LabelStepCase{"VanishingIncrementStaysFinite", 1e-320, 75, 600, 40, 75}),
    test::CaseName());

} // namespace
} // namespace vantrel
