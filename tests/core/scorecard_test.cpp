// SPDX-License-Identifier: GPL-3.0-or-later
#include "casename.h"
#include "model/elementslist.h"
#include "project/project.h"
#include "recordingsurface.h"
#include "scorecard/scorecard.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace sc = scorecard;

/// A time-based project with one tipping-time column "Wet", one calculated cost column and
/// four elements: Current Situation (scores 0), "Dike" (3, -2, 0), "12" (7, 0, -5) and an
/// element without caption (-1, 2000000000, 1).
std::unique_ptr<Project> cardProject()
{
    // The card has caption row 0, then one row per element in list order, so Dike is row 2 with ID
    // 2. The columns are ID, swatch, caption, the three scores, and then one column per calculated
    // cost column: here column 6, for Wet at 2050.
    auto p = std::make_unique<Project>();
    ElementsList& list = p->elements();
    list.setPathwayType(PathwayType::TimeBased);
    list.addTippingTimeColumns(1);
    list.setTippingTimeColumnCaptions(0, "Wet");
    Element& current =
        list.addSimpleElement("Current Situation", colors::Gray, 2030, 0, 0, nullptr, 0, 0);
    list.setCurrentElementId(current.id());
    Element& dike = list.addSimpleElement("Dike", colors::Red, 2060, 0, 0, &current, 0, 0);
    dike.setScore1(3);
    dike.setScore2(-2);
    Element& digits = list.addSimpleElement("12", colors::Black, 2070, 0, 0, &current, 0, 0);
    digits.setScore1(7);
    digits.setScore3(-5);
    Element& blank = list.addSimpleElement("", colors::White, 2080, 0, 0, &current, 0, 0);
    blank.setScore1(-1);
    // 2000000000 is far beyond the twenty signs scoreText repeats, so it shows as a signed number.
    blank.setScore2(2000000000);
    blank.setScore3(1);
    p->addCalculatedCostCol(0, 2050);
    return p;
}

// text is the cell's raw text and display what is shown. An empty font colour or size means the
// cell sets none; among these cases, only score cells set size 14.
struct DisplayCase {
    const char* name;
    int row;
    int column;
    const char* text;
    const char* display;
    std::optional<Color> fontColor;
    std::optional<int> fontSize;
};
class Display : public testing::TestWithParam<DisplayCase> {};

TEST_P(Display, ShowsCellsAsTheCardDoes)
{
    const DisplayCase& c = GetParam();
    const auto project = cardProject();
    const sc::Cell cell = sc::ScoreCard(*project).cell(c.row, c.column);
    EXPECT_EQ(cell.text, c.text);
    EXPECT_EQ(cell.displayText, c.display);
    EXPECT_EQ(cell.fontColor, c.fontColor);
    EXPECT_EQ(cell.fontSize, c.fontSize);
}

// A score shows one sign per point, so the 7 from a file shows seven pluses even though stepping
// stops at 5. The cost column shows N/A over empty text, and a row past the card is blank.
INSTANTIATE_TEST_SUITE_P(
    Cells, Display,
    testing::Values(
        DisplayCase{"CaptionId", 0, 0, "ID", "ID", {}, {}},
        DisplayCase{"CaptionSwatch", 0, 1, "Color", "Color", {}, {}},
        DisplayCase{"CaptionCaption", 0, 2, "Action or pathway", "Action or pathway", {}, {}},
        DisplayCase{"CaptionScore3", 0, 5, "Side Effects", "Side Effects", {}, {}},
        DisplayCase{"CaptionCalculatedCost", 0, 6, "[2050] Wet", "[2050] Wet", {}, {}},
        DisplayCase{"Id", 2, 0, "2", "2", {}, {}},
        DisplayCase{"SwatchHasNoText", 2, 1, "", "", {}, {}},
        DisplayCase{"PositiveScore", 2, 3, "3", "+++", sc::PositiveColor, 14},
        DisplayCase{"NegativeScore", 2, 4, "-2", "--", sc::NegativeColor, 14},
        DisplayCase{"ZeroScore", 2, 5, "0", "0", {}, 14},
        DisplayCase{"ScoreFromFileAboveRange", 3, 3, "7", "+++++++", sc::PositiveColor, 14},
        DisplayCase{"DigitsCaptionUnchanged", 3, 2, "12", "12", {}, {}},
        DisplayCase{"LowestStepScore", 3, 5, "-5", "-----", sc::NegativeColor, 14},
        DisplayCase{"HugeScoreAsNumber", 4, 4, "2000000000", "+2000000000", sc::PositiveColor, 14},
        DisplayCase{"CalculatedCost", 1, 6, "", "N/A", {}, {}},
        DisplayCase{"OutsideTheCard", 9, 0, "", "", {}, {}}),
    test::CaseName());

struct ScoreTextCase {
    const char* name;
    long long score;
    const char* text;
};
class ScoreTexts : public testing::TestWithParam<ScoreTextCase> {};

// Magnitudes up to 20 repeat the sign, and larger ones print the number with its sign, + included.
// The score is a long long so cases reach both ends of the 32-bit range.
TEST_P(ScoreTexts, SignsUpToTwentyThenTheNumber)
{
    EXPECT_EQ(sc::scoreText(GetParam().score), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreTexts,
                         testing::Values(ScoreTextCase{"Zero", 0, "0"},
                                         ScoreTextCase{"One", 1, "+"},
                                         ScoreTextCase{"MinusOne", -1, "-"},
                                         ScoreTextCase{"Twenty", 20, "++++++++++++++++++++"},
                                         ScoreTextCase{"MinusTwenty", -20, "--------------------"},
                                         ScoreTextCase{"ThirtySeven", 37, "+37"},
                                         ScoreTextCase{"MinusTwentyFive", -25, "-25"},
                                         ScoreTextCase{"Lowest", -2147483648LL, "-2147483648"},
                                         ScoreTextCase{"Highest", 2147483647LL, "+2147483647"}),
                         test::CaseName());

// An empty result means stepEdit refuses the step.
struct StepCase {
    const char* name;
    int column;
    std::int32_t score;
    int step;
    std::optional<std::int32_t> result;
};
class Steps : public testing::TestWithParam<StepCase> {};

TEST_P(Steps, StayWithinTheRange)
{
    const StepCase& c = GetParam();
    auto project = cardProject();
    Element& e = project->elements().elements(1);
    // All three scores get the same start, so whichever score column the case names reads c.score.
    e.setScore1(c.score);
    e.setScore2(c.score);
    e.setScore3(c.score);
    const auto edit = sc::stepEdit(e, c.column, c.step);
    ASSERT_EQ(edit.has_value(), c.result.has_value());
    if (c.result) {
        // stepScore must give the same number stepEdit proposes, and the edit must target that
        // column's score field.
        EXPECT_EQ(sc::stepScore(c.score, c.step), c.result);
        EXPECT_EQ(edit->ref.field, *sc::scoreField(c.column));
        EXPECT_EQ(edit->value, FieldValue{*c.result});
    }
}

// Steps stay within -5 to 5. 4 goes to 5, but 5 cannot rise and -5 cannot fall. A 7 from a file
// may only come down, to 6. The lowest int32 may rise by one but not fall, and columns 6 and 2
// hold no score.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Steps,
    testing::Values(
        StepCase{"UpFromFour", 3, 4, +1, 5}, StepCase{"UpFromFive", 3, 5, +1, {}},
        StepCase{"DownFromMinusFive", 4, -5, -1, {}}, StepCase{"DownFromMinusFour", 4, -4, -1, -5},
        StepCase{"UpFromSevenOfAFile", 5, 7, +1, {}}, StepCase{"DownFromSevenOfAFile", 5, 7, -1, 6},
        StepCase{"UpFromLowest", 3, -2147483647 - 1, +1, -2147483647},
        StepCase{"DownFromLowest", 3, -2147483647 - 1, -1, {}},
        StepCase{"CalculatedCostColumn", 6, 0, +1, {}}, StepCase{"CaptionColumn", 2, 0, -1, {}}),
    test::CaseName());

TEST(ScoreCardColumns, FieldsAndCalculatedCostColumns)
{
    // Columns 3 to 5 map to the three score fields. Cost columns start at 6, so column 8 is cost
    // column 8 - 6 = 2, and score columns give -1.
    EXPECT_EQ(sc::scoreField(3), ElementField::Score1);
    EXPECT_EQ(sc::scoreField(4), ElementField::Score2);
    EXPECT_EQ(sc::scoreField(5), ElementField::Score3);
    EXPECT_EQ(sc::scoreField(6), std::nullopt);
    EXPECT_EQ(sc::calculatedCostCol(3), -1);
    EXPECT_EQ(sc::calculatedCostCol(5), -1);
    EXPECT_EQ(sc::calculatedCostCol(6), 0);
    EXPECT_EQ(sc::calculatedCostCol(8), 2);
}

struct SortCase {
    const char* name;
    int column;
    bool ascending;
    std::optional<std::vector<int>> order;
};
class Sorting : public testing::TestWithParam<SortCase> {};

TEST_P(Sorting, OrdersTheRows)
{
    const SortCase& c = GetParam();
    const auto project = cardProject();
    // sortedOrder gives element indices (0 to 3 in list order, not card rows), or nothing when the
    // column cannot be sorted.
    EXPECT_EQ(sc::ScoreCard(*project).sortedOrder(c.column, c.ascending), c.order);
}

// Descending ties keep list order too, so the two zero costs at 0 and 2 stay 0, 2 both ways.
// Captions order "12" before "Current Situation" before "Dike", reversed when descending, with the
// blank last either way.
INSTANTIATE_TEST_SUITE_P(
    Columns, Sorting,
    testing::Values(
        // Target effects: 0, 3, 7, -1 - as numbers, not as text.
        SortCase{"ScoresAscending", 3, true, std::vector<int>{3, 0, 1, 2}},
        SortCase{"ScoresDescending", 3, false, std::vector<int>{2, 1, 0, 3}},
        // Costs: 0, -2, 0, 2000000000 - ties keep list order.
        SortCase{"TiesInListOrder", 4, true, std::vector<int>{1, 0, 2, 3}},
        SortCase{"TiesInListOrderDescending", 4, false, std::vector<int>{3, 0, 2, 1}},
        // Captions: "Current Situation", "Dike", "12", "" - the blank goes last.
        SortCase{"CaptionsBlankLast", 2, true, std::vector<int>{2, 0, 1, 3}},
        SortCase{"CaptionsDescendingBlankLast", 2, false, std::vector<int>{1, 0, 2, 3}},
        SortCase{"IdsDescending", 0, false, std::vector<int>{3, 2, 1, 0}},
        SortCase{"CalculatedCostAllBlank", 6, true, std::vector<int>{0, 1, 2, 3}},
        SortCase{"SwatchColumnRefused", 1, true, std::nullopt},
        SortCase{"OutsideRefused", 7, true, std::nullopt}),
    test::CaseName());

TEST(ScoreCardExport, CsvRowsHoldTheIdColumnAndNotAvailable)
{
    const auto project = cardProject();
    const sc::ScoreCard card(*project);
    // One header row plus one row per element gives 5. The swatch column holds empty text, the
    // cost column holds N/A, and scores use the same signs as the card.
    const TextRows rows = card.csvRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"ID", "Color", "Action or pathway", "Target effects",
                                        "Costs", "Side Effects", "[2050] Wet"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "", "Dike", "+++", "--", "0", "N/A"}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{"4", "", "", "-", "+2000000000", "+", "N/A"}));
    // Descending target effects puts index 2 first, whose ID is 3. With {7, 1}, only the header
    // and element 1 come back, since 7 has no element.
    const TextRows sorted = card.csvRows(*card.sortedOrder(3, false));
    EXPECT_EQ(sorted[1][0], "3");
    EXPECT_EQ(card.csvRows({7, 1}).size(), 2u);
    EXPECT_EQ(card.listOrder(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(ScoreCardPicture, CaptionsRowsAndSignColours)
{
    const auto project = cardProject();
    const sc::ScoreCard card(*project);
    const std::vector<int> widths = card.defaultColumnWidths();
    // The ID column is 0 wide. The picture is 0 + 120 + 447 + 4 * 120 = 1047 wide and five rows of
    // 32 high.
    EXPECT_EQ(widths, (std::vector<int>{0, 120, 447, 120, 120, 120, 120}));
    EXPECT_EQ(card.pictureSize(widths).width, 1047);
    EXPECT_EQ(card.pictureSize(widths).height, 5 * 32);

    test::RecordingSurface s;
    card.draw(s, widths);
    const auto texts = s.texts();
    ASSERT_GE(texts.size(), 6u);
    // Each heading sits at y 10 and at the sum of the widths before it, 120 + 447 = 567 for Target
    // effects. With the ID column 0 wide, the first text drawn is "Color".
    const std::vector<int> captionX{0, 120, 567, 687, 807, 927};
    for (std::size_t i = 0; i < captionX.size(); ++i) {
        EXPECT_EQ(texts[i].y1, 10);
        EXPECT_EQ(texts[i].x1, captionX[i]);
    }
    EXPECT_EQ(texts[0].text, "Color");
    // Returns the first text drawn exactly at a point, or records a failure and returns an empty
    // primitive when there is none.
    const auto at = [&](int x, int y) {
        for (const auto& t : texts)
            if (t.x1 == x && t.y1 == y)
                return t;
        ADD_FAILURE() << "no text at " << x << "," << y;
        return test::Primitive{};
    };
    // Card row 2 is Dike, so its texts sit at 2 * 32 + 2 = 66, two pixels below the row's top.
    const int dikeY = 2 * 32 + 2;
    EXPECT_EQ(at(120, dikeY).text, "Dike");
    EXPECT_EQ(at(120, dikeY).fontColor, colors::Black);
    EXPECT_EQ(at(567, dikeY).text, "+++");
    EXPECT_EQ(at(567, dikeY).fontColor, sc::PositiveColor);
    EXPECT_EQ(at(567, dikeY).fontSize, 14);
    EXPECT_EQ(at(687, dikeY).text, "--");
    EXPECT_EQ(at(687, dikeY).fontColor, sc::NegativeColor);
    EXPECT_EQ(at(807, dikeY).text, "0");
    // A zero score is drawn black, while signed scores take the positive or negative colour.
    EXPECT_EQ(at(807, dikeY).fontColor, colors::Black);
    EXPECT_EQ(at(927, dikeY).text, "N/A");
    // Row 4, the element without caption, also shows N/A in the cost column.
    EXPECT_EQ(at(927, 4 * 32 + 2).text, "N/A");
    // Swatches fill the colour column of each row, kept 5 pixels off the next column and row.
    const auto rects = s.rects();
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.front().x1, 0);
    // The first swatch belongs to row 1, the first element, at the left of the colour column and
    // the top of that row.
    EXPECT_EQ(rects.front().y1, 32);
}

TEST(ScoreCardPicture, FollowsTheRowOrderGiven)
{
    const auto project = cardProject();
    const sc::ScoreCard card(*project);
    test::RecordingSurface s;
    // Descending target effects give the order 2, 1, 0, 3, so "12" takes the first element row, at
    // 32 + 2.
    card.draw(s, card.defaultColumnWidths(), *card.sortedOrder(3, false));
    const auto texts =
        s.select([](const test::Primitive& p) { return p.isText() && p.x1 == 120 && p.y1 > 10; });
    ASSERT_EQ(texts.size(), 3u); // the blank caption draws nothing
    EXPECT_EQ(texts[0].text, "12");
    EXPECT_EQ(texts[0].y1, 32 + 2);
    EXPECT_EQ(texts[1].text, "Dike");
    EXPECT_EQ(texts[2].text, "Current Situation");
}

struct NarrowCase {
    const char* name;
    int width;
    const char* dikeCaption;
    const char* heading;
};
class NarrowCaptionColumn : public testing::TestWithParam<NarrowCase> {};

TEST_P(NarrowCaptionColumn, CutsCaptionsToFit)
{
    const NarrowCase& c = GetParam();
    const auto project = cardProject();
    const sc::ScoreCard card(*project);
    std::vector<int> widths = card.defaultColumnWidths();
    // Only the caption column narrows. 34 pixels hold four 8-pixel characters and 33 only three,
    // so two pixels of the width are not used by text; the heading is cut the same way.
    widths[2] = c.width;
    test::RecordingSurface s; // 8 pixels a character
    card.draw(s, widths);
    // A column of width 0 puts the next column's texts where its own would be.
    const auto captions = s.select([](const test::Primitive& p) {
        return p.isText() && p.x1 == 120 && p.y1 == 2 * 32 + 2 && p.text[0] == 'D';
    });
    const auto headings = s.select([](const test::Primitive& p) {
        return p.isText() && p.x1 == 120 && p.y1 == 10 && p.text[0] == 'A';
    });
    // An empty expected text means nothing matching may be drawn.
    if (*c.dikeCaption == '\0') {
        EXPECT_TRUE(captions.empty());
    } else {
        ASSERT_EQ(captions.size(), 1u);
        EXPECT_EQ(captions[0].text, c.dikeCaption);
    }
    if (*c.heading == '\0') {
        EXPECT_TRUE(headings.empty());
    } else {
        ASSERT_EQ(headings.size(), 1u);
        EXPECT_EQ(headings[0].text, c.heading);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowCaptionColumn,
                         testing::Values(NarrowCase{"Wide", 447, "Dike", "Action or pathway"},
                                         NarrowCase{"ExactFit", 34, "Dike", "Acti"},
                                         NarrowCase{"OnePixelShort", 33, "Dik", "Act"},
                                         NarrowCase{"Nothing", 0, "", ""}),
                         test::CaseName());

TEST(ScoreCardPicture, CutKeepsWholeCharacters)
{
    test::RecordingSurface s(1, 16); // one pixel a byte
    // The last two bytes form one character, so a width of 3 cannot take half of it and stops
    // after "ab", while a width of 4 takes it whole.
    EXPECT_EQ(sc::cutToWidth(s, "ab\xC3\xA9", 3), "ab");
    EXPECT_EQ(sc::cutToWidth(s, "ab\xC3\xA9", 4), "ab\xC3\xA9");
    // A negative width gives an empty string, and a long input is cut to the seven characters that
    // fit.
    EXPECT_EQ(sc::cutToWidth(s, "abc", -2), "");
    EXPECT_EQ(sc::cutToWidth(s, std::string(100000, 'x'), 7), "xxxxxxx");
}

} // namespace
} // namespace vantrel
