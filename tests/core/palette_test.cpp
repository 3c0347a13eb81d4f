// SPDX-License-Identifier: GPL-3.0-or-later
// The colour a new action is offered: the colour-blind-safe palette in order, each colour
// once, then none (the window falls back to a random one).
#include "actions/addelement.h"
#include "casename.h"
#include "map/palette.h"
#include "model/elementslist.h"
#include "project/project.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vantrel {
namespace {

TEST(Palette, FirstEightNewActionsOfAnEmptyProjectGetThePaletteInOrder)
{
    for (const auto type : {PathwayType::ConditionBased, PathwayType::TimeBased}) {
        const auto project = Project::newProject(type, 2020);
        ElementsList& list = project->elements();
        for (const PaletteColor& expected : ColorBlindSafePalette) {
            const auto offered = firstUnusedPaletteColor(list);
            ASSERT_TRUE(offered.has_value()) << expected.name;
            EXPECT_EQ(*offered, expected.color) << expected.name;
            addelement::addAction(list, {"New", *offered, 1, 0, 0, list.currentElement()}, 400);
        }
        EXPECT_EQ(firstUnusedPaletteColor(list), std::nullopt);
    }
}

TEST(Palette, IsOkabeAndItosColoursWithBlackLast)
{
    const std::array<Color, 8> expected{0x009FE6, 0xE9B456, 0x739E00, 0x42E4F0,
                                        0xB27200, 0x005ED5, 0xA779CC, 0x000000};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(ColorBlindSafePalette[i].color, expected[i]) << ColorBlindSafePalette[i].name;
}

/// A project whose current situation and actions have the given colours, and a pathway
/// element whose own stored colour is `pathwayColor`.
struct UsedCase {
    const char* name;
    Color current;
    std::vector<Color> actions;
    Color pathwayColor;
    Color offered;
};
class OfferedColour : public testing::TestWithParam<UsedCase> {};

TEST_P(OfferedColour, IsTheFirstNoActionPaintsWith)
{
    const UsedCase& c = GetParam();
    ElementsList list;
    Element& current =
        list.addSimpleElement("Current Situation", c.current, 0, 0, 0, nullptr, 0, 0);
    list.setCurrentElementId(current.id());
    std::vector<Element*> actions;
    for (Color color : c.actions)
        actions.push_back(&list.addSimpleElement("A", color, 1, 0, 0, &current, 0, 0));
    if (actions.size() >= 2) {
        Element& pathway = list.addCombinationElement("", 2, actions[0]->id(), actions[1]->id());
        pathway.setMyColor(c.pathwayColor);
    }
    EXPECT_EQ(firstUnusedPaletteColor(list), c.offered);
}

const Color Orange = ColorBlindSafePalette[0].color;
const Color SkyBlue = ColorBlindSafePalette[1].color;
const Color BluishGreen = ColorBlindSafePalette[2].color;

INSTANTIATE_TEST_SUITE_P(
    Projects, OfferedColour,
    testing::Values(
        UsedCase{"OtherColoursLeaveThePaletteFree", colors::Gray, {rgb(1, 2, 3)}, 0, Orange},
        UsedCase{"AGapIsFilledFirst", colors::Gray, {SkyBlue, rgb(1, 2, 3)}, 0, Orange},
        UsedCase{"TakenInAnyOrder", colors::Gray, {SkyBlue, Orange}, 0, BluishGreen},
        UsedCase{"TheCurrentSituationCounts", Orange, {}, 0, SkyBlue},
        // A pathway element shows its actions' colours; what it stores itself is not shown.
        UsedCase{"PathwayElementsDoNot", colors::Gray, {SkyBlue, rgb(1, 2, 3)}, Orange, Orange},
        // Only the colour painted counts: bits above the RGB value are not part of it.
        UsedCase{"ColourAsPainted", colors::Gray, {Orange | 0x01000000}, 0, SkyBlue}),
    test::CaseName());

} // namespace
} // namespace vantrel
