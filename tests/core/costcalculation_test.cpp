// SPDX-License-Identifier: GPL-3.0-or-later
#include "casename.h"
#include "costs/costbenefitdetail.h"
#include "costs/costcalculation.h"
#include "costs/yearlyseries.h"
#include "project/project.h"
#include "testsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace vantrel {
namespace {

using Charges = CostCalculationClass::Charges;
using Rows = std::vector<std::vector<std::string>>;

// --- the pathway walk ---------------------------------------------------------------------------

/// A scenario store answering from a table of tipping values; everything else tips in 2100.
class FakeYears : public YearLookup {
public:
    // Tipping value to the year it is reached in the fake scenario.
    std::map<double, double> years;
    // The scenario column is ignored, and a value with no entry in the table tips in 2100, so
    // elements past the table never tip inside the tested years.
    double yearOfValue(double value, int) const override
    {
        auto it = years.find(value);
        return it == years.end() ? 2100 : it->second;
    }
};

// One row of the pathway-walk table: the element looked up by caption, the year asked about and
// the four amounts expected for that year.
struct WalkCase {
    const char* name;
    const char* element;
    std::int32_t year;
    Charges expected;
    // When set, the list's current situation is cleared before the lookup, so no begin-year or
    // hand-over rule can reach it.
    bool withoutCurrentSituation = false;
};

/// Begin year 2020. The current situation C tips in 2030; action A follows it and tips in 2060;
/// action B follows A and tips in 2080; the sequence S of A then B tips in 2090. M is a
/// combination whose first part was deleted; L1 and L2 are each other's predecessor and L its
/// own, as only a hand-edited file has them.
class PathwayWalk : public testing::TestWithParam<WalkCase> {
protected:
    // Tipping values 1 to 4 map to 2030, 2060, 2080 and 2090. Each simple element gets its tipping
    // value, initial costs, recurrent costs and predecessor in that order; each combination gets
    // its tipping value and the ids of its two parts.
    PathwayWalk()
    {
        years.years = {{1, 2030}, {2, 2060}, {3, 2080}, {4, 2090}};
        Element& c = list.addSimpleElement("C", 0, 1, 100, 10, nullptr, 0, 0);
        c.setCoBenefits(1);
        list.setCurrentElementId(c.id());
        Element& a = list.addSimpleElement("A", 0, 2, 500, 20, &c, 0, 0);
        a.setTransferCosts(50);
        a.setCoBenefits(5);
        Element& b = list.addSimpleElement("B", 0, 3, 300, 40, &a, 0, 0);
        b.setTransferCosts(30);
        b.setCoBenefits(7);
        Element& s = list.addCombinationElement("S", 4, a.id(), b.id());
        s.setCombinationType(CombinationType::Sequence);
        s.setInitialCosts(800);
        s.setTransferCosts(80);
        s.setCoBenefits(9);
        Element& m = list.addCombinationElement("M", 5, a.id(), b.id());
        // Id 999 names no element, so the walk from M finds no predecessor.
        m.setPredecessorId(999);
        Element& l1 = list.addCombinationElement("L1", 6, a.id(), b.id());
        Element& l2 = list.addCombinationElement("L2", 7, l1.id(), b.id());
        // L1 and L2 now point at each other, so a walk that follows predecessors would cycle
        // without a guard.
        l1.setPredecessorId(l2.id());
        Element& l = list.addCombinationElement("L", 8, a.id(), b.id());
        l.setPredecessorId(l.id());
    }
    // Looks an element up by caption and throws on an unknown one, so a mistyped case name fails
    // loudly instead of testing some other element.
    const Element& element(const std::string& caption) const
    {
        for (int i = 0; i < list.count(); ++i)
            if (list.elements(i).caption() == caption)
                return list.elements(i);
        throw std::logic_error("no element " + caption);
    }

    ElementsList list;
    FakeYears years;
    // Begin year 2020: only the current situation is charged its initial costs in that year.
    CostCalculationClass calculator{years, 2020};
};

TEST_P(PathwayWalk, ChargesTheElementInForce)
{
    const WalkCase& row = GetParam();
    if (row.withoutCurrentSituation)
        list.setCurrentElementId(-1);
    const Element& e = element(row.element);
    // Column 0 is the only scenario column the fake store answers for.
    EXPECT_EQ(calculator.calculateInitialCostsThisYear(e, row.year, 0), row.expected.initial);
    EXPECT_EQ(calculator.calculateTransferCostsThisYear(e, row.year, 0), row.expected.transfer);
    EXPECT_EQ(calculator.calculateRecurrentCostsThisYear(e, row.year, 0), row.expected.recurrent);
    EXPECT_EQ(calculator.calculateCoBenefitsThisYear(e, row.year, 0), row.expected.coBenefits);
}

// Before an action's start year the walk charges its predecessor (A in 2029 costs C's recurrent 10
// and co-benefit 1). In the start year, the predecessor's tipping year (2030 for A), it charges
// initial and transfer. After that it charges its own recurrent costs and co-benefit, even past
// its own tipping year.
INSTANTIATE_TEST_SUITE_P(
    Rules, PathwayWalk,
    testing::Values(WalkCase{"currentSituationInBeginYear", "C", 2020, {100, 0, 0, 0}},
                    WalkCase{"currentSituationLater", "C", 2021, {0, 0, 10, 1}},
                    WalkCase{"currentSituationBeforeYearZero", "C", -3, {0, 0, 0, 0}},
                    WalkCase{"actionBeforeStartInBeginYear", "A", 2020, {100, 0, 0, 0}},
                    WalkCase{"actionBeforeStart", "A", 2029, {0, 0, 10, 1}},
                    WalkCase{"actionAtStart", "A", 2030, {500, 50, 0, 0}},
                    WalkCase{"actionAfterStart", "A", 2031, {0, 0, 20, 5}},
                    WalkCase{"actionAfterItsTippingYear", "A", 2070, {0, 0, 20, 5}},
                    // An action hands over to the current situation, not to the action before it.
                    WalkCase{"actionAfterActionBeforeStart", "B", 2040, {0, 0, 10, 1}},
                    WalkCase{"pathwayBeforeStartAtFirstPartsStart", "S", 2030, {500, 50, 0, 0}},
                    WalkCase{"pathwayBeforeStart", "S", 2040, {0, 0, 20, 5}},
                    WalkCase{"pathwayAtStart", "S", 2060, {800, 80, 0, 0}},
                    // A sequence's yearly costs are its second's; its co-benefit is its own.
                    WalkCase{"pathwayAfterStart", "S", 2061, {0, 0, 40, 9}},
                    WalkCase{"noCurrentSituationBeforeStart", "A", 2025, {0, 0, 0, 0}, true},
                    WalkCase{"noCurrentSituationAtStart", "A", 2030, {500, 50, 0, 0}, true},
                    WalkCase{"noCurrentSituationNoBeginYearRule", "C", 2020, {0, 0, 10, 1}, true},
                    WalkCase{"missingPredecessor", "M", 2025, {0, 0, 0, 0}},
                    WalkCase{"predecessorLoop", "L1", 2050, {0, 0, 0, 0}},
                    WalkCase{"ownPredecessor", "L", 2050, {0, 0, 0, 0}}),
    test::CaseName{});

// X is the current situation, and its first part A has no predecessor, so the walk from A goes
// back to X and from X to A again; it must stop and charge nothing.
TEST(PathwayWalkLoop, ThroughTheCurrentSituationEnds)
{
    // The current situation made a pathway element whose first part is an action without
    // predecessor: that action hands back to the current situation, and so on.
    FakeYears years;
    ElementsList list;
    Element& a = list.addSimpleElement("A", 0, 1, 0, 0, nullptr, 0, 0);
    Element& b = list.addSimpleElement("B", 0, 1, 0, 0, nullptr, 0, 0);
    Element& x = list.addCombinationElement("X", 2, a.id(), b.id());
    list.setCurrentElementId(x.id());
    const CostCalculationClass calculator(years, 2020);
    EXPECT_EQ(calculator.chargesThisYear(a, 2050, 0).initial, 0);
    EXPECT_EQ(calculator.chargesThisYear(x, 2050, 0).recurrent, 0);
}

// --- hand-worked projects ----------------------------------------------------------------------

/// Begin year 2020, end year 2026. The current situation C (initial 100, recurrent 10) tips in
/// 2022; action A after it (initial 500, transfer 50, recurrent 20, co-benefit 5) tips in 2024.
/// The benefit curve has 4 steps over the map's range 0 to 8 (condition-based) or 2020 to 2028
/// (time-based), i.e. steps 2 units apart, with benefits 0, 10, 30, 30, 30 (condition-based) or
/// 0, 20, 40, 40, 40 (time-based).
struct SmallProject {
    // Owns the project; c and a point at elements held in that project's list.
    std::unique_ptr<Project> project;
    Element* c = nullptr;
    Element* a = nullptr;
};

// Builds the shared two-element project for either pathway type. Both variants tip C in 2022 and A
// in 2024, so the cost years match and only the benefit curve differs.
SmallProject smallProject(PathwayType type)
{
    SmallProject p;
    p.project = Project::newProject(type, 2020);
    Project& project = *p.project;
    project.setBeginYear(2020);
    project.setEndYear(2026);
    ElementsList& list = project.elements();
    ScenarioTable& scenarios = project.scenarios();
    p.c = list.currentElement();
    p.c->setInitialCosts(100);
    p.c->setRecurrentCosts(10);
    const bool conditionBased = type == PathwayType::ConditionBased;
    // A's tipping value is a condition of 4 when condition-based and the year 2024 when
    // time-based.
    p.a = &list.addSimpleElement("A", 0, conditionBased ? 4 : 2024, 500, 20, p.c, 0, 0);
    p.a->setTransferCosts(50);
    p.a->setCoBenefits(5);
    BenefitCurve& curve = project.benefits();
    if (conditionBased) {
        p.c->setTippingPointValue(2);
        // The condition rises by 1 a year from 0 in 2020, so C tips in 2022 and A in 2024.
        scenarios.addScenario("Only", 0);
        // Scenario 0 holds the condition 0 in 2020 up to 6 in 2026.
        for (int year = 2020; year <= 2026; ++year)
            scenarios.setValue(0, year, year - 2020, true);
        // Recomputes the scenario's last filled row after the values are set.
        scenarios.setLastRowWithData(0, scenarios.calculateLastRowWithData(0));
        // Range 0 to 8 with four steps puts the steps at 0, 2, 4, 6 and 8.
        project.graphics().setMaxTippingPointValue(8);
        for (int i = 0; i <= 4; ++i)
            curve.setStepBenefit(i, i == 0 ? 0 : i == 1 ? 10 : 30);
    } else {
        // The time-based current situation tips by year directly.
        p.c->setTippingTimeValue(0, 2022);
        // Range 2020 to 2028 puts the steps at 2020, 2022, 2024, 2026 and 2028.
        project.graphics().setMinTippingPointValue(2020);
        project.graphics().setMaxTippingPointValue(2028);
        for (int i = 0; i <= 4; ++i)
            curve.setStepBenefit(i, i == 0 ? 0 : i == 1 ? 20 : 40);
    }
    return p;
}

// Adds yearly percentages: 10 % discount, 20 % benefit growth, and cost factors of +10 % initial,
// -10 % transfer and +5 % recurrent. Each is compounded over the years since 2020, e.g. A's
// initial cost in 2022 is 500 x 1.1^2 = 605.
SmallProject conditionProject()
{
    SmallProject p = smallProject(PathwayType::ConditionBased);
    ScenarioTable& s = p.project->scenarios();
    s.setParameter(0, ScenarioTable::Parameter::DiscountRate, 10);
    s.setParameter(0, ScenarioTable::Parameter::GrowthRate, 20);
    s.setParameter(0, ScenarioTable::Parameter::FactorInitialCosts, 10);
    s.setParameter(0, ScenarioTable::Parameter::FactorTransferCosts, -10);
    s.setParameter(0, ScenarioTable::Parameter::FactorRecurrentCosts, 5);
    return p;
}

// Only discount 5 % and growth 10 %; with no cost factors the costs stay as entered.
SmallProject timeProject()
{
    SmallProject p = smallProject(PathwayType::TimeBased);
    ScenarioTable& s = p.project->scenarios();
    s.setParameter(0, ScenarioTable::Parameter::DiscountRate, 5);
    s.setParameter(0, ScenarioTable::Parameter::GrowthRate, 10);
    return p;
}

// Drops the caption rows so the expected tables list only year rows.
Rows valueRows(const Rows& table)
{
    return Rows(table.begin() + costbenefitdetail::CaptionRows, table.end());
}

TEST(YearlySeries, ConditionBasedProjectWorkedByHand)
{
    // Costs: 2020 C's initial 100; 2021 C's recurrent 10 x 1.05; 2022 A's initial 500 x 1.1^2 =
    // 605 and transfer 50 x 0.9^2 = 40.5; 2023 and 2024 A's recurrent 20 x 1.05^n. Present values
    // divide by 1.1^n. Benefits: the condition 0, 1, 2, 3, 4 reads 0, 5, 10, 20, 30 on the curve;
    // each year earns the increase times 1.2^n: 0, 6, 7.2, 17.28, 20.736. A tips in 2024, so the
    // rows of 2025 and 2026 stay empty.
    const SmallProject p = conditionProject();
    // Cumulative present value of costs in 2022 is 100 + 10.5 / 1.1 + 645.5 / 1.1^2 = 100 + 9.55 +
    // 533.47 = 643.02. The net of 2021 is 6.00 - 10.50 = -4.50.
    const Rows expected = {
        {"2020", "0.00", "0.00", "100.00", "0.00", "0.00", "100.00", "100.00", "100.00", "0.00",
         "0.00", "", "0.00", "0.00", "0.00", "-100.00", "-100.00", "-100.00"},
        {"2021", "1.00", "1.00", "0.00", "0.00", "10.50", "10.50", "110.50", "109.55", "6.00",
         "6.00", "", "6.00", "6.00", "5.45", "-4.50", "-104.50", "-104.09"},
        {"2022", "2.00", "1.00", "605.00", "40.50", "0.00", "645.50", "756.00", "643.02", "14.40",
         "7.20", "", "7.20", "13.20", "11.40", "-638.30", "-742.80", "-631.61"},
        {"2023", "3.00", "1.00", "0.00", "0.00", "23.15", "23.15", "779.15", "660.41", "34.56",
         "17.28", "", "17.28", "30.48", "24.39", "-5.87", "-748.67", "-636.02"},
        {"2024", "4.00", "1.00", "0.00", "0.00", "24.31", "24.31", "803.46", "677.02", "62.21",
         "20.74", "", "20.74", "51.22", "38.55", "-3.57", "-752.25", "-638.46"},
        {"2025", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
        {"2026", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    };
    EXPECT_EQ(valueRows(costbenefitdetail::rows(*p.project, p.a, 0)), expected);
}

TEST(YearlySeries, TimeBasedProjectWorkedByHand)
{
    // No cost escalation; present values divide by 1.05^n. The curve is read at the year:
    // B(2019) = B(2020) = 0, then 10 more each year; each year earns 10 x 1.1^n from 2021 and the
    // direct benefit is B(t) x 1.1^n. The condition columns stay empty.
    const SmallProject p = timeProject();
    // Cumulative present value of costs in 2022 is 100 + 10 / 1.05 + 550 / 1.05^2 = 100 + 9.52 +
    // 498.87 = 608.39. The curve reads 10 at 2021, halfway between the steps at 2020 (0) and 2022
    // (20).
    const Rows expected = {
        {"2020", "", "", "100.00", "0.00", "0.00", "100.00", "100.00", "100.00", "0.00", "0.00", "",
         "0.00", "0.00", "0.00", "-100.00", "-100.00", "-100.00"},
        {"2021", "", "", "0.00", "0.00", "10.00", "10.00", "110.00", "109.52", "11.00", "11.00", "",
         "11.00", "11.00", "10.48", "1.00", "-99.00", "-99.05"},
        {"2022", "", "", "500.00", "50.00", "0.00", "550.00", "660.00", "608.39", "24.20", "12.10",
         "", "12.10", "23.10", "21.45", "-537.90", "-636.90", "-586.94"},
        {"2023", "", "", "0.00", "0.00", "20.00", "20.00", "680.00", "625.67", "39.93", "13.31", "",
         "13.31", "36.41", "32.95", "-6.69", "-643.59", "-592.72"},
        {"2024", "", "", "0.00", "0.00", "20.00", "20.00", "700.00", "642.12", "58.56", "14.64", "",
         "14.64", "51.05", "44.99", "-5.36", "-648.95", "-597.13"},
        {"2025", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
        {"2026", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    };
    EXPECT_EQ(valueRows(costbenefitdetail::rows(*p.project, p.a, 0)), expected);
}

TEST(YearlySeries, RunningTotalsAddUpTheYears)
{
    const SmallProject p = conditionProject();
    // Five rows, 2020 to 2024: the series stops at A's tipping year although the project ends in
    // 2026.
    const auto series = yearlySeries(*p.project, *p.a, 0);
    ASSERT_EQ(series.size(), 5u);
    double costs = 0, benefits = 0;
    for (const YearlyValues& v : series) {
        EXPECT_DOUBLE_EQ(v.costs, v.initial + v.transfer + v.recurrent) << v.year;
        costs += v.costs;
        benefits += v.benefits;
        EXPECT_DOUBLE_EQ(v.cumCosts, costs) << v.year;
        EXPECT_DOUBLE_EQ(v.cumBenefits, benefits) << v.year;
        EXPECT_DOUBLE_EQ(v.net, v.benefits - v.costs) << v.year;
        EXPECT_DOUBLE_EQ(v.cumNet, v.cumBenefits - v.cumCosts) << v.year;
        EXPECT_DOUBLE_EQ(v.pvNet, v.pvBenefits - v.pvCosts) << v.year;
    }
}

// A null element, a negative column and column 1 (the project has only scenario 0) all give a full
// table of captions and year labels with every value cell empty.
TEST(CostBenefitDetail, CaptionsAndYearsWithoutElementOrColumn)
{
    const SmallProject p = conditionProject();
    for (const Rows& table : {costbenefitdetail::rows(*p.project, nullptr, 0),
                              costbenefitdetail::rows(*p.project, p.a, -1),
                              costbenefitdetail::rows(*p.project, p.a, 1)}) {
        // Two caption rows plus one row per year from 2020 to 2026.
        ASSERT_EQ(table.size(), 2u + 7u);
        EXPECT_EQ(table[0][1], "Condition");
        EXPECT_EQ(table[0][15], "B-C");
        EXPECT_EQ(table[1][11], "Co-benefits");
        EXPECT_EQ(table[1][17], "PV B-C");
        for (std::size_t r = 2; r < table.size(); ++r) {
            ASSERT_EQ(table[r].size(), 18u);
            // Row r after the two caption rows shows year 2020 + r - 2.
            EXPECT_EQ(table[r][0], std::to_string(2020 + r - 2));
            for (std::size_t c = 1; c < 18; ++c)
                EXPECT_EQ(table[r][c], "") << r << "," << c;
        }
    }
}

// --- valid years -------------------------------------------------------------------------------

struct ValidCase {
    // One valid-year case: pathway type, scenario column, year asked about and the expected
    // answer.
    const char* name;
    PathwayType type;
    int column;
    std::int32_t year;
    bool valid;
};

class ValidYears : public testing::TestWithParam<ValidCase> {};

TEST_P(ValidYears, RunFromTheBeginYearToTheTippingYearOfAnExistingColumn)
{
    const ValidCase& row = GetParam();
    const SmallProject p =
        row.type == PathwayType::ConditionBased ? conditionProject() : timeProject();
    // Both projects have exactly one scenario column with calculated tipping years.
    EXPECT_EQ(calculatedTippingTimeValuesCount(*p.project), 1);
    EXPECT_EQ(validTime(*p.project, *p.a, row.year, row.column), row.valid);
}

// Column 0 is valid from 2020 through A's tipping year 2024, both ends included; columns outside
// the scenario table are never valid.
INSTANTIATE_TEST_SUITE_P(
    Years, ValidYears,
    testing::Values(ValidCase{"beginYear", PathwayType::ConditionBased, 0, 2020, true},
                    ValidCase{"tippingYear", PathwayType::ConditionBased, 0, 2024, true},
                    ValidCase{"afterTippingYear", PathwayType::ConditionBased, 0, 2025, false},
                    ValidCase{"columnBeyondScenarios", PathwayType::ConditionBased, 1, 2020, false},
                    ValidCase{"negativeColumn", PathwayType::ConditionBased, -1, 2020, false},
                    ValidCase{"timeBasedTippingYear", PathwayType::TimeBased, 0, 2024, true},
                    ValidCase{"timeBasedAfterTippingYear", PathwayType::TimeBased, 0, 2025, false},
                    ValidCase{"timeBasedColumnBeyond", PathwayType::TimeBased, 1, 2020, false}),
    test::CaseName{});

// Once A tips in 2019, before the begin year 2020, no year is valid and the series is empty.
TEST(YearlySeries, ElementTippingBeforeTheBeginYearHasNoValidYear)
{
    SmallProject p = timeProject();
    p.a->setTippingTimeValue(0, 2019);
    EXPECT_TRUE(yearlySeries(*p.project, *p.a, 0).empty());
}

TEST(CostBenefitDetail, ValuedYearsAreThoseOfTheSeriesAndYearRowsThoseOfTheTimeframe)
{
    using namespace costbenefitdetail;
    SmallProject p = conditionProject();
    const Project& project = *p.project;
    // End year 2019 lies before the begin year 2020, so that case checks the clamp to zero year
    // rows.
    for (std::int32_t end : {2026, 2023, 2020, 2019}) {
        p.project->setEndYear(end);
        for (const Element* e : std::vector<const Element*>{p.a, p.c, nullptr})
            for (int column : {-1, 0, 1}) {
                const int series =
                    e ? static_cast<int>(yearlySeries(project, *e, column).size()) : 0;
                // A negative column values no year even though a series may exist; otherwise the
                // valued years are as many as the series has rows, and zero for a null element.
                EXPECT_EQ(valuedYearCount(project, e, column), column < 0 ? 0 : series)
                    << end << " " << column;
                EXPECT_EQ(static_cast<int>(rows(project, e, column).size()),
                          CaptionRows + yearRowCount(project));
            }
        // End 2023 gives 2023 - 2020 + 1 = 4 year rows; end 2019 gives max(0, 0) = 0.
        EXPECT_EQ(yearRowCount(project), std::max(0, end - 2020 + 1));
    }
}

// --- sound answers to unusable input -----------------------------------------------------------

TEST(YearlySeries, EndYearBeforeBeginYearGivesNoRows)
{
    SmallProject p = conditionProject();
    p.project->setEndYear(2010);
    EXPECT_TRUE(yearlySeries(*p.project, *p.a, 0).empty());
    // Only the two caption rows remain when the end year precedes the begin year.
    EXPECT_EQ(costbenefitdetail::rows(*p.project, p.a, 0).size(), 2u);
}

// One discount-rate case: the rate in percent and whether it must be accepted.
struct RateCase {
    const char* name;
    double percent;
    bool usable;
};

class DiscountRate : public testing::TestWithParam<RateCase> {};

TEST_P(DiscountRate, RefusesRatesThatGiveNoDiscountFactor)
{
    const RateCase& row = GetParam();
    // The result is empty for a usable rate and otherwise holds a message.
    const auto problem = discountRateProblem(row.percent);
    EXPECT_EQ(!problem, row.usable);
    // A refusal must carry a non-empty message.
    EXPECT_FALSE(problem && problem->empty());
}

// At -100 % the base 1 + r / 100 is 0, and below it the base is negative; NaN and -infinity are
// refused too, while -99.99 % still gives a small positive base.
INSTANTIATE_TEST_SUITE_P(Rates, DiscountRate,
                         testing::Values(RateCase{"minus100", -100, false},
                                         RateCase{"below", -250, false},
                                         RateCase{"notANumber", std::nan(""), false},
                                         RateCase{"infinite", -HUGE_VAL, false},
                                         RateCase{"justAbove", -99.99, true},
                                         RateCase{"zero", 0, true}, RateCase{"five", 5, true}),
                         test::CaseName{});

TEST(DiscountRate, MessageNamesTheLimit)
{
    // The message states the -100 % limit in that form.
    EXPECT_NE(discountRateProblem(-100)->find("-100 %"), std::string::npos);
}

/// Whether any cell of the table holds text that is not a number.
bool hasNonNumberText(const Rows& table)
{
    // Caption rows are skipped. Only digits, a point and a minus pass, so empty cells pass while
    // text such as "nan" or "inf" is caught.
    for (std::size_t r = costbenefitdetail::CaptionRows; r < table.size(); ++r)
        for (const std::string& cell : table[r])
            if (cell.find_first_not_of("-.0123456789") != std::string::npos)
                return true;
    return false;
}

TEST(YearlySeries, UnusableDiscountRateLeavesPresentValuesUndefinedAfterTheBeginYear)
{
    SmallProject p = conditionProject();
    // A -100 % rate makes the discount base 0, so dividing by 0^n leaves every present value from
    // 2021 on undefined.
    p.project->scenarios().setParameter(0, ScenarioTable::Parameter::DiscountRate, -100);
    const auto series = yearlySeries(*p.project, *p.a, 0);
    ASSERT_GT(series.size(), 1u);
    // The begin year is discounted by a factor of 1 whatever the rate.
    EXPECT_EQ(series[0].pvCosts, series[0].costs);
    EXPECT_EQ(series[0].pvBenefits, series[0].benefits);
    EXPECT_EQ(series[0].pvNet, series[0].net);
    for (std::size_t i = 1; i < series.size(); ++i) {
        const YearlyValues& v = series[i];
        EXPECT_TRUE(std::isnan(v.pvCosts) && std::isnan(v.pvBenefits) && std::isnan(v.pvNet));
        // Undiscounted running totals do not depend on the rate and stay finite.
        EXPECT_TRUE(std::isfinite(v.cumNet));
    }
    const Rows table = costbenefitdetail::rows(*p.project, p.a, 0);
    EXPECT_FALSE(hasNonNumberText(table));
    using namespace costbenefitdetail;
    EXPECT_NE(table[CaptionRows][PvCosts], "");
    // Table rows 3 to 6 are 2021 to 2024; row 2, the begin year, keeps its present value.
    for (int r = 3; r <= 6; ++r) {
        const auto& row = table[static_cast<std::size_t>(r)];
        EXPECT_EQ(row[PvCosts], "");
        EXPECT_EQ(row[PvBenefits], "");
        EXPECT_EQ(row[PvNet], "");
        EXPECT_NE(row[CumNet], "");
    }
}

TEST(YearlySeries, ValuesThatOverflowAreShownEmpty)
{
    SmallProject p = conditionProject();
    // With a +100 % recurrent factor, A's recurrent cost grows by 2^n over the years since 2020.
    p.a->setRecurrentCosts(1e308);
    p.project->scenarios().setParameter(0, ScenarioTable::Parameter::FactorRecurrentCosts, 100);
    const Rows table = costbenefitdetail::rows(*p.project, p.a, 0);
    EXPECT_FALSE(hasNonNumberText(table));
    // 2023: 1e308 x 2^3 overflows, and so does every total after it.
    using namespace costbenefitdetail;
    const auto& row2023 = table[static_cast<std::size_t>(rowOfYear(2020, 2023))];
    EXPECT_EQ(row2023[Recurrent], "");
    EXPECT_EQ(row2023[Costs], "");
    EXPECT_EQ(row2023[Initial], "0.00");
    // Cells that do not depend on the overflowing value still show numbers.
    EXPECT_EQ(row2023[Benefits], "17.28");
}

// Fixed notation with two decimals, so 1e20 is written out in full; infinities and NaN become an
// empty cell.
TEST(CostBenefitDetail, CellTextHasTwoDecimalsAndNothingForNonNumbers)
{
    using costbenefitdetail::cellText;
    EXPECT_EQ(cellText(0), "0.00");
    EXPECT_EQ(cellText(1.005e3), "1005.00");
    EXPECT_EQ(cellText(-2.5), "-2.50");
    EXPECT_EQ(cellText(1e20), "100000000000000000000.00");
    EXPECT_EQ(cellText(HUGE_VAL), "");
    EXPECT_EQ(cellText(-HUGE_VAL), "");
    EXPECT_EQ(cellText(std::nan("")), "");
}

// --- present values against a reference -------------------------------------------------------

TEST(YearlySeries, PresentValuesMatchTheNpvReference)
{
    // tests/data/npv-reference.csv holds yearly costs and, worked out by hand, their net present
    // value NPV = sum of cost_t / (1 + r)^(t - t0) with r = 10 % and t0 = 2020: the begin year is
    // not discounted. (A spreadsheet's NPV(r; v1..vn) discounts its first value by one year, so
    // it matches cost_2020 + NPV(r; cost_2021..cost_2024).)
    //
    // The costs come from a time-based pathway of one-off initial costs only: the current
    // situation in the begin year, then A, S1 and S2 each in the year it comes into force.
    auto project = Project::newProject(PathwayType::TimeBased);
    project->setBeginYear(2020);
    project->setEndYear(2030);
    ElementsList& list = project->elements();
    Element& c = *list.currentElement();
    c.setTippingTimeValue(0, 2021);
    c.setInitialCosts(50);
    Element& a = list.addSimpleElement("A", 0, 2022, 220, 0, &c, 0, 0);
    // X is only the second part of both sequences; its zero costs keep the sequences' yearly costs
    // at zero.
    Element& x = list.addSimpleElement("X", 0, 2030, 0, 0, &c, 0, 0);
    Element& s1 = list.addCombinationElement("S1", 2024, a.id(), x.id());
    s1.setCombinationType(CombinationType::Sequence);
    s1.setInitialCosts(60.5);
    Element& s2 = list.addCombinationElement("S2", 2030, s1.id(), x.id());
    s2.setCombinationType(CombinationType::Sequence);
    s2.setInitialCosts(14.641);
    project->scenarios().setParameter(0, ScenarioTable::Parameter::DiscountRate, 10);

    std::istringstream csv(test::readFile(test::dataPath("npv-reference.csv")));
    std::map<std::int32_t, std::pair<double, double>> reference;
    std::string line;
    while (std::getline(csv, line)) {
        // Skips blank lines, lines starting with '#' and the header, which starts with "year".
        if (line.empty() || line[0] == '#' || line.rfind("year", 0) == 0)
            continue;
        std::istringstream fields(line);
        std::string year, cost, npv;
        std::getline(fields, year, ',');
        std::getline(fields, cost, ',');
        std::getline(fields, npv, ',');
        // A malformed number throws from std::stoi or std::stod and fails the test.
        reference[std::stoi(year)] = {std::stod(cost), std::stod(npv)};
    }
    // One reference row for each year from 2020 to 2024.
    ASSERT_EQ(reference.size(), 5u);

    const auto series = yearlySeries(*project, s2, 0);
    ASSERT_GE(series.size(), reference.size());
    for (const YearlyValues& v : series) {
        // The series runs on to 2030, but only years up to the last reference year are compared;
        // the map is ordered, so rbegin is that year.
        if (v.year > reference.rbegin()->first)
            break;
        // at() throws if a series year before the last reference year has no reference row.
        const auto [cost, npv] = reference.at(v.year);
        EXPECT_NEAR(v.costs, cost, 1e-9) << v.year;
        EXPECT_NEAR(v.pvCosts, npv, 1e-9) << v.year;
    }
}

} // namespace
} // namespace vantrel
