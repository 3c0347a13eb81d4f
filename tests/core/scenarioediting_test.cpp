// SPDX-License-Identifier: GPL-3.0-or-later
#include "casename.h"
#include "project/project.h"
#include "projectfixtures.h"
#include "scenarios/timecolumns.h"

#include <gtest/gtest.h>
#include <optional>

namespace vantrel {
namespace {

// Three defined points; the ThreeValues case below shows the rows between them filled along
// straight lines. 2025 reads 1.5, halfway from 1 to 2, and 2040 reads 3.0, halfway from 2 to 4.
const ScenarioValueList kThreeValues{{"2020", "1"}, {"2030", "2"}, {"2050", "4"}};

/// A condition-based project from 2020 to 2100 with one scenario holding `values`.
std::unique_ptr<Project> projectWith(const ScenarioValueList& values)
{
    // Begin year 2020 and end year 2100 give 81 year rows, one per year with both ends counted.
    auto p = Project::newProject(PathwayType::ConditionBased, 2020);
    p->setEndYear(2100);
    // EditThenReplaceRestoresTheFile shows the first of the five numbers in the look coming back
    // as the discount rate, rounded to two decimals: 1.234 reads 1.23.
    p->scenarios().addScenario({"High", colors::Red, {1, 2, 3, 4, 5}}, values);
    return p;
}

// One expected row after a list is taken. An empty value means the cell is blank, and defined is
// true only for years that came from the list, not from interpolation.
struct Cell {
    std::int32_t year;
    std::optional<double> value;
    bool defined;
};
struct ValueListCase {
    const char* name;
    ScenarioValueList list;
    std::vector<Cell> cells;
    // Count of rows up to the last defined year. With 2050 last in a table starting at 2020 it is
    // 2050 - 2020 + 1 = 31; an empty series gives 0.
    int lastRowWithData;
    // A null refusal means the list must be taken. Otherwise cells and lastRowWithData go
    // unchecked, and the thrown message only has to contain this text, so "Row 1 " pins just the
    // row.
    const char* refusal; // part of the message when the list is refused
};
class ValueList : public testing::TestWithParam<ValueListCase> {};

TEST_P(ValueList, ReplacesTheSeriesOrNothing)
{
    const auto& c = GetParam();
    // Seeded with a series that no case lists, so after a refusal the values seen can only be the
    // old ones.
    auto p = projectWith({{"2020", "7"}, {"2040", "8"}});
    ScenarioTable& t = p->scenarios();
    // Whole-file snapshot: a refused list must leave every saved byte as it was, not just the
    // series.
    const std::string before = p->toFileBytes();
    if (c.refusal) {
        try {
            // Reaching the next line means takeValueList returned instead of throwing EditRefused,
            // which the case forbids.
            t.takeValueList(0, c.list);
            FAIL() << "the list was taken";
        } catch (const EditRefused& e) {
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
        EXPECT_EQ(p->toFileBytes(), before);
        // 7.5 lies halfway between 7 at 2020 and 8 at 2040, which shows the old series still
        // interpolates after the refusal.
        EXPECT_EQ(t.scenarioValue(2030, 0), 7.5);
        return;
    }
    t.takeValueList(0, c.list);
    for (const Cell& cell : c.cells) {
        // Both are checked per year. cellValue is what the row holds after interpolation, and
        // definedValue says whether the year was typed. The year is streamed so that a failure
        // names its row.
        EXPECT_EQ(t.cellValue(0, cell.year), cell.value) << cell.year;
        EXPECT_EQ(t.definedValue(0, cell.year), cell.defined) << cell.year;
    }
    EXPECT_EQ(t.lastRowWithData(0), c.lastRowWithData);
}

// Accepted cases traced. In BlankRowsIgnored, rows with a blank year and a blank or space-only
// value are skipped, and rows need not be in year order. 2025 therefore lands before 2030, and
// 2030 stays empty past the last defined year 2025, giving 6. In RepeatedYearLastRowWins the later
// 2022 row wins, so 2021 interpolates from 1 to 3 and reads 2.0. CommaAndSpaces trims both fields
// and reads the comma as the decimal mark. GeneralForm keeps 15 significant digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, ValueList,
    testing::Values(
        ValueListCase{"ThreeValues",
                      kThreeValues,
                      {{2020, 1.0, true},
                       {2025, 1.5, false},
                       {2030, 2.0, true},
                       {2040, 3.0, false},
                       {2050, 4.0, true},
                       {2051, {}, false},
                       {2100, {}, false}},
                      31,
                      nullptr},
        ValueListCase{"BlankRowsIgnored",
                      {{"2020", "1"}, {"", ""}, {"2030", " "}, {"2025", "2"}},
                      {{2020, 1.0, true}, {2025, 2.0, true}, {2030, {}, false}},
                      6,
                      nullptr},
        // What was typed is never dropped unsaid: a value without a year, a year outside the
        // timeframe.
        ValueListCase{"ValueWithoutAYear",
                      {{"2020", "1"}, {" ", "5"}},
                      {},
                      0,
                      "Row 2 of the value list: the value \"5\" has no year."},
        ValueListCase{"YearOutsideTheTimeframe",
                      {{"2020", "1"}, {"2101", "9"}},
                      {},
                      0,
                      "Row 2 of the value list: the year 2101 lies outside the timeframe 2020 to "
                      "2100."},
        ValueListCase{"RepeatedYearLastRowWins",
                      {{"2020", "1"}, {"2022", "5"}, {"2022", "3"}},
                      {{2021, 2.0, false}, {2022, 3.0, true}},
                      3,
                      nullptr},
        ValueListCase{"CommaAndSpaces", {{" 2020 ", " 1,25 "}}, {{2020, 1.25, true}}, 1, nullptr},
        ValueListCase{"GeneralForm",
                      {{"2020", "0.12345678901234567"}},
                      {{2020, 0.123456789012346, true}},
                      1,
                      nullptr},
        ValueListCase{"EmptyListEmptiesTheSeries", {}, {{2020, {}, false}}, 0, nullptr},
        ValueListCase{"YearNotANumber",
                      {{"2020", "1"}, {"20x0", "2"}},
                      {},
                      0,
                      "Row 2 of the value list: the year \"20x0\" is not a whole number."},
        ValueListCase{"FractionalYear", {{"2030.5", "2"}}, {}, 0, "Row 1 "},
        ValueListCase{"ValueNotANumber",
                      {{"2020", "1"}, {"2030", "2"}, {"2040", "abc"}},
                      {},
                      0,
                      "Row 3 of the value list: the value \"abc\" is not a number."},
        ValueListCase{"BadRowOutsideTheTable", {{"1900", "x"}}, {}, 0, "Row 1 "}),
    test::CaseName());

// valueList gives back only the typed rows, not the interpolated years between them, so it equals
// kThreeValues exactly.
TEST(ScenarioEditing, ListsOnlyDefinedValues)
{
    auto p = projectWith(kThreeValues);
    ScenarioTable& t = p->scenarios();
    EXPECT_EQ(t.valueList(0), kThreeValues);
    EXPECT_EQ(t.newValueList(), (ScenarioValueList{{"2020", "1"}}));
    EXPECT_FALSE(t.year0ValueEditable(true));
    EXPECT_TRUE(t.year0ValueEditable(false));
    // Taking the listed values back changes nothing.
    const std::string before = p->toFileBytes();
    t.takeValueList(0, t.valueList(0));
    EXPECT_EQ(p->toFileBytes(), before);
}

TEST(ScenarioEditing, AddRefusedAddsNothing)
{
    auto p = projectWith(kThreeValues);
    // "one" is not a number, so addScenario throws. The count still being 1 shows nothing was
    // added before the refusal.
    EXPECT_THROW(p->scenarios().addScenario({"Low", colors::Gray, {}}, {{"2020", "one"}}),
                 EditRefused);
    EXPECT_EQ(p->scenarios().scenarioCount(), 1);
}

TEST(ScenarioEditing, EditThenReplaceRestoresTheFile)
{
    auto p = projectWith(kThreeValues);
    ScenarioTable& t = p->scenarios();
    const std::string before = p->toFileBytes();
    // editScenario applies the new look and values and returns the scenario's previous data;
    // passing that to replaceScenario restores the file byte for byte. The new list holds only
    // 2020, so lastRowWithData becomes 1.
    auto old = t.editScenario(0, {"Wet", colors::Gray, {1.234, 0, 0, 0, 9}}, {{"2020", "3"}});
    EXPECT_EQ(t.scenarioName(0), "Wet");
    EXPECT_EQ(t.scenarioDiscountRate(0), 1.23);
    EXPECT_EQ(t.lastRowWithData(0), 1);
    t.replaceScenario(0, std::move(old));
    EXPECT_EQ(p->toFileBytes(), before);
}

TEST(ScenarioEditing, DeleteThenInsertRestoresTheFile)
{
    // The fixture holds two scenarios, since taking one leaves 1. The taken data must go back at
    // the same index for the bytes to match. With both back, index 2 is past the last one and
    // throws out_of_range.
    auto p = test::makeConditionProject();
    ScenarioTable& t = p->scenarios();
    const std::string before = p->toFileBytes();
    auto data = t.takeScenario(0);
    EXPECT_EQ(t.scenarioCount(), 1);
    EXPECT_NE(p->toFileBytes(), before);
    t.insertScenario(0, std::move(data));
    EXPECT_EQ(p->toFileBytes(), before);
    EXPECT_THROW(t.takeScenario(2), std::out_of_range);
}

// rows is the expected yearRowCount, end - begin + 1. lostYears lists the defined years past the
// new end, in order. Neither is read when the case is refused.
struct TimeframeCase {
    const char* name;
    std::int32_t begin;
    std::int32_t end;
    bool refused;
    int rows;
    std::vector<std::int32_t> lostYears;
};
class Timeframe : public testing::TestWithParam<TimeframeCase> {};

TEST_P(Timeframe, ReshapesTheTable)
{
    const auto& c = GetParam();
    auto p = projectWith(kThreeValues);
    const std::string before = p->toFileBytes();
    if (c.refused) {
        // A refused timeframe must throw and leave the file unchanged. The cases refuse moving the
        // begin year while a scenario exists, an end on or before the begin year, and a span of
        // 10000 years.
        EXPECT_THROW(p->setTimeframe(c.begin, c.end), EditRefused);
        EXPECT_EQ(p->toFileBytes(), before);
        return;
    }
    std::vector<std::int32_t> lost;
    // valuesLostByTimeframe previews the defined values the new span would drop, before anything
    // changes. The same count must then come back in change.dropped.
    for (const auto& v : p->valuesLostByTimeframe(c.begin, c.end))
        lost.push_back(v.year);
    EXPECT_EQ(lost, c.lostYears);
    const auto change = p->setTimeframe(c.begin, c.end);
    EXPECT_EQ(p->beginYear(), c.begin);
    EXPECT_EQ(p->endYear(), c.end);
    EXPECT_EQ(p->scenarios().yearRowCount(), c.rows);
    EXPECT_EQ(change.dropped.size(), c.lostYears.size());
    // Even with nothing dropped, as in LongerThan110Years, reshaping the rows marks the scenarios
    // dirty.
    EXPECT_TRUE(p->scenarios().scenarioIsDirty());
    // restoreTimeframe takes the returned change, dropped values included, and must bring back the
    // exact file bytes.
    p->restoreTimeframe(change);
    EXPECT_EQ(p->toFileBytes(), before);
}

// Traced against 2020, 2030 and 2050. Ending at 2040 gives 21 rows and drops 2050. Ending at 2021
// gives 2 rows and drops 2030 and 2050. Ending at 2060 keeps all three, and 2200 gives 181 rows.
INSTANTIATE_TEST_SUITE_P(
    Spans, Timeframe,
    testing::Values(TimeframeCase{"LongerThan110Years", 2020, 2200, false, 181, {}},
                    TimeframeCase{"ShorterKeepingValues", 2020, 2060, false, 41, {}},
                    TimeframeCase{"ShorterDroppingValues", 2020, 2040, false, 21, {2050}},
                    TimeframeCase{"DropsAllButTheFirst", 2020, 2021, false, 2, {2030, 2050}},
                    TimeframeCase{"BeginYearWithScenarios", 2021, 2100, true, 0, {}},
                    TimeframeCase{"EndOnTheBeginYear", 2020, 2020, true, 0, {}},
                    TimeframeCase{"EndBeforeTheBeginYear", 2020, 1990, true, 0, {}},
                    TimeframeCase{"SpanBeyondTheLimit", 2020, 12020, true, 0, {}}),
    test::CaseName());

TEST(ScenarioEditing, BeginYearMovesWithoutScenarios)
{
    // With no scenario yet, the begin year may move, unlike in BeginYearWithScenarios; 2000 to
    // 2080 gives 81 rows.
    auto p = Project::newProject(PathwayType::ConditionBased, 2020);
    EXPECT_TRUE(p->canSetBeginYear());
    p->setTimeframe(2000, 2080);
    EXPECT_EQ(p->beginYear(), 2000);
    EXPECT_EQ(p->endYear(), 2080);
    EXPECT_EQ(p->scenarios().yearRowCount(), 81);
}

TEST(ScenarioEditing, ShrunkSpanGivesTheSameYearsAfterReopening)
{
    auto p = projectWith(kThreeValues);
    // Shrinking to 2040 drops the 2050 value and leaves 2020 and 2030 defined. lastRowWithData is
    // then 2030 - 2020 + 1 = 11, and 1.5 is met halfway, at 2025.
    p->setTimeframe(2020, 2040);
    auto reopened = Project::openBytes(p->toFileBytes(), "shrunk.pathway");
    // The edited project must answer yearOfValue exactly as a reopened copy of its own file does,
    // for values inside, on and beyond what is left of the series.
    for (double value : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0})
        EXPECT_EQ(p->scenarios().yearOfValue(value, 0), reopened->scenarios().yearOfValue(value, 0))
            << value;
    EXPECT_EQ(p->scenarios().yearOfValue(1.5, 0), 2025);
    EXPECT_EQ(p->scenarios().lastRowWithData(0), 11);
    EXPECT_EQ(p->toFileBytes(), reopened->toFileBytes());
}

/// A time-based project with columns A, B, C, D, each element tipping in 2000 + 10 * column.
std::unique_ptr<Project> timeProject()
{
    // Column 0 already exists and is only renamed. Each added column becomes both a tipping-time
    // column and a scenario, so scenario names follow the columns.
    auto p = Project::newProject(PathwayType::TimeBased);
    ElementsList& list = p->elements();
    list.setTippingTimeColumnCaptions(0, "A");
    for (const char* name : {"B", "C", "D"}) {
        timecolumns::addColumn(list, name);
        p->scenarios().addColumnForNewTimeColumn(name);
    }
    // Column c gets 2000 + 10 * c in every element. After column 1 is deleted, the value 2020 at
    // index 1 shows that old column C moved down.
    for (int i = 0; i < list.count(); ++i)
        for (int c = 0; c < 4; ++c)
            list.elements(i).setTippingTimeValue(c, 2000 + 10 * c);
    // The cost columns sit in list order at indices 0 to 3, on columns B, D, C and B; column A is
    // the only column with none.
    p->addCalculatedCostCol(1, 2040);
    p->addCalculatedCostCol(3, 2050);
    p->addCalculatedCostCol(2, 2060);
    p->addCalculatedCostCol(1, 2070);
    return p;
}

struct CanDeleteCase {
    const char* name;
    int column;
    bool allowed;
};
class CanDeleteTimeColumn : public testing::TestWithParam<CanDeleteCase> {};

TEST_P(CanDeleteTimeColumn, FollowsTheCostColumns)
{
    auto p = timeProject();
    EXPECT_EQ(p->canDeleteTimeColumn(GetParam().column), GetParam().allowed);
}

// Column 2 (C) also carries a cost column, so only column 0 can be deleted here. 4 is past the
// last column and -1 is before the first.
INSTANTIATE_TEST_SUITE_P(Columns, CanDeleteTimeColumn,
                         testing::Values(CanDeleteCase{"Free", 0, true},
                                         CanDeleteCase{"UnderACostColumn", 1, false},
                                         CanDeleteCase{"UnderTheLastCostColumn", 3, false},
                                         CanDeleteCase{"NoSuchColumn", 4, false},
                                         CanDeleteCase{"Negative", -1, false}),
                         test::CaseName());

TEST(ScenarioEditing, SingleOrConditionColumnsCannotBeDeleted)
{
    auto single = Project::newProject(PathwayType::TimeBased);
    // A time-based project with its single column refuses both in the check and in the call, and
    // so does a condition-based project.
    EXPECT_FALSE(single->canDeleteTimeColumn(0));
    EXPECT_THROW(single->deleteTimeColumn(0), EditRefused);
    auto condition = projectWith(kThreeValues);
    EXPECT_FALSE(condition->canDeleteTimeColumn(0));
    EXPECT_THROW(condition->deleteTimeColumn(0), EditRefused);
}

TEST(ScenarioEditing, DeletingATimeColumnKeepsCostColumnsOnTheirColumns)
{
    auto p = timeProject();
    const std::string before = p->toFileBytes();
    p->deleteCalculatedCostCol(2); // the one on C
    // Removing the 2060 cost column leaves C free, and canDeleteTimeColumn must see that.
    ASSERT_TRUE(p->canDeleteTimeColumn(2));
    const std::string withoutC = p->toFileBytes();
    // Deleting B removes the two cost columns on it, recorded in d.costCols with their positions 0
    // and 2 in the list (B 2040, D 2050, B 2070). D moves to index 2, so the survivor reads {2,
    // 2050} and its caption still names D.
    auto d = p->deleteTimeColumn(1); // B, under two cost columns
    EXPECT_EQ(p->elements().tippingTimeColumnCaptions(1), "C");
    EXPECT_EQ(p->scenarios().scenarioCount(), 3);
    EXPECT_EQ(p->scenarios().scenarioName(1), "C");
    EXPECT_EQ(p->calculatedCostCols(), (CalculatedCostColList{{2, 2050}}));
    EXPECT_EQ(p->calculatedCostCols()[0].caption(p->elements()), "[2050] D");
    ASSERT_EQ(d.costCols.size(), 2U);
    EXPECT_EQ(d.costCols[0].first, 0);
    EXPECT_EQ(d.costCols[1].first, 2);
    EXPECT_EQ(p->elements().elements(0).tippingTimeValue(1), 2020);
    // restoreTimeColumn brings back the column, its scenario and the cost columns at their old
    // positions. The result matches the file from just before the delete, not the first snapshot
    // that still had C's cost column.
    p->restoreTimeColumn(d);
    EXPECT_EQ(p->toFileBytes(), withoutC);
    EXPECT_NE(withoutC, before);
}

TEST(ScenarioEditing, RenamesAndRecoloursATimeColumn)
{
    auto p = timeProject();
    const std::string before = p->toFileBytes();
    const std::string scenarioBefore = p->scenarios().scenarioName(2);
    // setTimeColumnLook returns the column's previous caption and scenario name so the look can be
    // put back. The new caption reaches the cost column on C, index 2 at 2060.
    const auto old = p->setTimeColumnLook(2, {"Wet", colors::Gray, std::nullopt});
    EXPECT_EQ(old.caption, "C");
    EXPECT_EQ(old.scenarioName, scenarioBefore);
    EXPECT_EQ(p->calculatedCostCols()[2].caption(p->elements()), "[2060] Wet");
    EXPECT_EQ(p->elements().tippingTimeColumnColors(2), colors::Gray);
    // The column and its scenario carry one name on every screen.
    EXPECT_EQ(p->scenarios().scenarioName(2), "Wet");
    // A caption of only spaces is refused, and the caption stays "Wet".
    EXPECT_THROW(p->setTimeColumnLook(2, {"  ", colors::Red, std::nullopt}), EditRefused);
    EXPECT_EQ(p->elements().tippingTimeColumnCaptions(2), "Wet");
    // Putting back what it returned restores the file byte for byte, scenario name included.
    p->setTimeColumnLook(2, old);
    EXPECT_EQ(p->toFileBytes(), before);
}

TEST(ScenarioEditing, CostColumnYearMinusOneIsRefused)
{
    auto p = timeProject();
    // -1 is refused by both add and set, leaving four cost columns with the first still {1, 2040}.
    // -2 is taken, set returns the column it replaced, and the reopened file carries it unchanged.
    EXPECT_THROW(p->addCalculatedCostCol(0, -1), EditRefused);
    EXPECT_THROW(p->setCalculatedCostCol(0, {0, -1}), EditRefused);
    EXPECT_EQ(p->calculatedCostCols().size(), 4U);
    EXPECT_EQ(p->calculatedCostCols()[0], (CalculatedCostCol{1, 2040}));
    const auto old = p->setCalculatedCostCol(0, {0, -2});
    EXPECT_EQ(old, (CalculatedCostCol{1, 2040}));
    auto reopened = Project::openBytes(p->toFileBytes(), "cost.pathway");
    EXPECT_EQ(reopened->calculatedCostCols(), p->calculatedCostCols());
}

} // namespace
} // namespace vantrel
