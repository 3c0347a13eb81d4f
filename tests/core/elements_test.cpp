// SPDX-License-Identifier: GPL-3.0-or-later
#include "casename.h"
#include "model/elementslist.h"
#include "scenarios/timecolumns.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vantrel {
namespace {

// action adds a simple element with zero initial costs. pathway adds a combination with an empty
// caption and a tipping value of 0, then sets its type, which the add call does not take.
class ElementsListTest : public testing::Test {
protected:
    Element& action(const char* name, Color color, double tipping, double recurrent = 0,
                    const Element* predecessor = nullptr)
    {
        return list.addSimpleElement(name, color, tipping, 0, recurrent, predecessor, 0, 0);
    }
    Element& pathway(const Element& first, const Element& second, CombinationType type)
    {
        Element& e = list.addCombinationElement("", 0, first.id(), second.id());
        e.setCombinationType(type);
        return e;
    }
    ElementsList list;
};

// newId is one above the largest ID and never below 1. With IDs {1, 2, 7} it is 8. deleteElement
// takes an index, so deleting index 2 removes ID 7 and gives 3. With only negative IDs it gives 1.
TEST_F(ElementsListTest, NewIdFollowsTheLargestId)
{
    EXPECT_EQ(list.newId(), 1);
    list.createElement(1);
    list.createElement(2);
    list.createElement(7);
    EXPECT_EQ(list.newId(), 8);
    list.deleteElement(2);
    EXPECT_EQ(list.newId(), 3);
    list.elements(0).setId(-5);
    list.elements(1).setId(-9);
    EXPECT_EQ(list.newId(), 1);
}

// An element at the largest int32 ID leaves no larger one. Both add functions then throw
// IdsExhausted and add nothing. Lowering that ID to 5 frees 6.
TEST_F(ElementsListTest, AddingIsRefusedWhenNoNewIdIsLeft)
{
    Element& top = list.createElement(std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(list.hasNewId());
    EXPECT_THROW(list.addSimpleElement("a", 0, 1, 0, 0, nullptr, 0, 0), IdsExhausted);
    EXPECT_THROW(list.addCombinationElement("b", 1, top.id(), top.id()), IdsExhausted);
    EXPECT_EQ(list.count(), 1);
    top.setId(5);
    EXPECT_TRUE(list.hasNewId());
    EXPECT_EQ(list.addSimpleElement("a", 0, 1, 0, 0, nullptr, 0, 0).id(), 6);
}

// addColumn gives every element a copy of its previous column's year, so a's 2040 appears in
// column 1. proposedName names the next column after its position.
TEST_F(ElementsListTest, NewTimeColumnCopiesThePreviousColumnAndIsAnnounced)
{
    list.setPathwayType(PathwayType::TimeBased);
    list.addTippingTimeColumns(1);
    list.setTippingTimeColumnCaptions(0, "Dry");
    Element& a = action("a", 0, 2040);
    EXPECT_EQ(timecolumns::proposedName(list), "Scenario1");
    timecolumns::addColumn(list, "Wet");
    EXPECT_EQ(list.tippingTimeColumnCaptions(1), "Wet");
    EXPECT_EQ(a.tippingTimeValue(1), 2040);
    EXPECT_EQ(timecolumns::addedMessage("Wet"), "Extra column added in Pathways table for \"Wet\"");
}

TEST_F(ElementsListTest, TimeBasedElementsGetOneYearPerColumn)
{
    list.setPathwayType(PathwayType::TimeBased);
    list.addTippingTimeColumns(3);
    Element& a = action("a", 0, 2.5);
    Element& b = action("b", 0, 3.5);
    EXPECT_EQ(a.tippingTimeValuesLength(), 3);
    EXPECT_EQ(a.tippingTimeValue(0), 2);
    EXPECT_EQ(b.tippingTimeValue(0), 4);
    EXPECT_EQ(b.tippingTimeValue(1), 0);
    EXPECT_EQ(b.tippingTimeValue(5), 0);
    EXPECT_EQ(b.tippingTimeValue(-1), 0);
    list.addTippingTimeColumns(1);
    EXPECT_EQ(list.tippingTimeColumnCaptions(3), "Scenario3");
    b.setTippingTimeValue(3, 2050);
    list.deleteTippingTimeColumn(1);
    EXPECT_EQ(list.tippingTimeValuesCount(), 3);
    EXPECT_EQ(b.tippingTimeValuesLength(), 3);
    EXPECT_EQ(b.tippingTimeValue(2), 2050);
    EXPECT_EQ(list.tippingTimeColumnCaptions(2), "Scenario3");
}

// The default caption uses the new column's index, even after earlier columns were renamed.
TEST_F(ElementsListTest, NewColumnIsNamedAfterItsPositionWhateverTheCaptions)
{
    list.addTippingTimeColumns(2);
    list.setTippingTimeColumnCaptions(0, "Wet");
    list.setTippingTimeColumnCaptions(1, "Dry");
    list.addTippingTimeColumns(1);
    EXPECT_EQ(list.tippingTimeColumnCaptions(2), "Scenario2");
}

// The result is floored at 0, so only negative tipping points still give 0.
TEST_F(ElementsListTest, MaxTippingPointIsNeverBelowZero)
{
    action("a", 0, -3);
    action("b", 0, -1);
    EXPECT_EQ(list.maxTippingPoint(), 0);
    action("c", 0, 4.5);
    EXPECT_EQ(list.maxTippingPoint(), 4.5);
}

// Each case gives a combination type, the colour count it should report and the recurrent costs it
// should derive from A (10) and B (3).
struct PathwayCase {
    const char* name;
    CombinationType type;
    int colorCount;
    double recurrentCosts;
};
class PathwayKinds : public ElementsListTest, public testing::WithParamInterface<PathwayCase> {};

// The pathway's own stored colour and costs are ignored when read. Its colour is always the second
// part's (B's). Combine lists A's colour as a second colour. Combine and None sum the costs to 13,
// while Sequence takes B's 3 only. isCombination holds for Combine alone.
TEST_P(PathwayKinds, DeriveColoursAndCostsFromTheirParts)
{
    Element& a = action("A", 0x0000AA, 1, 10);
    Element& b = action("B", 0x00BB00, 2, 3);
    Element& ab = pathway(a, b, GetParam().type);
    ab.setRecurrentCosts(1000); // stored, but derived on reading
    ab.setMyColor(0x123456);
    EXPECT_EQ(ab.colorCount(), GetParam().colorCount);
    EXPECT_EQ(ab.myColor(), 0x00BB00u);
    EXPECT_EQ(ab.colors(0), 0x00BB00u);
    if (GetParam().colorCount == 2) {
        EXPECT_EQ(ab.colors(1), 0x0000AAu);
    }
    EXPECT_EQ(ab.recurrentCosts(), GetParam().recurrentCosts);
    EXPECT_EQ(ab.isCombination(), GetParam().type == CombinationType::Combine);
}

INSTANTIATE_TEST_SUITE_P(Types, PathwayKinds,
                         testing::Values(PathwayCase{"Combine", CombinationType::Combine, 2, 13},
                                         PathwayCase{"Sequence", CombinationType::Sequence, 1, 3},
                                         PathwayCase{"None", CombinationType::None, 1, 13}),
                         test::CaseName());

// The second part's colours come first, then the first part's. So ab is (2, 1), abc = (c, then ab)
// is (3, 2, 1) and cab = (ab, then c) is (2, 1, 3).
TEST_F(ElementsListTest, CombinationOfCombinationsListsSecondColoursFirst)
{
    Element& a = action("A", 1, 1);
    Element& b = action("B", 2, 1);
    Element& c = action("C", 3, 1);
    Element& ab = pathway(a, b, CombinationType::Combine);
    Element& abc = pathway(ab, c, CombinationType::Combine);
    Element& cab = pathway(c, ab, CombinationType::Combine);
    EXPECT_EQ(abc.colorCount(), 3);
    EXPECT_EQ((std::vector<Color>{abc.colors(0), abc.colors(1), abc.colors(2)}),
              (std::vector<Color>{3, 2, 1}));
    EXPECT_EQ((std::vector<Color>{cab.colors(0), cab.colors(1), cab.colors(2)}),
              (std::vector<Color>{2, 1, 3}));
}

// Links from a hand-edited file may loop or dangle; every derived value must still end.
TEST_F(ElementsListTest, LoopingAndDanglingLinksEnd)
{
    // a and b name each other both as second and as predecessor, so both links form a cycle.
    Element& a = list.createElement(1);
    Element& b = list.createElement(2);
    a.setMyColor(11);
    b.setMyColor(22);
    a.setRecurrentCosts(5);
    b.setRecurrentCosts(7);
    a.setCombinationSecondId(2);
    b.setCombinationSecondId(1);
    a.setPredecessorId(2);
    b.setPredecessorId(1);
    a.setCombinationType(CombinationType::Combine);
    b.setCombinationType(CombinationType::Combine);
    EXPECT_EQ(a.myColor(), 11u);
    EXPECT_GE(a.colorCount(), 1);
    for (int i = 0; i < a.colorCount(); ++i)
        a.colors(i);
    // b is derived from a twice; meeting a again on the path counts its stored costs.
    EXPECT_EQ(a.recurrentCosts(), (5 + 5) * 2);

    // IDs 99 and 98 reach no element. The element keeps its single own colour, and with nothing
    // reached and nothing stored its derived costs are 0.
    Element& dangling = list.createElement(3);
    dangling.setMyColor(33);
    dangling.setCombinationSecondId(99);
    dangling.setPredecessorId(98);
    dangling.setCombinationType(CombinationType::Combine);
    EXPECT_EQ(dangling.myColor(), 33u);
    EXPECT_EQ(dangling.colorCount(), 1);
    EXPECT_EQ(dangling.colors(0), 33u);
    EXPECT_EQ(dangling.recurrentCosts(), 0);
}

// A pathway element shows the colour of the action at the end of its seconds, found for the whole
// list at once: every change of a link, an ID or the list's members shows at once.
TEST_F(ElementsListTest, ColoursFollowEveryChangeOfLinksIdsAndMembers)
{
    // p's second is red (ID 1) and q's second is p (ID 3), so q reaches red through p. The lambda
    // reads both colours afresh after each change.
    Element& red = list.createElement(1);
    red.setMyColor(0xFF0000);
    Element& blue = list.createElement(2);
    blue.setMyColor(0x0000FF);
    Element& p = list.createElement(3);
    p.setMyColor(0x333333);
    Element& q = list.createElement(4);
    q.setMyColor(0x444444);
    q.setCombinationSecondId(3);
    p.setCombinationSecondId(1);
    const auto colours = [&] {
        return std::vector<Color>{p.myColor(), q.myColor()};
    };
    EXPECT_EQ(colours(), (std::vector<Color>{0xFF0000, 0xFF0000}));

    p.setCombinationSecondId(2); // a link changed
    EXPECT_EQ(colours(), (std::vector<Color>{0x0000FF, 0x0000FF}));
    blue.setId(7); // the link now reaches nothing: p ends its own walk
    EXPECT_EQ(colours(), (std::vector<Color>{0x333333, 0x333333}));
    Element& green = list.createElement(2); // appended: the link reaches it
    green.setMyColor(0x00FF00);
    EXPECT_EQ(colours(), (std::vector<Color>{0x00FF00, 0x00FF00}));
    green.setMyColor(0x00AA00); // a colour, not a link
    EXPECT_EQ(colours(), (std::vector<Color>{0x00AA00, 0x00AA00}));
    list.exchange(0, 4); // positions move
    EXPECT_EQ(colours(), (std::vector<Color>{0x00AA00, 0x00AA00}));
    // With green gone, p's link to ID 2 dangles again, and both fall back to p's own colour.
    list.deleteElement(list.indexOf(&green));
    EXPECT_EQ(colours(), (std::vector<Color>{0x333333, 0x333333}));
    p.setCombinationSecondId(4); // p and q continue into each other: each shows its own
    EXPECT_EQ(colours(), (std::vector<Color>{0x333333, 0x444444}));
    Element& into = list.createElement(5); // leads into the circle: its own too
    into.setMyColor(0x555555);
    into.setCombinationSecondId(3);
    EXPECT_EQ(into.myColor(), 0x555555u);
    // An element without a second shows its own colour.
    EXPECT_EQ(red.myColor(), 0xFF0000u);
}

TEST_F(ElementsListTest, SharedCombinationTreesAreEvaluatedWithoutBlowingUp)
{
    // Each level combines the previous level with itself: 2^60 colours if counted naively.
    Element* e = &action("base", 1, 1, 1);
    for (int level = 0; level < 60; ++level)
        e = &pathway(*e, *e, CombinationType::Combine);
    // The colour count stops at MaxColorCount. The costs double at each level, giving exactly 2^60
    // from the base's 1.
    EXPECT_EQ(e->colorCount(), Element::MaxColorCount);
    EXPECT_EQ(e->recurrentCosts(), std::ldexp(1.0, 60));
}

// Each of the 50000 levels adds an action with a recurrent cost of 1 to the base's 1, giving
// 50001. Seconds are listed first, so every colour slot up to the cap comes from an x action
// (colour 2); the base lies far deeper.
TEST_F(ElementsListTest, LongChainsNeedNoDeepRecursion)
{
    Element* e = &action("base", 1, 1, 1);
    for (int i = 0; i < 50000; ++i)
        e = &pathway(*e, action("x", 2, 1, 1), CombinationType::Combine);
    EXPECT_EQ(e->recurrentCosts(), 50001);
    EXPECT_EQ(e->colorCount(), Element::MaxColorCount);
    EXPECT_EQ(e->colors(Element::MaxColorCount - 1), 2u);
}

// Element setters compare before marking, and captions compare case-sensitively. The list's
// setCurrentElementId and setPathwayType mark dirty even when given the value the list already
// has.
TEST_F(ElementsListTest, SettersMarkDirtyOnlyOnRealChanges)
{
    Element& a = action("a", 0, 1);
    list.setIsDirty(false);
    a.setCaption("a");
    a.setTweakX(0);
    a.setYCoord(123);
    EXPECT_FALSE(list.isDirty());
    a.setCaption("A");
    EXPECT_TRUE(list.isDirty());
    list.setIsDirty(false);
    list.setCurrentElementId(list.currentElementId());
    EXPECT_TRUE(list.isDirty());
    list.setIsDirty(false);
    list.setPathwayType(list.pathwayType());
    EXPECT_TRUE(list.isDirty());
    list.setIsDirty(false);
    a.setTippingPointValue(1.0);
    a.setDimmed(false);
    EXPECT_FALSE(list.isDirty());
    a.setTippingPointValue(1.5);
    EXPECT_TRUE(list.isDirty());
}

// a, b, c and d share having no second, so they number 0 to 3 in list order. ab1 and ab2 share
// second b and number 0 and 1. b is used by both pathways and a by one. primaryCount counts the
// four actions.
TEST_F(ElementsListTest, ChildNumberCountsEarlierElementsWithTheSameSecond)
{
    Element& a = action("a", 0, 1);
    Element& b = action("b", 0, 1);
    Element& ab1 = pathway(a, b, CombinationType::Sequence);
    Element& c = action("c", 0, 1);
    Element& ab2 = pathway(c, b, CombinationType::Sequence);
    Element& d = action("d", 0, 1);
    EXPECT_EQ(d.childNumber(), 3);
    EXPECT_EQ(c.childNumber(), 2);
    EXPECT_EQ(ab1.childNumber(), 0);
    EXPECT_EQ(ab2.childNumber(), 1);
    EXPECT_EQ(list.childCount(b.id()), 2);
    EXPECT_EQ(list.dependencyCount(a.id()), 1);
    EXPECT_EQ(list.dependencyCount(b.id()), 2);
    EXPECT_EQ(list.primaryCount(), 4);
    // The indexes follow reordering and deletion.
    list.exchange(list.indexOf(&ab1), list.indexOf(&ab2));
    EXPECT_EQ(ab2.childNumber(), 0);
    EXPECT_EQ(ab1.childNumber(), 1);
    list.deleteElement(list.indexOf(&ab2));
    EXPECT_EQ(ab1.childNumber(), 0);
    EXPECT_EQ(list.primaryCount(), 4);
    EXPECT_EQ(list.findElement(ab1.id()), &ab1);
}

// The start is the predecessor's tipping value, else the current situation's. The current
// situation itself starts at 0. An orphan whose predecessor 77 is missing falls back to the
// current situation's 2, or to 0 once no current ID is set. ab starts at 5, the value of its first
// part a.
TEST_F(ElementsListTest, StartTippingValueFollowsPredecessorOrCurrentSituation)
{
    Element& current = action("now", 0, 2);
    list.setCurrentElementId(current.id());
    Element& a = action("a", 0, 5, 0, &current);
    Element& b = action("b", 0, 8, 0, &a);
    Element& orphan = action("orphan", 0, 9);
    orphan.setPredecessorId(77);
    Element& ab = pathway(a, b, CombinationType::Combine);
    EXPECT_EQ(current.startTippingValue(0), 0);
    EXPECT_EQ(a.startTippingValue(0), 2);
    EXPECT_EQ(b.startTippingValue(0), 5);
    EXPECT_EQ(orphan.startTippingValue(0), 2);
    EXPECT_EQ(ab.startTippingValue(0), 5);
    list.setCurrentElementId(-1);
    EXPECT_EQ(orphan.startTippingValue(0), 0);
}

// The comparison is strict: 4 against b's 3 is true, 3 is not. With a second ID of 0 it is false
// whatever the values.
TEST_F(ElementsListTest, TipsLaterThanSecondNeedsAPositiveSecondId)
{
    Element& a = action("a", 0, 1);
    Element& b = action("b", 0, 3);
    Element& ab = pathway(a, b, CombinationType::Sequence);
    ab.setTippingPointValue(4);
    EXPECT_TRUE(ab.tipsLaterThanSecond(0));
    ab.setTippingPointValue(3);
    EXPECT_FALSE(ab.tipsLaterThanSecond(0));
    b.setId(0);
    ab.setCombinationSecondId(0);
    ab.setTippingPointValue(4);
    EXPECT_FALSE(ab.tipsLaterThanSecond(0));
}

// clearElements removes the elements and clears the dirty flag. It keeps the column count, the
// pathway type and current ID 4 even though no element carries that ID. newId restarts at 1.
TEST_F(ElementsListTest, ClearElementsKeepsColumnsTypeAndCurrentSituation)
{
    list.setPathwayType(PathwayType::TimeBased);
    list.addTippingTimeColumns(2);
    list.setCurrentElementId(4);
    action("a", 0, 1);
    list.clearElements();
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.isDirty());
    EXPECT_EQ(list.tippingTimeValuesCount(), 2);
    EXPECT_EQ(list.currentElementId(), 4);
    EXPECT_EQ(list.pathwayType(), PathwayType::TimeBased);
    EXPECT_EQ(list.newId(), 1);
}

} // namespace
} // namespace vantrel
