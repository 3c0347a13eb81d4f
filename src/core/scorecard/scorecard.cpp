// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorecard/scorecard.h"

#include "actions/calculatedcostcol.h"
#include "map/elementswatch.h"
#include "model/elementslist.h"
#include "project/project.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>

namespace vantrel::scorecard {

namespace {

std::int32_t scoreOf(const Element& element, int column)
{
    // Every column other than 3 and 4 reads score3, so callers must first make sure the column
    // holds a score.
    switch (column) {
    case TargetEffectsCol:
        return element.score1();
    case CostsCol:
        return element.score2();
    default:
        return element.score3();
    }
}

bool isScoreColumn(int column)
{
    // Columns 3 to 5, the three score columns.
    return column >= TargetEffectsCol && column <= SideEffectsCol;
}

/// Letter case does not order captions.
bool textLess(const std::string& a, const std::string& b)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127; a text that is a prefix
    // of another orders first.
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

int widthAt(const std::vector<int>& widths, const std::vector<int>& defaults, int column)
{
    const auto i = static_cast<std::size_t>(column);
    // A column missing from `widths` takes its default, and `defaults` has an entry for every
    // column; a negative width then counts as 0.
    const int w = i < widths.size() ? widths[i] : defaults[i];
    return std::max(w, 0);
}

} // namespace

std::string scoreText(std::int64_t score)
{
    // 0 gets its digit, since a row of zero signs would be empty.
    if (score == 0)
        return "0";
    // The plus is added here before the number: 37 gives "+37".
    if (score > MaxSigns)
        return "+" + intToFileText(score);
    if (score < -MaxSigns)
        return intToFileText(score);
    // Within MaxSigns points, one sign per point: 3 gives "+++", -2 gives "--".
    return std::string(static_cast<std::size_t>(score > 0 ? score : -score), score > 0 ? '+' : '-');
}

std::optional<Color> scoreColor(std::int64_t score)
{
    if (score > 0)
        return PositiveColor;
    if (score < 0)
        return NegativeColor;
    return std::nullopt;
}

std::optional<std::int32_t> stepScore(std::int32_t score, int step)
{
    // A score from a file beyond the range can still step towards it: 7 with step -1 gives 6, with
    // step +1 none. A step of 0 gives none.
    if (step > 0)
        return score < MaxScore ? std::optional<std::int32_t>(score + 1) : std::nullopt;
    if (step < 0)
        return score > MinScore ? std::optional<std::int32_t>(score - 1) : std::nullopt;
    return std::nullopt;
}

std::optional<ElementField> scoreField(int column)
{
    switch (column) {
    case TargetEffectsCol:
        return ElementField::Score1;
    case CostsCol:
        return ElementField::Score2;
    case SideEffectsCol:
        return ElementField::Score3;
    default:
        return std::nullopt;
    }
}

std::optional<FieldEdit> stepEdit(const Element& element, int column, int step)
{
    // Non-score columns are refused first, because scoreOf would read score3 for them.
    const auto field = scoreField(column);
    if (!field)
        return std::nullopt;
    const auto score = stepScore(scoreOf(element, column), step);
    if (!score)
        return std::nullopt;
    return FieldEdit{FieldRef{*field, -1}, FieldValue{*score}};
}

int calculatedCostCol(int column)
{
    // Card column 8 is calculated cost column 2; columns 0 to 5 give -1.
    return column >= FirstCalculatedCostCol ? column - FirstCalculatedCostCol : -1;
}

bool canSort(int column, int columnCount)
{
    // Column 1 holds only swatches, which have no value to order by.
    return column >= 0 && column < columnCount && column != ColorCol;
}

std::string cutToWidth(Surface& canvas, const std::string& text, int maxWidth)
{
    // Prefix lengths that end on a whole character; the longest one that fits is found by
    // halving, so a long caption in a narrow column costs few measurements.
    std::vector<std::size_t> ends{0};
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ends.push_back(i);
    const auto fits = [&](std::size_t length) {
        // Length 0 is never measured and always fits, so ends[0] is a valid answer even for a zero
        // or negative width.
        return length == 0 || canvas.textExtent(text.substr(0, length)).width <= maxWidth;
    };
    if (fits(text.size()))
        return text;
    std::size_t lo = 0;               // index into ends that fits
    std::size_t hi = ends.size() - 1; // index into ends that does not fit
    // ends[lo] always fits and ends[hi] never does; halving stops when they are neighbours. This
    // relies on a longer prefix never measuring narrower than a shorter one.
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (fits(ends[mid]))
            lo = mid;
        else
            hi = mid;
    }
    // May be empty when not even the first character fits.
    return text.substr(0, ends[lo]);
}

// Captions are taken once, here; the card then reads elements through a reference to the project's
// list, so it must not outlive that list.
ScoreCard::ScoreCard(const Project& project) : m_list(project.elements())
{
    const CalculatedCostColList& cols = project.calculatedCostCols();
    m_calculatedCostCount = static_cast<int>(cols.size());
    for (const CalculatedCostCol& c : cols)
        m_calculatedCostCaptions.push_back(c.caption(m_list));
}

int ScoreCard::rowCount() const
{
    return FirstRowOfElements + m_list.count();
}

const Element* ScoreCard::elementOfRow(int row) const
{
    const int position = row - FirstRowOfElements;
    // Row 0 and rows past the last element give nullptr.
    if (position < 0 || position >= m_list.count())
        return nullptr;
    return &m_list.elements(position);
}

Cell ScoreCard::cell(int row, int column) const
{
    Cell c;
    // Out of range gives a default Cell, with empty texts and no colour or size.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return c;
    if (row == 0) {
        static constexpr std::array<const char*, 6> captions{
            "ID", "Color", "Action or pathway", "Target effects", "Costs", "Side Effects"};
        // Columns 0 to 5 take the fixed captions; later columns take the calculated cost captions
        // gathered in the constructor.
        c.text =
            column < FirstCalculatedCostCol
                ? captions[static_cast<std::size_t>(column)]
                : m_calculatedCostCaptions[static_cast<std::size_t>(calculatedCostCol(column))];
        c.displayText = c.text;
        return c;
    }
    // Rows 1 to count are left here, so elementOfRow finds an element.
    const Element& e = *elementOfRow(row);
    // The swatch column gets no text; draw paints its swatch instead.
    if (column == IdCol) {
        c.text = intToFileText(e.id());
        c.displayText = c.text;
    } else if (column == CaptionCol) {
        c.text = e.caption();
        c.displayText = c.text;
    } else if (isScoreColumn(column)) {
        const std::int32_t score = scoreOf(e, column);
        c.text = intToFileText(score);
        c.displayText = scoreText(score);
        c.fontColor = scoreColor(score);
        c.fontSize = ScoreFontSize;
    } else if (column >= FirstCalculatedCostCol) {
        // Calculated cost cells only show "N/A"; their stored text stays empty.
        c.displayText = NotAvailableText;
    }
    return c;
}

std::vector<int> ScoreCard::defaultColumnWidths() const
{
    std::vector<int> widths(static_cast<std::size_t>(columnCount()), ColumnWidth);
    // A width of 0 hides the ID column.
    widths[IdCol] = 0;
    widths[CaptionCol] = CaptionColumnWidth;
    return widths;
}

std::vector<int> ScoreCard::listOrder() const
{
    std::vector<int> order(static_cast<std::size_t>(m_list.count()));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

std::optional<std::vector<int>> ScoreCard::sortedOrder(int column, bool ascending) const
{
    if (!canSort(column, columnCount()))
        return std::nullopt;
    std::vector<int> order = listOrder();
    if (column >= FirstCalculatedCostCol)
        return order; // every cell is blank
    const auto blank = [&](int i) {
        // Only an empty caption counts as blank; IDs and scores always hold a value.
        return column == CaptionCol && m_list.elements(i).caption().empty();
    };
    const auto less = [&](int a, int b) {
        const Element& x = m_list.elements(a);
        const Element& y = m_list.elements(b);
        if (column == IdCol)
            return x.id() < y.id();
        if (column == CaptionCol)
            return textLess(x.caption(), y.caption());
        return scoreOf(x, column) < scoreOf(y, column);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool blankA = blank(a);
        const bool blankB = blank(b);
        // Blank rows go after filled ones in either direction, and two blanks compare equal.
        // Descending swaps the arguments instead of negating, so stable_sort keeps equal cells in
        // list order both ways.
        if (blankA || blankB)
            return !blankA && blankB;
        return ascending ? less(a, b) : less(b, a);
    });
    return order;
}

TextRows ScoreCard::csvRows(const std::vector<int>& order) const
{
    // An empty order means list order; positions outside the list are dropped by the elementOfRow
    // check below.
    const std::vector<int> rows = order.empty() ? listOrder() : order;
    TextRows out;
    out.reserve(rows.size() + 1);
    const auto rowTexts = [&](int row) {
        std::vector<std::string> texts;
        for (int c = 0; c < columnCount(); ++c)
            texts.push_back(cell(row, c).displayText);
        return texts;
    };
    out.push_back(rowTexts(0));
    for (int position : rows)
        if (elementOfRow(FirstRowOfElements + position))
            out.push_back(rowTexts(FirstRowOfElements + position));
    return out;
}

TextExtent ScoreCard::pictureSize(const std::vector<int>& widths) const
{
    const std::vector<int> defaults = defaultColumnWidths();
    int width = 0;
    for (int c = 0; c < columnCount(); ++c)
        width += widthAt(widths, defaults, c);
    // Every row is RowHeight high, the caption row included.
    return {width, rowCount() * RowHeight};
}

void ScoreCard::draw(Surface& canvas, const std::vector<int>& widths,
                     const std::vector<int>& order) const
{
    const std::vector<int> defaults = defaultColumnWidths();
    // x[c] is the left edge of column c, and the last entry is the right edge. With default widths
    // (0, 120, 447, 120...) the edges run 0, 0, 120, 567, 687.
    std::vector<int> x(static_cast<std::size_t>(columnCount()) + 1, 0);
    for (int c = 0; c < columnCount(); ++c)
        x[static_cast<std::size_t>(c) + 1] =
            x[static_cast<std::size_t>(c)] + widthAt(widths, defaults, c);
    const auto xOf = [&](int c) {
        return x[static_cast<std::size_t>(c)];
    };
    const int captionWidth = widthAt(widths, defaults, CaptionCol);

    canvas.setFontColor(colors::Black);
    canvas.setFontSize(NormalFontSize);
    // Starting at ColorCol means the ID heading is never drawn, even when its column has a width.
    for (int c = ColorCol; c < columnCount(); ++c) {
        // A caption column narrowed away shows neither its heading nor its captions.
        const std::string text = c == CaptionCol
                                     ? cutToWidth(canvas, cell(0, c).displayText, captionWidth - 2)
                                     : cell(0, c).displayText;
        if (!text.empty())
            canvas.textOut(xOf(c), 10, text);
    }

    const std::vector<int> rows = order.empty() ? listOrder() : order;
    // Element rows begin one RowHeight down, below the captions.
    int y = FirstRowOfElements * RowHeight;
    for (int position : rows) {
        const int row = FirstRowOfElements + position;
        const Element* element = elementOfRow(row);
        if (!element)
            continue;
        const int right = xOf(CaptionCol) - 5;
        const int bottom = y + RowHeight - 5;
        // The swatch box stops 5 px short of the caption column and of the row's bottom, and is
        // skipped when the column is too narrow to leave one. With defaults it spans x 0 to 115.
        if (right > xOf(ColorCol) && bottom > y)
            drawElementSwatchInBox(*element, canvas, xOf(ColorCol), y, right, bottom);
        canvas.setBrushColor(colors::White);
        for (int c = CaptionCol; c < columnCount(); ++c) {
            const Cell cl = cell(row, c);
            // Score cells draw at ScoreFontSize; every other cell at NormalFontSize.
            canvas.setFontSize(cl.fontSize.value_or(NormalFontSize));
            Color color = colors::Black;
            std::string text = cl.displayText;
            if (c == CaptionCol) {
                text = cutToWidth(canvas, text, captionWidth - 2);
                // A caption cut down to nothing is not drawn at all.
                if (text.empty())
                    continue;
            } else if (!text.empty() && text.front() == '+') {
                color = PositiveColor;
            } else if (!text.empty() && text.front() == '-') {
                color = NegativeColor;
            }
            canvas.setFontColor(color);
            canvas.textOut(xOf(c), y + 2, text);
        }
        y += RowHeight;
    }
}

} // namespace vantrel::scorecard
