// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/addelement.h"
#include "casename.h"
#include "model/elementslist.h"
#include "project/project.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {
namespace {

namespace ae = addelement;

// currentRow is the current situation's row, and rows are those of other actions. graphHeight is
// the graph's bottom line, 64-bit so it can exceed any row. expected is the new action's row.
struct RowCase {
    const char* name;
    std::int32_t currentRow;
    std::vector<std::int32_t> rows;
    std::int64_t graphHeight;
    std::int32_t expected;
};
class NewYCoord : public testing::TestWithParam<RowCase> {};

TEST_P(NewYCoord, GoesBelowTheLowestRowWithinTheGraphOnARowNotInUse)
{
    const RowCase& c = GetParam();
    ElementsList list;
    Element& current = list.addSimpleElement("Current Situation", 0, 0, 0, 0, nullptr, 0, 0);
    list.setCurrentElementId(current.id());
    current.setYCoord(c.currentRow);
    for (std::int32_t row : c.rows)
        list.addSimpleElement("A", 0, 1, 0, 0, &current, 0, 0).setYCoord(row);
    // The new action follows the current situation, so its row comes from the free rows, not from
    // a predecessor's row.
    Element& added = ae::addAction(list, {"New", 0, 1, 0, 0, &current}, c.graphHeight);
    EXPECT_EQ(added.yCoord(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NewYCoord,
    testing::Values(RowCase{"OnlyCurrentSituation", 100, {}, 400, 50},
                    RowCase{"FiftyBelowTheLowestRow", 100, {50, 120}, 400, 170},
                    RowCase{"NotBelowTheBottomLine", 100, {50, 380}, 400, 400},
                    RowCase{"CurrentSituationsRowIgnored", 300, {50}, 400, 100},
                    RowCase{"RowsBelowTheGraphIgnored", 100, {50, 900}, 400, 400},
                    RowCase{
                        "HugeRowsSaturate", 100, {2147483647}, std::int64_t{1} << 40, 2147483647},
                    // Never over another caption: the current situation's row counts as in use.
                    RowCase{"CurrentSituationsRowAvoided", 260, {50, 100, 150, 200}, 560, 310},
                    RowCase{"FirstActionBesideTheCurrentSituation", 50, {}, 400, 100},
                    RowCase{"BottomLineInUseTakesTheWidestGap", 100, {50, 400}, 400, 250},
                    RowCase{"NoRoomLeftGoesARowBelowTheLowest", 20, {0, 40}, 40, 60}),
    test::CaseName());

/// A condition-based project: current situation, Dikes at row 50 and Barrier at row 120.
struct Adding : testing::Test {
    // Members initialize in declaration order: list is read from project and current from list, so
    // these lines must keep this order.
    std::unique_ptr<Project> project = Project::newProject(PathwayType::ConditionBased, 2040);
    ElementsList& list = project->elements();
    Element& current = *list.currentElement();
    // Dikes has tipping value 1.5 and Barrier 2.5. Their costs differ, so the values the dialog
    // copies from the second can be traced.
    Element& dikes = list.addSimpleElement("Dikes", rgb(200, 0, 0), 1.5, 3, 4, &current, 0, 0);
    Element& barrier = list.addSimpleElement("Barrier", rgb(0, 0, 200), 2.5, 5, 6, &current, 0, 0);

    Adding()
    {
        // The rows 50 and 120 are what the placement tests below count from.
        dikes.setYCoord(50);
        barrier.setYCoord(120);
    }
};

TEST_F(Adding, ActionsFollowTheirPredecessorsRow)
{
    // An action after Barrier goes 20 below its row, to 140. One after the current situation goes
    // 50 below the lowest row, now 140, giving 190. The loose one goes another 50 down, to 240.
    EXPECT_EQ(ae::addAction(list, {"After", 0, 3, 0, 0, &barrier}, 400).yCoord(), 140);
    EXPECT_EQ(ae::addAction(list, {"First", 0, 3, 0, 0, &current}, 400).yCoord(), 190);
    // No predecessor: placed as one that starts at the current situation.
    Element& loose = ae::addAction(list, {"Loose", 0, 3, 0, 0, nullptr}, 400);
    EXPECT_EQ(loose.predecessorId(), -1);
    EXPECT_EQ(loose.yCoord(), 240);
}

struct PathwayRowCase {
    const char* name;
    CombinationType combination;
    std::int32_t row;
};
class PathwayRows : public Adding, public testing::WithParamInterface<PathwayRowCase> {};

TEST_P(PathwayRows, SitOnOrBelowTheirSecond)
{
    list.setIsDirty(false);
    // First, second, arrangement, tipping value 2.75, then the initial, transfer and stored
    // recurrent costs 7, 8 and 9.
    ae::NewPathway choice{&dikes, &barrier, GetParam().combination, 2.75, 7, 8, 9};
    Element* e = ae::addPathway(list, choice, 400);
    ASSERT_NE(e, nullptr);
    // The caption joins the two captions, and the color is the second's.
    EXPECT_EQ(e->caption(), "Dikes + Barrier");
    EXPECT_EQ(e->myColor(), rgb(0, 0, 200));
    EXPECT_EQ(e->combinationType(), GetParam().combination);
    EXPECT_EQ(e->predecessorId(), dikes.id());
    EXPECT_EQ(e->combinationSecondId(), barrier.id());
    EXPECT_EQ(e->tippingPointValue(), 2.75);
    EXPECT_EQ(e->initialCosts(), 7);
    EXPECT_EQ(e->transferCosts(), 8);
    EXPECT_EQ(e->storedRecurrentCosts(), 9);
    EXPECT_EQ(e->yCoord(), GetParam().row);
    EXPECT_TRUE(list.isDirty());
}

// A combination sits 20 below its second, Barrier at 120; a sequence takes the second's row.
INSTANTIATE_TEST_SUITE_P(Arrangements, PathwayRows,
                         testing::Values(PathwayRowCase{"Combine", CombinationType::Combine, 140},
                                         PathwayRowCase{"Sequence", CombinationType::Sequence,
                                                        120}),
                         test::CaseName());

TEST_F(Adding, PathwaysThatAreNotAllowedAddNothing)
{
    const int before = list.count();
    // Refused: the same element twice, the current situation as a part, no second, and an element
    // from another list. Nothing is added in any of these cases.
    EXPECT_EQ(ae::addPathway(list, {&dikes, &dikes}, 400), nullptr);
    EXPECT_EQ(ae::addPathway(list, {&current, &barrier}, 400), nullptr);
    EXPECT_EQ(ae::addPathway(list, {&dikes, nullptr}, 400), nullptr);
    ElementsList other;
    Element& stranger = other.addSimpleElement("Stranger", 0, 1, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(ae::addPathway(list, {&dikes, &stranger}, 400), nullptr);
    EXPECT_EQ(list.count(), before);
}

/// Which element of the fixture a case means.
enum class Pick { None, Current, Dikes, Barrier };

struct DialogCase {
    const char* name;
    /// The list the dialog shows: the fixture, the fixture without current situation, or empty.
    enum { Full, NoCurrent, Empty } list;
    Pick first;
    Pick second;
    bool allowed;
    double tippingValue;
};
class PathwayDialog : public Adding, public testing::WithParamInterface<DialogCase> {
public:
    // Maps a case's Pick onto the fixture's elements; None gives nullptr.
    const Element* pick(Pick p)
    {
        switch (p) {
        case Pick::Current:
            return &current;
        case Pick::Dikes:
            return &dikes;
        case Pick::Barrier:
            return &barrier;
        case Pick::None:
            break;
        }
        return nullptr;
    }
};

TEST_P(PathwayDialog, AllowsTwoDifferentElementsBesidesTheCurrentSituation)
{
    const DialogCase& c = GetParam();
    ElementsList empty;
    // With ID -1 no element is the current situation, so the fixture's first element counts as
    // ordinary and may be part of a pathway.
    if (c.list == DialogCase::NoCurrent)
        list.setCurrentElementId(-1);
    const ElementsList& shown = c.list == DialogCase::Empty ? empty : list;
    // pathwayFields and isAllowedPathway must agree on whether a choice is allowed.
    const ae::PathwayFields fields = ae::pathwayFields(shown, pick(c.first), pick(c.second));
    EXPECT_EQ(ae::isAllowedPathway(shown, pick(c.first), pick(c.second)), c.allowed);
    EXPECT_EQ(fields.allowed, c.allowed);
    EXPECT_EQ(fields.tippingValue, c.tippingValue);
    const Element* second = pick(c.second);
    EXPECT_EQ(fields.initialCosts, second ? second->initialCosts() : 0);
    EXPECT_EQ(fields.recurrentCosts, second ? second->recurrentCosts() : 0);
    EXPECT_EQ(fields.transferCosts, 0);
}

// The tipping value is the larger of the two picks' values, whatever the order or verdict. It is
// 2.5 for Dikes and Barrier, 10 where the current situation's 10 is one of them, and 0 when
// nothing is picked.
INSTANTIATE_TEST_SUITE_P(Choices, PathwayDialog,
                         testing::Values(DialogCase{"TwoActions", DialogCase::Full, Pick::Dikes,
                                                    Pick::Barrier, true, 2.5},
                                         DialogCase{"LargerTippingValueFirst", DialogCase::Full,
                                                    Pick::Barrier, Pick::Dikes, true, 2.5},
                                         DialogCase{"SameElement", DialogCase::Full, Pick::Dikes,
                                                    Pick::Dikes, false, 1.5},
                                         DialogCase{"CurrentSituationFirst", DialogCase::Full,
                                                    Pick::Current, Pick::Dikes, false, 10},
                                         DialogCase{"CurrentSituationNext", DialogCase::Full,
                                                    Pick::Dikes, Pick::Current, false, 10},
                                         DialogCase{"NoCurrentSituation", DialogCase::NoCurrent,
                                                    Pick::Current, Pick::Dikes, true, 10},
                                         DialogCase{"NothingChosenInAnEmptyList", DialogCase::Empty,
                                                    Pick::None, Pick::None, false, 0}),
                         test::CaseName());

TEST_F(Adding, PathwayDialogStartsOnTheFirstElementOrTheSelectedOne)
{
    // The current situation comes first, so the dialog opens on a choice it does not allow.
    EXPECT_EQ(ae::initialPathwayChoice(list, nullptr), (ae::PathwayChoice{0, 0}));
    // Barrier is at index 2 in the list, so selecting it opens the first choice on it. An element
    // of another list falls back to the start, and an empty list gives -1 for both choices.
    EXPECT_EQ(ae::initialPathwayChoice(list, &barrier), (ae::PathwayChoice{2, 0}));
    ElementsList other;
    Element& stranger = other.addSimpleElement("Stranger", 0, 1, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(ae::initialPathwayChoice(list, &stranger), (ae::PathwayChoice{0, 0}));
    EXPECT_EQ(ae::initialPathwayChoice(ElementsList(), nullptr), (ae::PathwayChoice{-1, -1}));
}

// shownWith is the predecessor when the dialog opens, and thenPicked is one chosen afterwards;
// nullopt means none.
struct FieldCase {
    const char* name;
    std::optional<double> shownWith;
    std::optional<double> thenPicked;
    ae::TippingPointField expected;
};
class ActionDialog : public testing::TestWithParam<FieldCase> {};

TEST_P(ActionDialog, TippingPointStaysAtOrAboveThePredecessors)
{
    const FieldCase& c = GetParam();
    ElementsList list;
    // Each call adds a new element to the local list, so a picked predecessor is a different
    // element from the shown one.
    const auto element = [&](std::optional<double> value) -> const Element* {
        if (!value)
            return nullptr;
        return &list.addSimpleElement("P", 0, *value, 0, 0, nullptr, 0, 0);
    };
    ae::TippingPointField field = ae::tippingPointFieldOnShow(element(c.shownWith));
    if (c.thenPicked)
        field = ae::tippingPointFieldForPredecessor(field, element(c.thenPicked));
    EXPECT_DOUBLE_EQ(field.value, c.expected.value);
    EXPECT_EQ(field.lowerBound, c.expected.lowerBound);
    // The upper bound is the same in every case.
    EXPECT_EQ(field.upperBound, 1e37);
}

// Opening on 2.0 gives 2.2 with bound 2.0. Picking 3.0 lifts both value and bound, while picking
// 1.0 lowers only the bound. A negative predecessor of -2.0 opens on its own value.
INSTANTIATE_TEST_SUITE_P(
    Predecessors, ActionDialog,
    testing::Values(FieldCase{"OpensTenPercentAbove", 2.0, std::nullopt, {2.2, 2.0}},
                    FieldCase{"HigherPredecessorRaisesTheValue", 2.0, 3.0, {3.0, 3.0}},
                    FieldCase{"LowerPredecessorLowersTheBoundOnly", 2.0, 1.0, {2.2, 1.0}},
                    FieldCase{"WithoutPredecessorFromZero", std::nullopt, std::nullopt, {0, 0}},
                    FieldCase{
                        "NegativePredecessorNotBelowItsValue", -2.0, std::nullopt, {-2.0, -2.0}}),
    test::CaseName());

TEST(ActionDialogList, StartsOnTheCurrentSituationWhenThereIsOne)
{
    ElementsList list;
    // An empty list gives -1, and so does a current ID of 99 that matches nothing. Otherwise the
    // result is the current situation's index, 1 here because A was added first.
    EXPECT_EQ(ae::initialPredecessorIndex(list), -1);
    list.addSimpleElement("A", 0, 1, 0, 0, nullptr, 0, 0);
    Element& current = list.addSimpleElement("Current Situation", 0, 0, 0, 0, nullptr, 0, 0);
    list.setCurrentElementId(99);
    EXPECT_EQ(ae::initialPredecessorIndex(list), -1);
    list.setCurrentElementId(current.id());
    EXPECT_EQ(ae::initialPredecessorIndex(list), 1);
}

TEST(ActionDialogList, TimeBasedUsesTheFirstTippingYear)
{
    auto project = Project::newProject(PathwayType::TimeBased);
    ElementsList& list = project->elements();
    list.currentElement()->setTippingTimeValue(0, 2030);
    // A time-based current situation offers its first tipping year; with no element the value is
    // 0.
    EXPECT_EQ(ae::dialogTippingValue(list.currentElement()), 2030);
    EXPECT_EQ(ae::dialogTippingValue(nullptr), 0);
}

} // namespace
} // namespace vantrel
