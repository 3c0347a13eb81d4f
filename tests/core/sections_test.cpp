// SPDX-License-Identifier: GPL-3.0-or-later
// Reading defaults and tolerant reading of each section of the project file.
#include "casename.h"
#include "project/project.h"
#include "xml/xmldocument.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Builds a project from an in-memory file: a fixed header with a version element, then the given
// sections, opened under a made-up file name. Each test can then state just the sections it needs.
std::unique_ptr<Project> openText(const std::string& body)
{
    return Project::openBytes("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                              "<Version>1.0</Version>" +
                                  body,
                              "test.pathway");
}

// --- vorazoda ----------------------------------------------------------------------------------

TEST(ElementsSection, MissingSectionLeavesTheListAsItWas)
{
    // The list starts with one element, a current id of 7 and pending changes. Reading a document
    // with no elements section must leave all three untouched rather than clearing them.
    ElementsList list;
    list.addSimpleElement("kept", 0, 1, 0, 0, nullptr, 0, 0);
    list.setCurrentElementId(7);
    const auto doc = XmlDocument::parse("<scenarios/>", "x");
    list.readFromXml(doc);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.currentElementId(), 7);
    EXPECT_TRUE(list.isDirty());
}

TEST(ElementsSection, DefaultsOfAnEmptyConditionBasedSection)
{
    // A lone element with only an id, in a file that names no pathway type, shows the defaults for
    // every other field and for the section. The end year is 2100 here, against 2110 when an empty
    // scenarios section is read as well.
    auto p = openText("<vorazoda><element id=\"3\"/></vorazoda>");
    const ElementsList& list = p->elements();
    EXPECT_EQ(list.pathwayType(), PathwayType::ConditionBased);
    EXPECT_EQ(p->beginYear(), 2010);
    EXPECT_EQ(p->endYear(), 2100);
    EXPECT_EQ(list.currentElementId(), -1);
    const Element& e = list.elements(0);
    EXPECT_EQ(e.caption(), "");
    EXPECT_EQ(e.myColor(), 0u);
    EXPECT_EQ(e.predecessorId(), -1);
    EXPECT_EQ(e.combinationSecondId(), -1);
    EXPECT_EQ(e.combinationType(), CombinationType::None);
    EXPECT_FALSE(e.dimmed());
}

TEST(ElementsSection, DefaultsOfAnEmptyTimeBasedSection)
{
    // A time-based file without any tipping columns still gets one column, named "Scenario0" and
    // black. Its years run from 0 to 100 instead of calendar years.
    auto p = openText("<vorazoda><pathwaytype>timebased</pathwaytype></vorazoda>");
    const ElementsList& list = p->elements();
    EXPECT_EQ(list.pathwayType(), PathwayType::TimeBased);
    EXPECT_EQ(p->beginYear(), 0);
    EXPECT_EQ(p->endYear(), 100);
    ASSERT_EQ(list.tippingTimeValuesCount(), 1);
    EXPECT_EQ(list.tippingTimeColumnCaptions(0), "Scenario0");
    EXPECT_EQ(list.tippingTimeColumnColors(0), colors::Black);
}

TEST(ElementsSection, PathwayTypeTextIsCaseSensitive)
{
    // Only the exact lower-case text selects time-based; any other spelling falls back to
    // condition-based.
    auto p = openText("<vorazoda><pathwaytype>TimeBased</pathwaytype></vorazoda>");
    EXPECT_EQ(p->elements().pathwayType(), PathwayType::ConditionBased);
}

TEST(ElementsSection, ElementsWithoutIdAreSkippedAndNonNumericIdsBecomeZero)
{
    // Five elements go in. The one with no id attribute and the one with an empty id are dropped,
    // and "x1" is kept with id 0, which leaves three.
    auto p = openText("<vorazoda><element><caption>a</caption></element>"
                      "<element id=\"\"><caption>b</caption></element>"
                      "<element id=\"x1\"><caption>c</caption></element>"
                      "<element id=\"5\"><caption>d</caption></element>"
                      "<element id=\"5\"><caption>e</caption></element></vorazoda>");
    const ElementsList& list = p->elements();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.elements(0).id(), 0);
    EXPECT_EQ(list.elements(0).caption(), "c");
    // Duplicate IDs both stay; lookups find the first.
    EXPECT_EQ(list.findElement(5)->caption(), "d");
}

// One parameter row: the case name shown by test::CaseName, the XML child placed in the second
// element, and the combination type expected from it.
struct CombinationTypeCase {
    const char* name;
    const char* node;
    CombinationType expected;
};
class CombinationTypeText : public testing::TestWithParam<CombinationTypeCase> {};

// The "ct" prefix is required, while case and surrounding spaces are ignored. Any unmatched or
// missing text gives None.
TEST_P(CombinationTypeText, IsTrimmedAndComparedInUpperCase)
{
    // The element before is always a combination, so nothing may carry over.
    auto p = openText(std::string("<vorazoda><element id=\"1\"><combinationtype>ctCombine"
                                  "</combinationtype></element><element id=\"2\">") +
                      GetParam().node + "</element></vorazoda>");
    EXPECT_EQ(p->elements().elements(1).combinationType(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CombinationTypeText,
    testing::Values(CombinationTypeCase{"Combine", "<combinationtype>ctCombine</combinationtype>",
                                        CombinationType::Combine},
                    CombinationTypeCase{"LowerCaseWithSpaces",
                                        "<combinationtype>  ctcombine </combinationtype>",
                                        CombinationType::Combine},
                    CombinationTypeCase{"UpperCaseSequence",
                                        "<combinationtype>CTSEQUENCE</combinationtype>",
                                        CombinationType::Sequence},
                    CombinationTypeCase{"None", "<combinationtype>ctNone</combinationtype>",
                                        CombinationType::None},
                    CombinationTypeCase{"WithoutPrefix",
                                        "<combinationtype>combine</combinationtype>",
                                        CombinationType::None},
                    CombinationTypeCase{"Missing", "", CombinationType::None}),
    test::CaseName());

// Each case feeds the same text once as a tipping point and once as a tipping time. The two
// expectations differ only where the year must be a whole number.
struct NumberCase {
    const char* name;
    const char* text;
    double tippingPoint;
    std::int32_t tippingYear;
};
class ElementNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(ElementNumbers, ReadTolerantly)
{
    const auto& c = GetParam();
    // No pathway type is named, so the project is condition-based and the text is read as a
    // fractional tipping point.
    auto cond = openText(std::string("<vorazoda><element id=\"1\"><tippingpointvalue>") + c.text +
                         "</tippingpointvalue></element></vorazoda>");
    EXPECT_EQ(cond->elements().elements(0).tippingPointValue(), c.tippingPoint);
    // The time-based copy reads the same text into the first tipping-time column, which holds
    // whole years.
    auto time = openText(std::string("<vorazoda><pathwaytype>timebased</pathwaytype>"
                                     "<element id=\"1\"><tippingtimevalue0>") +
                         c.text + "</tippingtimevalue0></element></vorazoda>");
    EXPECT_EQ(time->elements().elements(0).tippingTimeValue(0), c.tippingYear);
}

// Years round halves to the even neighbour: 2040.5 gives 2040, 2041.5 gives 2042, and "12,5" reads
// as 12.5, then 12. "1.234,5" gives 0 for both, as does the empty text.
INSTANTIATE_TEST_SUITE_P(Texts, ElementNumbers,
                         testing::Values(NumberCase{"DecimalComma", "12,5", 12.5, 12},
                                         NumberCase{"Exponent", "1e3", 1000, 1000},
                                         NumberCase{"Empty", "", 0, 0},
                                         NumberCase{"HalfRoundsDownToEven", "2040.5", 2040.5, 2040},
                                         NumberCase{"HalfRoundsUpToEven", "2041.5", 2041.5, 2042},
                                         NumberCase{"Grouping", "1.234,5", 0, 0},
                                         NumberCase{"Spaces", " 7 ", 7, 7}),
                         test::CaseName());

TEST(ElementsSection, IntegersAndFlagsFallBackToTheirDefaults)
{
    // Each integer keeps its default unless its text is a whole number in range. 1.5 and a value
    // past the 32-bit range give -1, "x" gives 0, "one" leaves no current element, and -4 is taken
    // as it stands. Only "1" sets dimmed; "2" does not.
    auto p = openText("<vorazoda><element id=\"1\"><predecessorid>1.5</predecessorid>"
                      "<combinationsecond>99999999999</combinationsecond><tweakx>-4</tweakx>"
                      "<dimmed>2</dimmed><score1>x</score1></element>"
                      "<element id=\"2\"><dimmed>1</dimmed></element>"
                      "<CurrentElement>one</CurrentElement></vorazoda>");
    const ElementsList& list = p->elements();
    EXPECT_EQ(list.elements(0).predecessorId(), -1);
    EXPECT_EQ(list.elements(0).combinationSecondId(), -1);
    EXPECT_EQ(list.elements(0).tweakX(), -4);
    EXPECT_FALSE(list.elements(0).dimmed());
    EXPECT_TRUE(list.elements(1).dimmed());
    EXPECT_EQ(list.elements(0).score1(), 0);
    EXPECT_EQ(list.currentElementId(), -1);
}

TEST(ElementsSection, ColumnsKeepTheirGeneratedNamesWhereTheFileHasNone)
{
    // Three columns are declared, but only column 1 gets a caption and column 2 a colour. The rest
    // keep their generated name and colour, so column 0 is still "Scenario0".
    auto p = openText("<vorazoda><pathwaytype>timebased</pathwaytype>"
                      "<tippingvaluescount>3</tippingvaluescount>"
                      "<TippingTimeCaption1>Wet</TippingTimeCaption1>"
                      "<TippingTimeColor2>$000000FF</TippingTimeColor2></vorazoda>");
    const ElementsList& list = p->elements();
    ASSERT_EQ(list.tippingTimeValuesCount(), 3);
    EXPECT_EQ(list.tippingTimeColumnCaptions(0), "Scenario0");
    EXPECT_EQ(list.tippingTimeColumnCaptions(1), "Wet");
    EXPECT_EQ(list.tippingTimeColumnColors(2), colors::Red);
}

TEST(ElementsSection, AbsurdTimeframeIsLimitedWithANote)
{
    // The elements section asks for a span of about four billion years. The scenarios section then
    // gives a begin of 2000 and an end at the largest 32-bit integer.
    auto p = openText("<vorazoda><BeginYear>-2000000000</BeginYear>"
                      "<EndYear>2000000000</EndYear></vorazoda>"
                      "<scenarios><beginyear>2000</beginyear><endyear>2147483647</endyear>"
                      "<scenario><caption>S</caption><year2005>1</year2005></scenario>"
                      "</scenarios>");
    // The begin of 2000 comes from the scenarios section. The end is cut so that exactly
    // MaxYearSpan years remain: the begin plus the span minus one, with one table row per year.
    // The test expects two warnings.
    EXPECT_EQ(p->beginYear(), 2000);
    EXPECT_EQ(p->endYear(), 2000 + ProjectYears::MaxYearSpan - 1);
    EXPECT_EQ(p->scenarios().yearRowCount(), ProjectYears::MaxYearSpan);
    EXPECT_EQ(p->warnings().size(), 2u);
}

// --- scenarios ---------------------------------------------------------------------------------

TEST(ScenariosSection, WritesOnlyDefinedYearsAndRebuildsTheGaps)
{
    // Years 2020 and 2024 are defined. 1990 and 2030 lie outside 2020 to 2025 and are neither kept
    // nor written. "1,0" reads as 1, and "abc" gives a discount rate of 0.
    auto p = openText("<vorazoda/><scenarios><beginyear>2020</beginyear><endyear>2025</endyear>"
                      "<scenario><caption>S</caption><color>clRed</color>"
                      "<year2024>2</year2024><year2020>1,0</year2020><year1990>5</year1990>"
                      "<year2030>9</year2030><discountrate>abc</discountrate>"
                      "<factorinitialcosts>1.005</factorinitialcosts></scenario></scenarios>");
    const ScenarioTable& s = p->scenarios();
    ASSERT_EQ(s.scenarioCount(), 1);
    // The gap is filled in a straight line: from 1 in 2020 to 2 in 2024 is 0.25 a year, giving
    // 1.25, 1.5 and 1.75. These filled years don't count as defined, and the year after the last
    // defined one holds no value.
    EXPECT_EQ(s.cellValue(0, 2021), 1.25);
    EXPECT_EQ(s.cellValue(0, 2022), 1.5);
    EXPECT_EQ(s.cellValue(0, 2023), 1.75);
    EXPECT_FALSE(s.definedValue(0, 2023));
    EXPECT_FALSE(s.cellValue(0, 2025).has_value());
    EXPECT_EQ(s.lastRowWithData(0), 5);
    EXPECT_EQ(s.scenarioDiscountRate(0), 0);
    EXPECT_EQ(s.scenarioFactorInitialCosts(0), 1.0); // two decimals, as the table keeps them
    // Writing back keeps only the defined years, in year order even though the file listed 2024
    // first. Each sits on its own indented line with CRLF endings.
    const std::string written = p->toFileBytes();
    EXPECT_NE(written.find("<year2020>1</year2020>\r\n    <year2024>2</year2024>\r\n"
                           "  </scenario>"),
              std::string::npos);
}

TEST(ScenariosSection, YearDefaults)
{
    // With the elements section empty, the scenarios section's defaults give 2010 to 2110.
    auto cond = openText("<vorazoda/><scenarios/>");
    EXPECT_EQ(cond->beginYear(), 2010);
    EXPECT_EQ(cond->endYear(), 2110);
    // A time-based project falls back to 0 to 100 when the end year isn't a number. An empty
    // scenario element still makes one scenario, with no name and no colour.
    auto time = openText("<vorazoda><pathwaytype>timebased</pathwaytype></vorazoda>"
                         "<scenarios><endyear>x</endyear><scenario/></scenarios>");
    EXPECT_EQ(time->beginYear(), 0);
    EXPECT_EQ(time->endYear(), 100);
    EXPECT_EQ(time->scenarios().scenarioCount(), 1);
    EXPECT_EQ(time->scenarios().scenarioName(0), "");
    EXPECT_EQ(time->scenarios().scenarioColor(0), colors::None);
    // A time-based project keeps no yearly rows.
    EXPECT_EQ(time->scenarios().yearRowCount(), 0);
}

// --- graphsettings -----------------------------------------------------------------------------

TEST(GraphSettingsSection, ReadingDefaultsDifferFromANewMap)
{
    // These are the defaults used when the file has no graph settings section; the section counts
    // as unchanged after reading.
    auto none = openText("<vorazoda/>");
    const PathwayGraphics& g = none->graphics();
    EXPECT_EQ(g.maxTippingPointValue(), 20000);
    EXPECT_EQ(g.ticksXAxis(), 3);
    EXPECT_EQ(g.xAxisDecimalPlaces(), -1);
    EXPECT_TRUE(g.showXAxis());
    EXPECT_EQ(g.xAxisTitle(), "[no caption]");
    EXPECT_FALSE(none->graphicsSettingIsDirty());

    // A new project writes different values: a tipping range from 0 to 100, eleven ticks and no
    // decimals. Reading defaults and new-map defaults must not be mixed up.
    auto fresh = Project::newProject(PathwayType::ConditionBased, 2020);
    const std::string written = fresh->toFileBytes();
    for (const char* node :
         {"<maxtippingpoint>100</maxtippingpoint>", "<mintippingpoint>0</mintippingpoint>",
          "<showxaxis>1</showxaxis>", "<ticksxaxis>11</ticksxaxis>",
          "<xaxistitle>[no caption]</xaxistitle>", "<xaxisdecimals>0</xaxisdecimals>"})
        EXPECT_NE(written.find(node), std::string::npos) << node;
}

// Each case sets some children of the graph settings. Settings not given, or given unreadable,
// keep the reading defaults of 20000, a shown axis, 3 ticks and width 1000.
struct GraphCase {
    const char* name;
    const char* children;
    double max;
    bool showAxis;
    int ticks;
    int width;
};
class GraphSettingsValues : public testing::TestWithParam<GraphCase> {};

TEST_P(GraphSettingsValues, FallBackPerSetting)
{
    const auto& c = GetParam();
    // There is no elements section, so the graph settings are read on their own.
    auto p = openText(std::string("<graphsettings>") + c.children + "</graphsettings>");
    const PathwayGraphics& g = p->graphics();
    EXPECT_EQ(g.maxTippingPointValue(), c.max);
    EXPECT_EQ(g.showXAxis(), c.showAxis);
    EXPECT_EQ(g.ticksXAxis(), c.ticks);
    EXPECT_EQ(g.drawingAreaWidth(), c.width);
}

// Among these cases, "0" and "2" hide the axis, while "yes" leaves it shown. A maximum of "12,5"
// is read with a decimal comma. A width of 1.5 isn't a whole number and falls back to 1000.
INSTANTIATE_TEST_SUITE_P(
    Children, GraphSettingsValues,
    testing::Values(GraphCase{"MaxWithDecimalComma", "<maxtippingpoint>12,5</maxtippingpoint>",
                              12.5, true, 3, 1000},
                    GraphCase{"MaxNotANumber", "<maxtippingpoint>lots</maxtippingpoint>", 20000,
                              true, 3, 1000},
                    GraphCase{"AxisOff", "<showxaxis>0</showxaxis>", 20000, false, 3, 1000},
                    GraphCase{"AxisTwo", "<showxaxis>2</showxaxis>", 20000, false, 3, 1000},
                    GraphCase{"AxisYes", "<showxaxis>yes</showxaxis>", 20000, true, 3, 1000},
                    GraphCase{"TicksAndFractionalWidth",
                              "<ticksxaxis>7</ticksxaxis><drawingareawidth>1.5"
                              "</drawingareawidth>",
                              20000, true, 7, 1000}),
    test::CaseName());

// --- actionsgrid -------------------------------------------------------------------------------

TEST(ActionsGridSection, SkipsEntriesThatNameNoColumnOrYear)
{
    // Three tipping columns are declared, so column 5 is out of range. Of the five entries, only
    // column 1 in 2030 is kept; year -1, column "x" and a missing year are all skipped.
    auto p = openText("<vorazoda><pathwaytype>timebased</pathwaytype>"
                      "<tippingvaluescount>3</tippingvaluescount></vorazoda>"
                      "<actionsgrid><CostColCount>5</CostColCount>"
                      "<CostCol0>5</CostCol0><CostYear0>2030</CostYear0>"
                      "<CostCol1>1</CostCol1><CostYear1>2030</CostYear1>"
                      "<CostCol2>2</CostCol2><CostYear2>-1</CostYear2>"
                      "<CostCol3>x</CostCol3><CostYear3>2040</CostYear3>"
                      "<CostCol4>0</CostCol4></actionsgrid>");
    EXPECT_EQ(p->calculatedCostCols(), (CalculatedCostColList{CalculatedCostCol(1, 2030)}));
    // Skipping bad entries while reading doesn't count as a change to the grid.
    EXPECT_FALSE(p->actionGridIsDirty());
}

TEST(ActionsGridSection, HugeCountCostsNothing)
{
    // The count claims over two billion entries while one is present; the result holds just that
    // one entry.
    auto p = openText("<vorazoda><pathwaytype>timebased</pathwaytype></vorazoda>"
                      "<actionsgrid><CostColCount>2147483647</CostColCount>"
                      "<CostCol0>0</CostCol0><CostYear0>2030</CostYear0></actionsgrid>");
    EXPECT_EQ(p->calculatedCostCols().size(), 1u);
}

// --- benefits ----------------------------------------------------------------------------------

TEST(BenefitsSection, MissingStepsGetTheBenefitsMinimum)
{
    // Three steps give four points, 0 to 3. step1 and step3 are missing and take the benefits
    // minimum of 2. The last point's condition matches the maximum tipping point of 30 from the
    // graph settings.
    auto p = openText("<graphsettings><maxtippingpoint>30</maxtippingpoint></graphsettings>"
                      "<benefits><benefitsminvalue>2</benefitsminvalue>"
                      "<benefitsmaxvalue>50</benefitsmaxvalue><steps>3</steps>"
                      "<step0>4</step0><step2>8</step2></benefits>");
    const BenefitCurve& b = p->benefits();
    EXPECT_EQ(b.nrOfSteps(), 3);
    EXPECT_EQ(b.stepBenefit(0), 4);
    EXPECT_EQ(b.stepBenefit(1), 2);
    EXPECT_EQ(b.stepBenefit(2), 8);
    EXPECT_EQ(b.stepBenefit(3), 2);
    EXPECT_EQ(b.stepCondition(3), 30);
    // Filling in missing steps while reading leaves the curve unchanged.
    EXPECT_FALSE(b.isDirty());
}

TEST(BenefitsSection, BoundsNeedBothValuesAndAPositiveRangeAndStepsAreLimited)
{
    // Equal minimum and maximum give no positive range, so both benefit bounds fall back to 0 and
    // 100. A count of 99 steps is cut to MaxSteps.
    auto p = openText("<benefits><benefitsminvalue>5</benefitsminvalue>"
                      "<benefitsmaxvalue>5</benefitsmaxvalue><conditionminvalue>1"
                      "</conditionminvalue><steps>99</steps></benefits>");
    const BenefitCurve& b = p->benefits();
    EXPECT_EQ(b.benefitsMinValue(), 0);
    EXPECT_EQ(b.benefitsMaxValue(), 100);
    EXPECT_EQ(b.nrOfSteps(), BenefitCurve::MaxSteps);
    // Unreadable steps give MinSteps rather than zero.
    auto low = openText("<benefits><steps>x</steps></benefits>");
    EXPECT_EQ(low->benefits().nrOfSteps(), BenefitCurve::MinSteps);
}

TEST(BenefitsSection, MissingSectionKeepsTheStartUpCurve)
{
    // Without a benefits section the project keeps its starting curve: four steps up to 100.
    auto p = openText("<vorazoda/>");
    EXPECT_EQ(p->benefits().nrOfSteps(), 4);
    EXPECT_EQ(p->benefits().benefitsMaxValue(), 100);
}

} // namespace
} // namespace vantrel
