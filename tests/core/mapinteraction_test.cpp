// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapinteraction.h"
#include "map/maplayout.h"
#include "map/pathwaygraphics.h"
#include "project/project.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using namespace mapinteraction;

// With the default settings the axis runs 7.4 pixels per unit from x 210, and the graph band
// is 500 pixels high from y 10. The fixture's elements, laid out for series 0:
//
//   position  element            row   line x
//   0         Current Situation   10   210 .. 284
//   1         Dikes              177   284 .. 516
//   2         Barrier            343   284 .. 664
//   3         Dikes + Barrier    348   506 .. 812
struct ClickMap {
    ClickMap()
    {
        ElementsList& list = project->elements();
        const Element* current = list.currentElement();
        const Element& dikes =
            list.addSimpleElement("Dikes", rgb(200, 0, 0), 40, 0, 0, current, 0, 0);
        const Element& barrier =
            list.addSimpleElement("Barrier", rgb(0, 0, 200), 60, 0, 0, current, 0, 0);
        list.addCombinationElement("Dikes + Barrier", 80, dikes.id(), barrier.id())
            .setCombinationType(CombinationType::Combine);
        project->graphics().autoCalculateYCoordinates(list, project->scenarios());
        relayout();
    }
    void relayout() { layout = graphics().layoutMap(list(), project->scenarios(), 0); }
    std::unique_ptr<Project> project = Project::newProject(PathwayType::ConditionBased, 2020);
    MapLayout layout;
    ElementsList& list() { return project->elements(); }
    PathwayGraphics& graphics() { return project->graphics(); }
};

TEST(ClickCandidates, CaptionsFirstThenLines)
{
    struct Row {
        const char* name;
        int x;
        int y;
        std::vector<int> candidates;
    };
    const Row rows[] = {
        {"caption of an action", 50, 177, {1}},
        {"caption row edge, top inside", 50, 168, {1}},
        {"caption row edge, bottom outside", 50, 186, {}},
        {"caption band ends 3 pixels before the titles width", 197, 177, {}},
        {"caption of the current situation", 150, 10, {0}},
        {"line", 400, 343, {2}},
        {"line start inside, end outside", 284, 343, {2}},
        {"overlapping lines in list order", 600, 345, {2, 3}},
        {"empty graph band", 600, 480, {}},
        {"axis band", 600, 560, {}},
    };
    ClickMap map;
    for (const Row& row : rows)
        EXPECT_EQ(clickCandidates(map.graphics(), map.list(), map.layout, row.x, row.y),
                  row.candidates)
            << row.name;
}

TEST(ClickCandidates, CaptionsAreThoseOfActionsOnly)
{
    ClickMap map;
    // The pathway element's row (348) is within 9 pixels of this point, Barrier's (343) too.
    EXPECT_EQ(captionHits(map.graphics(), map.list(), map.layout, 50, 350), std::vector<int>{2});
}

TEST(ClickCandidates, LineEndingLeftOfItsStartIsNeverHit)
{
    ClickMap map;
    // Tipping at 5, before the current situation: the line runs from 284 back to 247.
    map.list().elements(1).setTippingPointValue(5);
    map.relayout();
    ASSERT_LT(map.layout.xCoordEnd(1), map.layout.xCoordStart(1));
    EXPECT_TRUE(lineHits(map.graphics(), map.list(), map.layout, 260, 177).empty());
}

TEST(DragHandles, RingTheStationAndTheLineEnd)
{
    ClickMap map;
    const Point row = rowHandlePosition(map.list(), map.layout, 1, 71, 47);
    EXPECT_EQ(row.x, 284 - 35 - 13);
    EXPECT_EQ(row.y, 177 - 23);
    const Point tipping = tippingHandlePosition(map.list(), map.layout, 1, 47, 71);
    EXPECT_EQ(tipping.x, 516 - 23);
    EXPECT_EQ(tipping.y, 177 - 35 + 11);
}

TEST(RowDrag, MovesRowAndTweakByTheMouseDistanceWithinTheEdges)
{
    struct Row {
        const char* name;
        int pressY;
        int mouseY;
        int pictureHeight;
        int row;
    };
    // The row starts at 177; the press and the mouse both count as held 15 pixels inside.
    const Row rows[] = {
        {"30 down", 177, 207, 600, 207},
        {"up", 177, 100, 600, 100},
        {"held 15 from the top", 177, 3, 600, 15},
        {"held 15 from the bottom", 177, 700, 600, 585},
        {"press near the top edge, no move", 4, 4, 600, 177},
        {"press near the top edge, 10 down", 4, 25, 600, 187},
        {"picture lower than twice the distance", 177, 100, 20, 177},
    };
    for (const Row& row : rows) {
        ClickMap map;
        Element& dikes = map.list().elements(1);
        ASSERT_EQ(dikes.yCoord(), 177);
        dikes.setTweakY(4);
        map.list().setIsDirty(false);
        const RowDrag drag = beginRowDrag(dikes, row.pressY, row.pictureHeight);
        for (const FieldEdit& edit : dragRow(drag, row.mouseY, row.pictureHeight))
            setFieldValue(dikes, edit.ref, edit.value);
        EXPECT_EQ(dikes.yCoord(), row.row) << row.name;
        EXPECT_EQ(dikes.tweakY(), 4 + row.row - 177) << row.name;
        EXPECT_EQ(map.list().isDirty(), row.row != 177) << row.name;
    }
}

void applyDrag(Element& element, const PathwayGraphics& graphics, const TippingDrag& drag,
               int mouseX)
{
    if (const auto edit = dragTippingPoint(element, graphics, drag, mouseX))
        setFieldValue(element, edit->ref, edit->value);
}

TEST(TippingPointDrag, ConditionValueMovesByThePixelsDraggedAndAClickChangesNothing)
{
    ClickMap map;
    Element& dikes = map.list().elements(1);
    dikes.setTippingPointValue(0.5);
    map.list().setIsDirty(false);
    // A press anywhere on the handle and a release without a move keep the exact value.
    TippingDrag drag = beginTippingDrag(dikes, 596, -1);
    applyDrag(dikes, map.graphics(), drag, 596);
    EXPECT_EQ(dikes.tippingPointValue(), 0.5);
    EXPECT_FALSE(map.list().isDirty());
    // 10 pixels right are 10 / 7.4 units at the default scale.
    applyDrag(dikes, map.graphics(), drag, 606);
    EXPECT_DOUBLE_EQ(dikes.tippingPointValue(), 0.5 + 10 / 7.4);
    EXPECT_TRUE(map.list().isDirty());
}

TEST(TippingPointDrag, TimeBasedStoresWholeYearsInTheShownColumnOnly)
{
    auto project = Project::newProject(PathwayType::TimeBased);
    ElementsList& list = project->elements();
    Element& dikes =
        list.addSimpleElement("Dikes", rgb(200, 0, 0), 50, 0, 0, list.currentElement(), 0, 0);
    list.addTippingTimeColumns(1);
    dikes.setTippingTimeValue(1, 60);
    list.currentElement()->setTippingTimeValue(1, 10);
    struct Row {
        int moved;
        int year;
    };
    // 7.4 pixels a year: 37 pixels are 5 years, 41 are 5.54, -20 are -2.7.
    const Row rows[] = {{0, 60}, {37, 65}, {41, 66}, {-20, 57}};
    for (const Row& row : rows) {
        const TippingDrag drag = beginTippingDrag(dikes, 700, 1);
        applyDrag(dikes, project->graphics(), drag, 700 + row.moved);
        EXPECT_EQ(dikes.tippingTimeValue(1), row.year) << row.moved;
        EXPECT_EQ(dikes.tippingTimeValue(0), 50);
        dikes.setTippingTimeValue(1, 60);
    }
    // A column the element does not have gives nothing to change.
    EXPECT_FALSE(
        dragTippingPoint(dikes, project->graphics(), beginTippingDrag(dikes, 700, 5), 704));
}

} // namespace
} // namespace vantrel
