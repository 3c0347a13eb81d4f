// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/elementproperties.h"
#include "model/elementedits.h"
#include "model/elementslist.h"
#include "project/project.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace ep = elementproperties;

/// Takes an edited cell's text into the element as the edit command would.
ep::EditResult applyText(Element& element, ep::Kind kind, int timeColumn, const std::string& text,
                         NumberSeparators separators = {})
{
    // parseText only fills edit; the element is written only when the result is Changed. Unchanged
    // and Refused texts leave both the element and the list's dirty flag as they were, which the
    // ApplyText tests rely on.
    FieldEdit edit;
    const ep::EditResult result = ep::parseText(element, kind, timeColumn, text, edit, separators);
    if (result == ep::EditResult::Changed)
        setFieldValue(element, edit.ref, edit.value);
    return result;
}

// Two fresh projects. The condition-based one holds the current situation, Dikes at 40 and Barrier
// at 60, both following it, and a Combine pathway of the two at 80. The time-based one holds Dikes
// at 50 and gets a second column, "Dry", coloured green.
struct Lists {
    std::unique_ptr<Project> condition = Project::newProject(PathwayType::ConditionBased, 2020);
    std::unique_ptr<Project> time = Project::newProject(PathwayType::TimeBased);

    Lists()
    {
        ElementsList& list = condition->elements();
        Element& dikes =
            list.addSimpleElement("Dikes", rgb(200, 0, 0), 40, 0, 0, list.currentElement(), 0, 0);
        Element& barrier =
            list.addSimpleElement("Barrier", rgb(0, 0, 200), 60, 0, 0, list.currentElement(), 0, 0);
        list.addCombinationElement("Dikes + Barrier", 80, dikes.id(), barrier.id())
            .setCombinationType(CombinationType::Combine);
        ElementsList& years = time->elements();
        years.addSimpleElement("Dikes", rgb(200, 0, 0), 50, 0, 0, years.currentElement(), 0, 0);
        years.addTippingTimeColumns(1);
        years.setTippingTimeColumnCaptions(1, "Dry");
        years.setTippingTimeColumnColors(1, rgb(0, 128, 0));
    }
    // Elements are picked by list position: the current situation is at 0, Dikes at 1, Barrier at
    // 2 and the pathway at 3.
    Element& dikes() { return condition->elements().elements(1); }
    Element& pathway() { return condition->elements().elements(3); }
};

// Collects the row labels in order, so that a whole row layout can be compared in one expectation.
std::vector<std::string> labels(const std::vector<ep::Row>& rows)
{
    std::vector<std::string> result;
    for (const ep::Row& row : rows)
        result.push_back(row.label);
    return result;
}

// Row 6 is the Condition row. Its shown value has two decimals ("40.00"), while its edit value
// keeps the number unformatted ("40").
TEST(PropertyRows, ConditionBasedHasAConditionRowAndNoTimeRows)
{
    Lists lists;
    const auto rows = ep::rows(lists.dikes());
    EXPECT_EQ(labels(rows), (std::vector<std::string>{"ID", "Color", "Action", "Type", "Dimmed",
                                                      "YCoord", "Condition"}));
    EXPECT_EQ(ep::firstTimeColumnRow(lists.condition->elements()), 8);
    EXPECT_EQ(rows[0].value, "2");
    EXPECT_EQ(rows[0].background, ep::IdBackground);
    EXPECT_EQ(rows[6].value, "40.00");
    EXPECT_EQ(rows[6].editValue, "40");
}

// With a comma as decimal separator, the shown value rounds 0.126 to "0,13", but the edit value
// keeps every digit. That way, leaving the editor untouched reads back exactly and gives
// Unchanged. A point is still read as a decimal point here: "2.5" gives 2.5.
TEST(PropertyRows, NumbersShowTheRegionalDecimalSeparatorAndReadBackEitherWay)
{
    Lists lists;
    Element& dikes = lists.dikes();
    dikes.setTippingPointValue(0.126);
    const auto rows = ep::rows(dikes, ',');
    EXPECT_EQ(rows[6].value, "0,13");
    EXPECT_EQ(rows[6].editValue, "0,126");
    lists.condition->elements().setIsDirty(false);
    // Leaving the editor as it started changes nothing; typing follows the same region.
    const NumberSeparators comma{U',', U'.'};
    EXPECT_EQ(applyText(dikes, ep::Kind::Condition, -1, rows[6].editValue, comma),
              ep::EditResult::Unchanged);
    EXPECT_EQ(applyText(dikes, ep::Kind::Condition, -1, "1,5", comma), ep::EditResult::Changed);
    EXPECT_EQ(dikes.tippingPointValue(), 1.5);
    EXPECT_EQ(applyText(dikes, ep::Kind::Condition, -1, "2.5", comma), ep::EditResult::Changed);
    EXPECT_EQ(dikes.tippingPointValue(), 2.5);
}

// A time-based element has no Condition row. Instead it has one row per tipping-time column from
// row 7 on, labelled with the column caption and coloured with the column colour. Years show
// without decimals ("50").
TEST(PropertyRows, TimeBasedHasOneRowPerColumnFromRowSeven)
{
    Lists lists;
    const ElementsList& list = lists.time->elements();
    const auto rows = ep::rows(list.elements(1));
    EXPECT_EQ(labels(rows), (std::vector<std::string>{"ID", "Color", "Action", "Type", "Dimmed",
                                                      "YCoord", "Scenario0", "Dry"}));
    EXPECT_EQ(ep::firstTimeColumnRow(list), 7);
    EXPECT_EQ(rows[6].value, "50");
    EXPECT_EQ(rows[7].labelColor, rgb(0, 128, 0));
    EXPECT_EQ(rows[7].background, ep::TimeColumnBackground);
}

// For an action the Type row is empty, has no editor and a cream background. A Combine pathway
// shows its type with a list editor and no background. Setting the type to None removes the editor
// again.
TEST(PropertyRows, TypeRowIsEditableForCombinedOrSequencedPathwaysOnly)
{
    Lists lists;
    const auto action = ep::rows(lists.dikes())[3];
    EXPECT_EQ(action.value, "");
    EXPECT_EQ(action.editor, ep::Editor::None);
    EXPECT_EQ(action.background, ep::CreamBackground);
    const auto pathway = ep::rows(lists.pathway())[3];
    EXPECT_EQ(pathway.value, "Combine");
    EXPECT_EQ(pathway.editor, ep::Editor::List);
    EXPECT_FALSE(pathway.background.has_value());
    lists.pathway().setCombinationType(CombinationType::None);
    EXPECT_EQ(ep::rows(lists.pathway())[3].editor, ep::Editor::None);
}

// Only the action row gets the colour chooser; the pathway's colour row has no editor.
TEST(PropertyRows, OnlyActionsAreRecolouredHere)
{
    Lists lists;
    EXPECT_EQ(ep::rows(lists.dikes())[1].editor, ep::Editor::ColorChooser);
    EXPECT_EQ(ep::rows(lists.pathway())[1].editor, ep::Editor::None);
}

// The reference is where the element starts: the current situation for an action, the predecessor
// for the pathway. A value equal to the reference is not red. The current situation has no
// reference, so even -100 stays unmarked.
TEST(PropertyRows, ValueBelowWhereTheElementStartsTurnsRed)
{
    struct Row {
        const char* name;
        int element;
        double value;
        bool red;
    };
    // The current situation tips at 10, Dikes (the pathway's predecessor) at 40.
    const Row rows[] = {
        {"action above the current situation", 1, 11, false},
        {"action equal to the current situation", 1, 10, false},
        {"action below the current situation", 1, 9, true},
        {"current situation has no reference", 0, -100, false},
        {"pathway above its predecessor", 3, 45, false},
        {"pathway below its predecessor", 3, 35, true},
    };
    // A fresh fixture per row, so that one row's tipping value cannot shift another row's
    // reference.
    for (const Row& row : rows) {
        Lists lists;
        Element& e = lists.condition->elements().elements(row.element);
        e.setTippingPointValue(row.value);
        const ep::Row condition = ep::rows(e)[6];
        EXPECT_EQ(condition.belowReference, row.red) << row.name;
        EXPECT_EQ(condition.background,
                  row.red ? ep::BelowReferenceBackground : ep::ConditionBackground)
            << row.name;
    }
}

// Each time row is compared with the current situation's year in the same column. In column 1,
// Dikes' 20 is below 30, so only row 7 turns red.
TEST(PropertyRows, TimeRowTurnsRedBelowTheCurrentSituationsYearOfThatColumn)
{
    Lists lists;
    ElementsList& list = lists.time->elements();
    list.currentElement()->setTippingTimeValue(1, 30);
    list.elements(1).setTippingTimeValue(1, 20);
    const auto rows = ep::rows(list.elements(1));
    EXPECT_FALSE(rows[6].belowReference);
    EXPECT_TRUE(rows[7].belowReference);
}

// A fresh fixture with a cleared flag per row: dirty must be set exactly when the result is
// Changed. Captions compare case-sensitively. YCoord needs a whole number. Under the default
// separators a comma groups thousands, so "35,5" is refused and "1,035" is read. An action's Type
// and any ID are refused.
TEST(ApplyText, ChangesOnlyWhatReallyChanges)
{
    struct Row {
        const char* name;
        ep::Kind kind;
        const char* text;
        ep::EditResult result;
    };
    const Row rows[] = {
        {"new caption", ep::Kind::Caption, "Raised dikes", ep::EditResult::Changed},
        {"same caption", ep::Kind::Caption, "Dikes", ep::EditResult::Unchanged},
        {"caption differing in case", ep::Kind::Caption, "dikes", ep::EditResult::Changed},
        {"new row", ep::Kind::YCoord, "250", ep::EditResult::Changed},
        {"same row", ep::Kind::YCoord, "0", ep::EditResult::Unchanged},
        {"row not a whole number", ep::Kind::YCoord, "2.5", ep::EditResult::Refused},
        {"new condition", ep::Kind::Condition, "35.5", ep::EditResult::Changed},
        {"comma where it groups thousands", ep::Kind::Condition, "35,5", ep::EditResult::Refused},
        {"thousands grouped", ep::Kind::Condition, "1,035", ep::EditResult::Changed},
        {"same condition", ep::Kind::Condition, "40", ep::EditResult::Unchanged},
        {"condition not a number", ep::Kind::Condition, "abc", ep::EditResult::Refused},
        {"type of an action", ep::Kind::Type, "Sequence", ep::EditResult::Refused},
        {"id", ep::Kind::Id, "7", ep::EditResult::Refused},
    };
    for (const Row& row : rows) {
        Lists lists;
        lists.condition->elements().setIsDirty(false);
        EXPECT_EQ(applyText(lists.dikes(), row.kind, -1, row.text), row.result) << row.name;
        EXPECT_EQ(lists.condition->elements().isDirty(), row.result == ep::EditResult::Changed)
            << row.name;
    }
}

// "35,25" under comma-decimal separators lands as 35.25, and "Sequence" sets the pathway's
// combination type.
TEST(ApplyText, TakesValuesAsTheGridReadsThem)
{
    Lists lists;
    applyText(lists.dikes(), ep::Kind::Condition, -1, "35,25", {U',', U'.'});
    EXPECT_DOUBLE_EQ(lists.dikes().tippingPointValue(), 35.25);
    applyText(lists.dikes(), ep::Kind::YCoord, -1, "250");
    EXPECT_EQ(lists.dikes().yCoord(), 250);
    applyText(lists.pathway(), ep::Kind::Type, -1, "Sequence");
    EXPECT_EQ(lists.pathway().combinationType(), CombinationType::Sequence);
}

TEST(ApplyText, TimeRowRoundsToTheNearestYearHalvesToEven)
{
    struct Row {
        const char* text;
        int year;
    };
    const Row rows[] = {{"42", 42}, {"42.5", 42}, {"43.5", 44}, {"42,6", 43}};
    for (const Row& row : rows) {
        Lists lists;
        Element& dikes = lists.time->elements().elements(1);
        EXPECT_EQ(applyText(dikes, ep::Kind::TimeColumn, 1, row.text, {U',', U'.'}),
                  ep::EditResult::Changed)
            << row.text;
        EXPECT_EQ(dikes.tippingTimeValue(1), row.year) << row.text;
        EXPECT_EQ(dikes.tippingTimeValue(0), 50) << row.text;
    }
}

// The separator is always a point, whatever the region. A small negative value keeps its sign
// after rounding, and a very large magnitude switches to exponent form.
TEST(TwoDecimals, ShowsTwoDecimalsWithAPoint)
{
    EXPECT_EQ(ep::twoDecimals(35.5), "35.50");
    EXPECT_EQ(ep::twoDecimals(-0.004), "-0.00");
    EXPECT_EQ(ep::twoDecimals(1e35), "1E35");
}

} // namespace
} // namespace vantrel
