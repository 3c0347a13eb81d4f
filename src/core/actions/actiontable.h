// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv/csvwriter.h"
#include "model/element.h"
#include "model/elementedits.h"
#include "model/typednumber.h"
#include "project/bytesink.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class ElementsList;
class Project;

/// The action table: one row per element below a header row, with its identity, colour,
/// caption, kind of pathway, links, tipping point or tipping years, costs and the headers of
/// the calculated cost columns; and the rules for taking an edited cell back into its element.
namespace actiontable {

enum class Column {
    Id,
    Color,
    Caption,
    Type,
    Predecessor,
    Combination,
    /// The condition value of a condition-based project.
    TippingCondition,
    /// A tipping-time column of a time-based project.
    TimeColumn,
    /// The tipping year per scenario of a condition-based project.
    ScenarioYear,
    InitialCosts,
    TransferCosts,
    RecurrentCosts,
    CoBenefits,
    CalculatedCost,
    /// With monitoring shown: the element's lead time, then its decide-by year per tipping-time
    /// column or scenario.
    LeadTime,
    DecideBy,
};

/// A column of the table: its kind and, for tipping-time, scenario and calculated cost columns,
/// which one (-1 otherwise).
struct ColumnRef {
    Column kind = Column::Id;
    int index = -1;
    bool operator==(const ColumnRef&) const = default;
};

enum class Editor { None, ColorChooser, Text, List, Float, Integer };
enum class Align { Left, Center, Right };

/// Fixed cell colours.
inline constexpr Color CreamBackground = rgb(255, 251, 240);
inline constexpr Color ConditionBackground = rgb(255, 160, 122);
inline constexpr Color TimeColumnBackground = rgb(166, 202, 240);
inline constexpr Color ScenarioYearBackground = rgb(192, 192, 192);
inline constexpr Color CostsBackground = rgb(192, 220, 192);
inline constexpr Color OutOfOrderBackground = rgb(255, 0, 0);
inline constexpr Color RelatedBackground = rgb(255, 240, 245);
/// A decision whose year has passed before the begin year.
inline constexpr Color LateText = rgb(200, 0, 0);

/// The entries of the kind-of-pathway list, in order.
using vantrel::CombineText;
using vantrel::SequenceText;
/// What the ID cell of the current situation shows before its ID.
inline constexpr const char* CurrentMark = "-->";

/// Where the columns lie. n tipping-time columns (time-based) or scenarios (condition-based)
/// start at firstTimeCol, which is 7 with the "Tipping Condition" column and 6 without; the
/// four cost columns follow, then the calculated cost columns.
struct Layout {
    bool conditionBased = true;
    int timeColCount = 0;
    int firstTimeCol = 6;
    int initialCostsCol = 6;
    int transferCostsCol = 7;
    int recurrentCostsCol = 8;
    int coBenefitsCol = 9;
    int firstCalculatedCostCol = 10;
    int calculatedCostCount = 0;
    /// Whether the lead time and decide-by columns follow the calculated cost columns.
    bool monitoring = false;

    /// Where the lead time column is (with monitoring shown).
    int leadTimeCol() const { return firstCalculatedCostCol + calculatedCostCount; }
    int columnCount() const { return leadTimeCol() + (monitoring ? 1 + timeColCount : 0); }
    int calculatedCostGridCol(int i) const { return firstCalculatedCostCol + i; }
    /// The column at a grid position; an Id column for a position outside the table.
    ColumnRef column(int gridColumn) const;
    /// The same table with another number of tipping-time (or scenario) columns and calculated
    /// cost columns.
    Layout resized(int timeColumns, int calculatedCosts) const;

    bool operator==(const Layout&) const = default;
};

Layout layoutOf(const ElementsList& list, int scenarioCount, int calculatedCostCount,
                bool monitoring = false);
Layout layoutOf(const Project& project, bool monitoring = false);

struct Cell {
    std::string text;
    /// The text an editor starts with: numbers in full, so that leaving an editor unchanged
    /// never rounds the element's value to the two decimals the cell shows.
    std::string editValue;
    /// Font colour; none for the table's own.
    std::optional<Color> textColor;
    /// Painted in the table's fixed-cell colour (the header row and the ID and colour columns).
    bool fixed = false;
    /// Background of a cell that is not fixed; none for the table's own.
    std::optional<Color> background;
    /// A tipping point that comes before the one it follows.
    bool outOfOrder = false;
    /// The caption of the selected element's predecessor or combination second.
    bool related = false;
    Editor editor = Editor::None;
    Align align = Align::Left;
};

/// The cells of the table for a project as it stands. Setting up is linear in the number of
/// elements; after that each cell costs the same whatever the size of the list (a scenario
/// year walks that scenario's years once). Build a new table after every change of the model:
/// it keeps references into the project and what it derived from it.
class ActionTable {
public:
    /// `selected` is the main window's selected element, or none; numbers show
    /// `decimalSeparator`, the user's regional setting.
    explicit ActionTable(const Project& project, const Element* selected = nullptr,
                         char decimalSeparator = '.', bool monitoring = false);

    const Layout& layout() const { return m_layout; }
    /// Header row plus one row per element.
    int rowCount() const;
    int columnCount() const { return m_layout.columnCount(); }
    /// The element shown in a row (row 1 is the first element); none for the header row and
    /// rows outside the table.
    const Element* elementOfRow(int row) const;

    /// A cell; row 0 is the header row. Outside the table the cell is empty.
    Cell cell(int row, int column) const;
    /// Every cell's text, header row first: what the CSV export and the clipboard take.
    TextRows texts() const;
    /// The texts of one row, as `texts` holds them.
    std::vector<std::string> rowTexts(int row) const;

private:
    Cell header(int column) const;
    Cell dataCell(int position, int column) const;
    std::string number(double value) const;
    std::string fullNumber(double value) const;
    bool tippingOutOfOrder(const Element& element, ColumnRef column) const;

    const Project& m_project;
    const ElementsList& m_list;
    Layout m_layout;
    char m_decimalSeparator;
    const Element* m_current = nullptr;
    const Element* m_selectedPredecessor = nullptr;
    const Element* m_selectedSecond = nullptr;
    /// Recurrent costs per list position, derived once for the whole list.
    std::vector<double> m_recurrentCosts;
};

/// The table's CSV export (every row and column, header first), row by row into `sink`, so
/// that a large table is never held whole.
void writeCsv(const ActionTable& table, const ByteSink& sink);

/// Recurrent costs of every element in list order, each as Element::recurrentCosts gives it,
/// found in one pass that derives each shared part once (see partsfold::foldAll); `circle`,
/// when given, tells whether links run in a circle.
std::vector<double> recurrentCostsOfAll(const ElementsList& list, bool* circle = nullptr);

/// Whether a cell of a data row can be edited for this element.
bool isEditable(const Element& element, ColumnRef column);

enum class EditResult {
    /// The cell holds the element's value already; nothing changes.
    Unchanged,
    /// The element took the new value (and its list is marked changed).
    Changed,
    /// The text is not a value of the column, or the cell is not edited as text; the element
    /// keeps its value.
    Refused,
};

/// What the text of an edited cell asks for, without changing the element: Changed with the
/// field and value in `edit`; Unchanged when the cell holds the element's value already;
/// Refused when the text is not a value of the column or the cell is not edited as text. It
/// takes the caption (compared letter case included), the kind of pathway ("Combine" or
/// "Sequence", pathway elements), the costs, the tipping condition or the year of a
/// tipping-time column (a number rounded to a whole year,
/// halves to even), numbers read by the rule for typed numbers with the user's `separators`
/// (parseTypedNumber), whose message goes to `refusal`. A number equal to the stored value
/// changes nothing, so ending an edit without a change leaves the element and the list's dirty
/// flag alone.
EditResult parseText(const Element& element, ColumnRef column, const std::string& text,
                     FieldEdit& edit, NumberSeparators separators = {},
                     std::string* refusal = nullptr);

} // namespace actiontable
} // namespace vantrel
