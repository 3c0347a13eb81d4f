// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/actiontable.h"
#include "casename.h"
#include "model/elementedits.h"
#include "model/elementslist.h"
#include "project/project.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace at = actiontable;

/// Takes an edited cell's text into the element as the edit command would.
at::EditResult applyText(Element& element, at::ColumnRef column, const std::string& text,
                         NumberSeparators separators = {})
{
    // parseText fills this with the field to write and its new value. The caller writes it back
    // only on Changed, so Unchanged and Refused leave the element and its list's dirty flag as
    // they were, which several tests rely on.
    FieldEdit edit;
    const at::EditResult result = at::parseText(element, column, text, edit, separators);
    if (result == at::EditResult::Changed)
        setFieldValue(element, edit.ref, edit.value);
    return result;
}

/// A project of the given type with `columns` scenarios (condition-based) or tipping-time
/// columns (time-based) and `costCols` calculated cost columns.
std::unique_ptr<Project> projectWith(PathwayType type, int columns, int costCols)
{
    auto p = std::make_unique<Project>();
    p->elements().setPathwayType(type);
    // The time columns are added first, one per loop turn. Every cost column gets the same
    // arguments, so only their count matters to the layouts checked below.
    for (int i = 0; i < columns; ++i) {
        // Condition-based projects take their time columns from scenarios, and time-based ones
        // from tipping-time columns. Both end up counted in timeColCount.
        if (type == PathwayType::ConditionBased)
            p->scenarios().addScenario("S" + std::to_string(i), colors::Black);
        else
            p->elements().addTippingTimeColumns(1);
    }
    for (int i = 0; i < costCols; ++i)
        p->addCalculatedCostCol(0, 2050);
    return p;
}

// Expected grid indices for one project shape. In ConditionTwoScenariosOneCostColumn the scenarios
// sit at 7 and 8 and initial costs at 9. Transfer costs, recurrent costs and co-benefits follow at
// 10 to 12, and the calculated cost is at 13, giving 14 columns. Time-based layouts start their
// time columns at 6 because they have no tipping condition column.
struct LayoutCase {
    const char* name;
    PathwayType type;
    int columns;
    int costCols;
    int firstTimeCol;
    int initialCostsCol;
    int firstCalculatedCostCol;
    int columnCount;
};
class Layouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, PlaceTheTimeAndCostColumns)
{
    const LayoutCase& c = GetParam();
    const auto project = projectWith(c.type, c.columns, c.costCols);
    const at::Layout l = at::layoutOf(*project);
    EXPECT_EQ(l.timeColCount, c.columns);
    EXPECT_EQ(l.firstTimeCol, c.firstTimeCol);
    EXPECT_EQ(l.initialCostsCol, c.initialCostsCol);
    EXPECT_EQ(l.transferCostsCol, c.initialCostsCol + 1);
    EXPECT_EQ(l.recurrentCostsCol, c.initialCostsCol + 2);
    EXPECT_EQ(l.coBenefitsCol, c.initialCostsCol + 3);
    EXPECT_EQ(l.firstCalculatedCostCol, c.firstCalculatedCostCol);
    EXPECT_EQ(l.columnCount(), c.columnCount);
    // The table built on the project must report the same width as the bare layout.
    EXPECT_EQ(at::ActionTable(*project).columnCount(), c.columnCount);

    // Column 5 is the combination column in both pathway types. Column 6 is the tipping condition
    // only in condition-based projects.
    EXPECT_EQ(l.column(5), (at::ColumnRef{at::Column::Combination, -1}));
    if (c.type == PathwayType::ConditionBased) {
        EXPECT_EQ(l.column(6), (at::ColumnRef{at::Column::TippingCondition, -1}));
    }
    const at::Column time =
        c.type == PathwayType::ConditionBased ? at::Column::ScenarioYear : at::Column::TimeColumn;
    for (int i = 0; i < c.columns; ++i)
        EXPECT_EQ(l.column(c.firstTimeCol + i), (at::ColumnRef{time, i}));
    EXPECT_EQ(l.column(c.initialCostsCol), (at::ColumnRef{at::Column::InitialCosts, -1}));
    EXPECT_EQ(l.column(c.initialCostsCol + 3), (at::ColumnRef{at::Column::CoBenefits, -1}));
    // Calculated cost columns are found through calculatedCostGridCol, so the test also checks
    // that index mapping.
    for (int i = 0; i < c.costCols; ++i)
        EXPECT_EQ(l.column(l.calculatedCostGridCol(i)),
                  (at::ColumnRef{at::Column::CalculatedCost, i}));
}

INSTANTIATE_TEST_SUITE_P(
    Projects, Layouts,
    testing::Values(
        LayoutCase{"ConditionWithoutScenarios", PathwayType::ConditionBased, 0, 0, 7, 7, 11, 11},
        LayoutCase{"ConditionTwoScenariosOneCostColumn", PathwayType::ConditionBased, 2, 1, 7, 9,
                   13, 14},
        LayoutCase{"TimeWithoutColumns", PathwayType::TimeBased, 0, 0, 6, 6, 10, 10},
        LayoutCase{"TimeThreeColumnsTwoCostColumns", PathwayType::TimeBased, 3, 2, 6, 9, 13, 15}),
    test::CaseName());

/// Current situation (10), two actions after it and two pathway elements joining them, in a
/// condition-based and a time-based project. Positions: 0 current, 1 Dikes, 2 Barrier,
/// 3 Barrier + Dikes (sequence), 4 Dikes + Barrier (combination).
struct Tables : testing::Test {
    std::unique_ptr<Project> condition = Project::newProject(PathwayType::ConditionBased, 2040);
    std::unique_ptr<Project> time = Project::newProject(PathwayType::TimeBased);

    Tables()
    {
        // Tipping values go in the order Dikes, Barrier, the sequence and the combination. Dikes'
        // 5 lies below the current situation's 10, and 15 lies below Barrier's 20, which the
        // out-of-order cases use.
        fill(condition->elements(), {5, 20, 15, 15});
        ElementsList& years = time->elements();
        // The time-based project gets a second tipping-time column, index 1, captioned "Dry".
        // Index 0 keeps its default caption "Scenario0", as the header test shows.
        years.addTippingTimeColumns(1);
        years.setTippingTimeColumnCaptions(1, "Dry");
        years.setTippingTimeColumnColors(1, rgb(0, 128, 0));
        fill(years, {2025, 2050, 2049, 2030});
        // One year per element for column 1, current situation first, so the five entries match
        // the five positions.
        const std::int32_t second[] = {2040, 2045, 2050, 2060, 2046};
        for (int i = 0; i < years.count(); ++i)
            years.elements(i).setTippingTimeValue(1, second[i]);
        // The current situation gets 2030 in column 0. That is later than Dikes' 2025 there but
        // earlier than its own 2040 in column 1, so Dikes is out of order in one column and in
        // order in the other.
        years.elements(0).setTippingTimeValue(0, 2030);
        // Clearing the flag after setup lets edit tests tell a real change from the fixture's own
        // writes.
        years.setIsDirty(false);
    }
    // Adds Dikes and Barrier after the current situation, then a sequence with Barrier first and a
    // combination with Dikes first. With the current situation holding ID 1, they get IDs 2 to 5,
    // as the Predecessor and Combination cells show.
    static void fill(ElementsList& list, std::vector<double> tipping)
    {
        Element* current = list.currentElement();
        Element& dikes =
            list.addSimpleElement("Dikes", rgb(200, 0, 0), tipping[0], 100, 1.25, current, 0, 0);
        Element& barrier =
            list.addSimpleElement("Barrier", rgb(0, 0, 200), tipping[1], 0, 2.5, current, 0, 0);
        list.addCombinationElement("Barrier + Dikes", tipping[2], barrier.id(), dikes.id())
            .setCombinationType(CombinationType::Sequence);
        Element& both =
            list.addCombinationElement("Dikes + Barrier", tipping[3], dikes.id(), barrier.id());
        // Transfer costs with three decimals show as "7,13" while editValue keeps "7,126". The
        // negative co-benefits check how the sign is shown.
        both.setCombinationType(CombinationType::Combine);
        both.setTransferCosts(7.126);
        both.setCoBenefits(-1);
        list.setIsDirty(false);
    }
    // Positions index the element list. The table row of a position is one more, because row 0 is
    // the header.
    Element& at(int position) { return condition->elements().elements(position); }
};

TEST_F(Tables, HeadersNameEveryColumn)
{
    ScenarioTable& s = condition->scenarios();
    s.addScenario("Low", colors::Red);
    s.addScenario("High", colors::None);
    condition->addCalculatedCostCol(0, 2050);
    const at::ActionTable table(*condition);
    EXPECT_EQ(table.texts()[0],
              (std::vector<std::string>{"ID", "Color", "Action or Pathway", "Type of pathway",
                                        "Predecessor", "Combination", "Tipping Condition", "Low",
                                        "High", "Initial Costs", "Transfer Costs",
                                        "Recurrent Costs", "Co- benefits", "[2050] "}));
    // A scenario header takes the scenario's color as its text color. A scenario colored
    // colors::None leaves it unset.
    EXPECT_EQ(table.cell(0, 7).textColor, colors::Red);
    EXPECT_EQ(table.cell(0, 8).textColor, std::nullopt);
    for (int c = 0; c < table.columnCount(); ++c) {
        EXPECT_TRUE(table.cell(0, c).fixed);
        // All header cells are fixed and have no editor. Only the caption column, 2, is
        // left-aligned.
        EXPECT_EQ(table.cell(0, c).align, c == 2 ? at::Align::Left : at::Align::Center);
        EXPECT_EQ(table.cell(0, c).editor, at::Editor::None);
    }

    time->addCalculatedCostCol(1, 2040);
    const at::ActionTable years(*time);
    EXPECT_EQ(years.cell(0, 6).text, "Scenario0");
    EXPECT_EQ(years.cell(0, 7).text, "Dry");
    EXPECT_EQ(years.cell(0, 7).textColor, rgb(0, 128, 0));
    // The calculated cost header names its year and the time column it was added for, here column
    // 1, "Dry".
    EXPECT_EQ(years.cell(0, years.layout().calculatedCostGridCol(0)).text, "[2040] Dry");
}

TEST_F(Tables, RowsShowEveryElementWithTwoDecimals)
{
    // The third argument is the decimal separator for shown numbers, and nullptr means no element
    // is selected.
    const at::ActionTable table(*condition, nullptr, ',');
    // The header plus the five elements.
    ASSERT_EQ(table.rowCount(), 6);
    EXPECT_EQ(table.elementOfRow(1), &at(0));
    EXPECT_EQ(table.elementOfRow(0), nullptr);
    EXPECT_EQ(table.elementOfRow(6), nullptr);
    const auto rows = table.texts();
    using Row = std::vector<std::string>;
    // The current situation's ID carries the "-->" marker. With no scenarios and no cost columns,
    // a row has 11 cells.
    EXPECT_EQ(rows[1], (Row{"-->1", "", "Current Situation", "", "", "", "10,00", "0,00", "",
                            "0,00", "0,00"}));
    EXPECT_EQ(rows[2], (Row{"2", "", "Dikes", "", "1", "", "5,00", "100,00", "", "1,25", "0,00"}));
    // A sequence costs what its second costs yearly, a combination what both parts cost.
    EXPECT_EQ(rows[4], (Row{"4", "", "Barrier + Dikes", "Sequence", "3", "2", "15,00", "100,00",
                            "0,00", "1,25", "0,00"}));
    EXPECT_EQ(rows[5], (Row{"5", "", "Dikes + Barrier", "Combine", "2", "3", "15,00", "0,00",
                            "7,13", "3,75", "-1,00"}));
    // The shown text rounds to two decimals, but the edit value keeps every digit, so leaving the
    // editor unchanged writes nothing.
    EXPECT_EQ(table.cell(5, 8).editValue, "7,126");
    // A row past the end yields an empty cell rather than failing.
    EXPECT_EQ(table.cell(99, 0).text, "");
}

TEST_F(Tables, CellsOfferTheEditorOfTheirColumn)
{
    const at::ActionTable table(*condition);
    const at::Cell idCell = table.cell(2, 0);
    EXPECT_TRUE(idCell.fixed);
    EXPECT_EQ(idCell.align, at::Align::Center);
    EXPECT_EQ(table.cell(2, 1).editor, at::Editor::ColorChooser);
    // Only simple actions get a color chooser; the combination at row 5 has none.
    EXPECT_EQ(table.cell(5, 1).editor, at::Editor::None);
    EXPECT_EQ(table.cell(2, 2).editor, at::Editor::Text);
    EXPECT_EQ(table.cell(2, 2).align, at::Align::Left);

    // The type column is fixed and cream for actions, and it offers a list editor only for
    // pathways.
    const at::Cell actionType = table.cell(2, 3);
    EXPECT_EQ(actionType.editor, at::Editor::None);
    EXPECT_EQ(actionType.background, at::CreamBackground);
    EXPECT_EQ(actionType.align, at::Align::Center);
    const at::Cell pathwayType = table.cell(5, 3);
    EXPECT_EQ(pathwayType.editor, at::Editor::List);
    EXPECT_EQ(pathwayType.background, std::nullopt);

    EXPECT_EQ(table.cell(2, 4).editor, at::Editor::None);
    EXPECT_EQ(table.cell(3, 6).editor, at::Editor::Float);
    EXPECT_EQ(table.cell(3, 6).background, at::ConditionBackground);
    // Transfer costs (column 8) are editable only for pathways. Recurrent costs (column 9) are
    // editable only for actions, while a pathway's are shown on the costs background.
    EXPECT_EQ(table.cell(2, 8).editor, at::Editor::None);
    EXPECT_EQ(table.cell(2, 8).background, at::CreamBackground);
    EXPECT_EQ(table.cell(5, 8).editor, at::Editor::Float);
    EXPECT_EQ(table.cell(2, 9).editor, at::Editor::Float);
    EXPECT_EQ(table.cell(5, 9).editor, at::Editor::None);
    EXPECT_EQ(table.cell(5, 9).background, at::CostsBackground);
    EXPECT_EQ(table.cell(5, 10).align, at::Align::Right);

    const at::ActionTable years(*time);
    // Time columns take whole years. Row 3 is Barrier, with 2050 in the "Dry" column.
    EXPECT_EQ(years.cell(2, 7).editor, at::Editor::Integer);
    EXPECT_EQ(years.cell(3, 7).text, "2050");
    EXPECT_EQ(years.cell(3, 7).background, at::TimeColumnBackground);
}

TEST_F(Tables, ScenarioYearsRoundHalvesToEvenAndEndWhereNeverReached)
{
    condition->setEndYear(2050);
    ScenarioTable& s = condition->scenarios();
    // Two scenarios rise from 0 in 2040 to 10 and to 5 in 2050, which is 1 and 0.5 per year. Dikes
    // at 6.5 reaches the first in 2046.5, and Barrier at 7.5 reaches it in 2047.5; these round
    // half to even to 2046 and 2048. At 0.5 per year, 6.5 is not reached by 2050, so the end year
    // shows.
    for (const double top : {10.0, 5.0}) {
        const int i = s.addScenario("", colors::Black);
        s.setValue(i, 2040, 0, true);
        s.setValue(i, 2050, top, true);
        s.interpolateScenario(i);
        // The last row with data is computed and stored after interpolation, before the table
        // reads the scenarios.
        s.setLastRowWithData(i, s.calculateLastRowWithData(i));
    }
    at(1).setTippingPointValue(6.5);
    at(2).setTippingPointValue(7.5);
    const at::ActionTable table(*condition);
    EXPECT_EQ(table.cell(2, 7).text, "2046");
    EXPECT_EQ(table.cell(3, 7).text, "2048");
    EXPECT_EQ(table.cell(2, 8).text, "2050");
    EXPECT_EQ(table.cell(2, 7).background, at::ScenarioYearBackground);
    EXPECT_EQ(table.cell(2, 7).editor, at::Editor::None);
}

// position is the element's index and timeColumn the index of the time column. The grid column is
// 6 plus timeColumn, which is the tipping condition in condition-based projects and the first
// tipping year in time-based ones.
struct OrderCase {
    const char* name;
    bool timeBased;
    int position;
    int timeColumn;
    bool outOfOrder;
};
class OutOfOrder : public Tables, public testing::WithParamInterface<OrderCase> {};

TEST_P(OutOfOrder, TippingBeforeWhatItFollowsIsRed)
{
    const OrderCase& c = GetParam();
    const at::ActionTable table(c.timeBased ? *time : *condition);
    const at::Cell cell = table.cell(c.position + 1, 6 + c.timeColumn);
    EXPECT_EQ(cell.outOfOrder, c.outOfOrder);
    const Color normal = c.timeBased ? at::TimeColumnBackground : at::ConditionBackground;
    EXPECT_EQ(cell.background, c.outOfOrder ? at::OutOfOrderBackground : normal);
}

// Condition-based: Dikes at 5 lies below the current situation's 10. The sequence at 15 lies below
// its predecessor Barrier's 20, and the combination at 15 below its second, Barrier, at 20.
// Time-based column 0: the combination's 2030 is before its second Barrier's 2050 but after its
// predecessor Dikes' 2025, and it is not flagged.
INSTANTIATE_TEST_SUITE_P(
    Elements, OutOfOrder,
    testing::Values(OrderCase{"CurrentSituationNever", false, 0, 0, false},
                    OrderCase{"ActionBelowCurrentSituation", false, 1, 0, true},
                    OrderCase{"ActionAboveCurrentSituation", false, 2, 0, false},
                    OrderCase{"PathwayBelowPredecessor", false, 3, 0, true},
                    OrderCase{"PathwayBelowSecond", false, 4, 0, true},
                    OrderCase{"YearBeforeCurrentSituation", true, 1, 0, true},
                    OrderCase{"YearAfterCurrentSituationInColumnTwo", true, 1, 1, false},
                    OrderCase{"YearBeforePredecessor", true, 3, 0, true},
                    OrderCase{"YearAfterPredecessorInColumnTwo", true, 3, 1, false},
                    OrderCase{"YearBeforeSecondOnly", true, 4, 0, false},
                    OrderCase{"CurrentSituationYearNever", true, 0, 1, false}),
    test::CaseName());

TEST_F(Tables, WithoutCurrentSituationNoActionIsOutOfOrder)
{
    // ID 99 matches no element, so no row gets the "-->" marker, and Dikes at 5 is below nothing.
    condition->elements().setCurrentElementId(99);
    const at::ActionTable table(*condition);
    EXPECT_EQ(table.cell(2, 0).text, "2");
    EXPECT_EQ(table.cell(1, 0).text, "1");
    EXPECT_FALSE(table.cell(2, 6).outOfOrder);
}

struct RelatedCase {
    const char* name;
    int selected;
    int position;
    bool related;
};
class Related : public Tables, public testing::WithParamInterface<RelatedCase> {};

// Only the caption column marks related elements, and then it carries the related background.
TEST_P(Related, PartsOfTheSelectedElementArePink)
{
    const RelatedCase& c = GetParam();
    const at::ActionTable table(*condition, c.selected < 0 ? nullptr : &at(c.selected));
    for (int column = 0; column < table.columnCount(); ++column) {
        const at::Cell cell = table.cell(c.position + 1, column);
        if (column == 2) {
            EXPECT_EQ(cell.related, c.related);
            EXPECT_EQ(cell.background,
                      c.related ? std::optional<Color>(at::RelatedBackground) : std::nullopt);
        } else {
            EXPECT_FALSE(cell.related) << column;
        }
    }
}

// Selected 3 is the sequence Barrier + Dikes, so Barrier (position 2) is its predecessor and Dikes
// (position 1) its second. Selecting Dikes marks the current situation it follows.
INSTANTIATE_TEST_SUITE_P(Elements, Related,
                         testing::Values(RelatedCase{"Predecessor", 3, 2, true},
                                         RelatedCase{"Second", 3, 1, true},
                                         RelatedCase{"SelectedItself", 3, 3, false},
                                         RelatedCase{"Unrelated", 3, 0, false},
                                         RelatedCase{"PredecessorOfAnAction", 1, 0, true},
                                         RelatedCase{"NothingSelected", -1, 2, false}),
                         test::CaseName());

// get and set point at the member functions of the field under test, so one test body covers each
// numeric column.
struct NumberEditCase {
    const char* name;
    at::Column column;
    int position;
    double (Element::*get)() const;
    void (Element::*set)(double);
};
class NumberEdits : public Tables, public testing::WithParamInterface<NumberEditCase> {};

TEST_P(NumberEdits, WriteOnlyANewNumber)
{
    const NumberEditCase& c = GetParam();
    Element& e = at(c.position);
    (e.*c.set)(1.0 / 3.0);
    condition->elements().setIsDirty(false);
    const at::ColumnRef column{c.column, -1};
    // The grid column is looked up in the layout because its index depends on the project's
    // scenarios and cost columns.
    const int grid = [&] {
        const at::Layout l = at::layoutOf(*condition);
        for (int i = 0; i < l.columnCount(); ++i)
            if (l.column(i) == column)
                return i;
        return -1;
    }();
    const at::Cell cell = at::ActionTable(*condition, nullptr, ',').cell(c.position + 1, grid);
    EXPECT_EQ(cell.text, "0,33");
    // The table shows the regional decimal comma, and what is typed is read by that region.
    const NumberSeparators comma{U',', U'.'};

    // Leaving the editor as it started keeps every digit and the list unchanged.
    EXPECT_EQ(applyText(e, column, cell.editValue, comma), at::EditResult::Unchanged);
    EXPECT_EQ((e.*c.get)(), 1.0 / 3.0);
    EXPECT_FALSE(condition->elements().isDirty());

    // Each is refused under comma separators, including "25.000" with the group separator. Nothing
    // is written and the list stays clean.
    for (const char* notANumber : {"abc", "", "1.5x", "25.000"}) {
        EXPECT_EQ(applyText(e, column, notANumber, comma), at::EditResult::Refused) << notANumber;
        EXPECT_EQ((e.*c.get)(), 1.0 / 3.0);
    }
    EXPECT_FALSE(condition->elements().isDirty());

    // A value with a decimal comma writes 2.5 and marks the list dirty.
    EXPECT_EQ(applyText(e, column, "2,5", comma), at::EditResult::Changed);
    EXPECT_EQ((e.*c.get)(), 2.5);
    EXPECT_TRUE(condition->elements().isDirty());
    // With default separators the decimal point is '.', and surrounding spaces are accepted.
    EXPECT_EQ(applyText(e, column, " 0.33 "), at::EditResult::Changed);
    EXPECT_EQ((e.*c.get)(), 0.33);
}

// Transfer costs are tested on the combination and recurrent costs on Dikes, the kinds that offer
// those editors. Recurrent costs compare with the stored value.
INSTANTIATE_TEST_SUITE_P(
    Columns, NumberEdits,
    testing::Values(NumberEditCase{"TippingCondition", at::Column::TippingCondition, 1,
                                   &Element::tippingPointValue, &Element::setTippingPointValue},
                    NumberEditCase{"InitialCosts", at::Column::InitialCosts, 4,
                                   &Element::initialCosts, &Element::setInitialCosts},
                    NumberEditCase{"TransferCostsOfAPathway", at::Column::TransferCosts, 4,
                                   &Element::transferCosts, &Element::setTransferCosts},
                    NumberEditCase{"RecurrentCostsOfAnAction", at::Column::RecurrentCosts, 1,
                                   &Element::storedRecurrentCosts, &Element::setRecurrentCosts},
                    NumberEditCase{"CoBenefits", at::Column::CoBenefits, 0, &Element::coBenefits,
                                   &Element::setCoBenefits}),
    test::CaseName());

TEST_F(Tables, CaptionAndKindEditsCompareExactly)
{
    Element& dikes = at(1);
    const at::ColumnRef caption{at::Column::Caption, -1};
    // Text equal to the current caption is Unchanged. The comparison is case-sensitive, so "dikes"
    // counts as a change.
    EXPECT_EQ(applyText(dikes, caption, "Dikes"), at::EditResult::Unchanged);
    EXPECT_FALSE(condition->elements().isDirty());
    EXPECT_EQ(applyText(dikes, caption, "dikes"), at::EditResult::Changed);
    EXPECT_EQ(dikes.caption(), "dikes");

    const at::ColumnRef kind{at::Column::Type, -1};
    Element& both = at(4);
    // The type column accepts only the exact names, and only on pathways; Dikes refuses it.
    EXPECT_EQ(applyText(both, kind, "Combine"), at::EditResult::Unchanged);
    EXPECT_EQ(applyText(both, kind, "sequence"), at::EditResult::Refused);
    EXPECT_EQ(applyText(dikes, kind, "Sequence"), at::EditResult::Refused);
    EXPECT_EQ(applyText(both, kind, "Sequence"), at::EditResult::Changed);
    EXPECT_EQ(both.combinationType(), CombinationType::Sequence);
}

TEST_F(Tables, ColumnsWithoutEditorRefuseText)
{
    // The scenario gives the project a scenario year column, which must still refuse text.
    condition->scenarios().addScenario("Low", colors::Black);
    // Each pair puts a column on an element that shows it without an editor: transfer costs on an
    // action, recurrent costs on a pathway, and a time column in a condition-based project.
    for (const auto& [column, position] :
         std::vector<std::pair<at::ColumnRef, int>>{{{at::Column::Id, -1}, 1},
                                                    {{at::Column::Predecessor, -1}, 1},
                                                    {{at::Column::ScenarioYear, 0}, 1},
                                                    {{at::Column::RecurrentCosts, -1}, 4},
                                                    {{at::Column::TransferCosts, -1}, 1},
                                                    {{at::Column::TimeColumn, 0}, 1},
                                                    {{at::Column::CalculatedCost, 0}, 1}})
        EXPECT_EQ(applyText(at(position), column, "3"), at::EditResult::Refused)
            << static_cast<int>(column.kind);
    EXPECT_FALSE(condition->elements().isDirty());
}

TEST_F(Tables, TippingYearsTakeWholeYearsHalvesToEven)
{
    ElementsList& list = time->elements();
    Element& dikes = list.elements(1);
    const at::ColumnRef dry{at::Column::TimeColumn, 1};
    // 2045 is Dikes' current Dry year, so nothing changes.
    EXPECT_EQ(applyText(dikes, dry, "2045"), at::EditResult::Unchanged);
    EXPECT_FALSE(list.isDirty());
    // 2046.5 rounds half to even to 2046; below, 2047.5 rounds to 2048.
    EXPECT_EQ(applyText(dikes, dry, "2046.5"), at::EditResult::Changed);
    EXPECT_EQ(dikes.tippingTimeValue(1), 2046);
    // Where "," groups thousands, "2047,5" is no number; where it is the decimal point it is.
    EXPECT_EQ(applyText(dikes, dry, "2047,5"), at::EditResult::Refused);
    EXPECT_EQ(applyText(dikes, dry, "2047,5", {U',', U'.'}), at::EditResult::Changed);
    EXPECT_EQ(dikes.tippingTimeValue(1), 2048);
    EXPECT_EQ(applyText(dikes, dry, "soon"), at::EditResult::Refused);
    // Column index 2 does not exist in this two-column project, and the tipping condition column
    // does not apply to time-based projects.
    EXPECT_EQ(applyText(dikes, {at::Column::TimeColumn, 2}, "2050"), at::EditResult::Refused);
    EXPECT_EQ(applyText(dikes, {at::Column::TippingCondition, -1}, "1"), at::EditResult::Refused);
    EXPECT_EQ(dikes.tippingTimeValue(1), 2048);
}

TEST(RecurrentCostsOfAll, MatchEachElementsOwnAndStayLinearOnLongChains)
{
    auto project = Project::newProject(PathwayType::ConditionBased, 2040);
    ElementsList& list = project->elements();
    Element& a = list.addSimpleElement("A", 1, 1, 0, 1, list.currentElement(), 0, 0);
    Element& b = list.addSimpleElement("B", 2, 2, 0, 10, list.currentElement(), 0, 0);
    const std::int32_t bId = b.id();
    std::int32_t previous = a.id();
    // Each pathway takes the previous one as predecessor and A or B in turn as second, and every
    // third is a sequence. The costs of each combine pathway therefore build on those of the
    // pathway before it, along a chain of 20000.
    constexpr int Chain = 20000;
    for (int i = 0; i < Chain; ++i) {
        Element& e = list.addCombinationElement("", 3, previous, i % 2 ? a.id() : bId);
        e.setCombinationType(i % 3 ? CombinationType::Combine : CombinationType::Sequence);
        previous = e.id();
    }
    // One value per element, in list order, each matching that element's own recurrentCosts.
    const std::vector<double> all = at::recurrentCostsOfAll(list);
    ASSERT_EQ(static_cast<int>(all.size()), list.count());
    // The spot checks cover A, B, the first pathways of both kinds and the end of the chain.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, list.count() - 1})
        EXPECT_EQ(all[static_cast<std::size_t>(i)], list.elements(i).recurrentCosts()) << i;

    const at::ActionTable table(*project);
    // Header, current situation, A, B and the chain give Chain + 4 rows.
    EXPECT_EQ(table.texts().size(), static_cast<std::size_t>(Chain + 4));
}

} // namespace
} // namespace vantrel
