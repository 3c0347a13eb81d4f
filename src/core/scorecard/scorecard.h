// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv/csvwriter.h"
#include "map/surface.h"
#include "model/element.h"
#include "model/elementedits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class ElementsList;
class Project;

/// The scorecard: every element rated on three criteria, each score shown as a row of plus or
/// minus signs, with the calculated cost columns of the action table as extra columns; the
/// rules for stepping a score, sorting the rows for viewing and exporting the card.
namespace scorecard {

/// Columns of the card; calculated cost column i is FirstCalculatedCostCol + i.
inline constexpr int IdCol = 0;
inline constexpr int ColorCol = 1;
inline constexpr int CaptionCol = 2;
inline constexpr int TargetEffectsCol = 3;
inline constexpr int CostsCol = 4;
inline constexpr int SideEffectsCol = 5;
inline constexpr int FirstCalculatedCostCol = 6;
/// Row 0 holds the captions; the elements follow in list order.
inline constexpr int FirstRowOfElements = 1;

/// The range the card's own steps keep a score in; a file may hold any score.
inline constexpr std::int32_t MinScore = -5;
inline constexpr std::int32_t MaxScore = 5;
/// Beyond this many signs a score is shown as its signed number: a row of signs that long
/// reads no better and a score from a file could ask for billions of them.
inline constexpr std::int32_t MaxSigns = 20;

inline constexpr int ScoreFontSize = 14;
/// The size of every other text when the card is drawn as a picture.
inline constexpr int NormalFontSize = 10;
inline constexpr Color PositiveColor = rgb(0, 128, 0);
inline constexpr Color NegativeColor = rgb(255, 0, 0);

inline constexpr int RowHeight = 32;
inline constexpr int ColumnWidth = 120;
inline constexpr int CaptionColumnWidth = 447;

/// The text that stands for an element's calculated costs on the card.
inline constexpr const char* NotAvailableText = "N/A";

/// A score as the card shows it: "0"; one "+" per point above 0 or one "-" per point below;
/// beyond MaxSigns points the number with its sign ("+37", "-25").
std::string scoreText(std::int64_t score);

/// Font colour of a score: green above 0, red below, none (the normal colour) for 0.
std::optional<Color> scoreColor(std::int64_t score);

/// The score after one step (+1 or -1), or none when the step would take it beyond MaxScore
/// or below MinScore. A score outside the range from a file can still step back towards it.
std::optional<std::int32_t> stepScore(std::int32_t score, int step);

/// The element field a card column shows: Score1, Score2 or Score3 for the three score
/// columns, none for every other column (no step there).
std::optional<ElementField> scoreField(int column);

/// The edit one step in a card column asks of an element; none when the column holds no
/// score or the step would leave the range.
std::optional<FieldEdit> stepEdit(const Element& element, int column, int step);

/// The calculated cost column at a card column, or -1.
int calculatedCostCol(int column);

/// Whether the rows may be sorted by a column: every column of the card but the swatches.
bool canSort(int column, int columnCount);

/// A cell of the card: its stored text (scores as integers, IDs as numbers) and how it shows.
struct Cell {
    std::string text;
    std::string displayText;
    /// Font colour; none for the normal one.
    std::optional<Color> fontColor;
    /// Font size; none for the normal one.
    std::optional<int> fontSize;
};

/// The cells of the card for a project as it stands. It keeps a reference to the project:
/// build a new card after every change of the model.
class ScoreCard {
public:
    explicit ScoreCard(const Project& project);

    int columnCount() const { return FirstCalculatedCostCol + m_calculatedCostCount; }
    /// The caption row plus one row per element.
    int rowCount() const;
    /// The element of a card row; none for the caption row and rows outside the card.
    const Element* elementOfRow(int row) const;

    /// A cell; row 0 holds the captions. Outside the card a cell is empty.
    Cell cell(int row, int column) const;

    /// The widths the card starts with: the ID column hidden, the caption column wide.
    std::vector<int> defaultColumnWidths() const;

    /// The order of the element rows (list positions) when sorted by a column, ascending or
    /// descending: scores and IDs as numbers, texts alphabetically without regard to letter
    /// case; blank cells last either way, equal cells in list order. None for a column that
    /// may not sort.
    std::optional<std::vector<int>> sortedOrder(int column, bool ascending) const;
    /// The unsorted order: list order.
    std::vector<int> listOrder() const;

    /// The rows of the CSV export: the caption row, then the element rows in `order` (list
    /// order when empty; positions outside the list are left out), every column including the
    /// hidden ID, cells as displayed.
    TextRows csvRows(const std::vector<int>& order = {}) const;

    /// The size of the card as a picture with these column widths.
    TextExtent pictureSize(const std::vector<int>& widths) const;

    /// Paints the card as a picture: the captions at y 10, then per element row in `order`
    /// (list order when empty) its swatch and its texts, scores in signs coloured by their
    /// sign, the caption cut to fit its column. A width missing from `widths` is the
    /// default one, a negative one counts as 0.
    void draw(Surface& canvas, const std::vector<int>& widths,
              const std::vector<int>& order = {}) const;

private:
    const ElementsList& m_list;
    int m_calculatedCostCount = 0;
    std::vector<std::string> m_calculatedCostCaptions;
};

/// Cuts characters from the end of a text until it fits in `maxWidth` pixels on the canvas
/// (an empty text always fits). Whole UTF-8 characters are cut.
std::string cutToWidth(Surface& canvas, const std::string& text, int maxWidth);

} // namespace scorecard
} // namespace vantrel
