// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/actiontable.h"

#include "costs/costchart.h"
#include "csv/csvwriter.h"
#include "model/elementslist.h"
#include "model/partsfold.h"
#include "model/typednumber.h"
#include "monitoring/decisionpoints.h"
#include "project/project.h"

#include <array>
#include <cmath>

namespace vantrel::actiontable {

namespace {

std::string linkText(std::int32_t id)
{
    // A negative link ID leaves the Predecessor or Combination cell empty. Any other ID is written
    // as its file text.
    return id < 0 ? std::string() : intToFileText(id);
}

} // namespace

ColumnRef Layout::column(int gridColumn) const
{
    // A position outside the table falls back to a default ColumnRef, which is the Id kind with
    // index -1.
    if (gridColumn < 0 || gridColumn >= columnCount())
        return {};
    // Grid columns 0 to 5 map one-to-one onto the first six Column values, in enum order.
    if (gridColumn < 6)
        return {static_cast<Column>(gridColumn), -1};
    // Columns from 6 up to firstTimeCol are the tipping-condition columns; with firstTimeCol at 6
    // there are none.
    if (gridColumn < firstTimeCol)
        return {Column::TippingCondition, -1};
    // Example: a condition-based layout with firstTimeCol 7, three scenarios and two calculated
    // costs has ScenarioYear 0..2 at columns 7..9, initial costs at 10, transfer at 11, recurrent
    // at 12, co-benefits at 13, and calculated costs at 14 and 15.
    if (gridColumn < initialCostsCol)
        return {conditionBased ? Column::ScenarioYear : Column::TimeColumn,
                gridColumn - firstTimeCol};
    if (gridColumn == initialCostsCol)
        return {Column::InitialCosts, -1};
    if (gridColumn == transferCostsCol)
        return {Column::TransferCosts, -1};
    if (gridColumn == recurrentCostsCol)
        return {Column::RecurrentCosts, -1};
    if (gridColumn == coBenefitsCol)
        return {Column::CoBenefits, -1};
    // The calculated cost columns run up to the lead time column. When there are none, this range
    // is empty.
    if (gridColumn < leadTimeCol())
        return {Column::CalculatedCost, gridColumn - firstCalculatedCostCol};
    if (gridColumn == leadTimeCol())
        return {Column::LeadTime, -1};
    // Anything left is a decide-by column. In the example, lead time is at 16 and columns 17..19
    // give DecideBy 0..2, so columnCount is 20.
    return {Column::DecideBy, gridColumn - leadTimeCol() - 1};
}

Layout Layout::resized(int timeColumns, int calculatedCosts) const
{
    // Only the positions from the time columns onward are recomputed. conditionBased, monitoring
    // and firstTimeCol are carried over, so these must be set before calling.
    Layout l = *this;
    l.timeColCount = timeColumns;
    l.initialCostsCol = l.firstTimeCol + l.timeColCount;
    l.transferCostsCol = l.initialCostsCol + 1;
    l.recurrentCostsCol = l.transferCostsCol + 1;
    l.coBenefitsCol = l.recurrentCostsCol + 1;
    l.firstCalculatedCostCol = l.coBenefitsCol + 1;
    l.calculatedCostCount = calculatedCosts;
    return l;
}

Layout layoutOf(const ElementsList& list, int scenarioCount, int calculatedCostCount,
                bool monitoring)
{
    Layout l;
    l.monitoring = monitoring;
    l.conditionBased = list.pathwayType() == PathwayType::ConditionBased;
    // The tipping-condition values count shifts every later column. Its columns sit right after
    // the six fixed ones.
    l.firstTimeCol = 6 + list.tippingConditionValuesCount();
    // The time-column count depends on the pathway type. Condition-based projects take one column
    // per scenario, and other projects take their tipping-time values.
    return l.resized(l.conditionBased ? scenarioCount : list.tippingTimeValuesCount(),
                     calculatedCostCount);
}

Layout layoutOf(const Project& project, bool monitoring)
{
    return layoutOf(project.elements(), project.scenarios().scenarioCount(),
                    static_cast<int>(project.calculatedCostCols().size()), monitoring);
}

std::vector<double> recurrentCostsOfAll(const ElementsList& list, bool* circle)
{
    // Links resolved as the element resolves them.
    return partsfold::recurrentCosts(
        list.count(), [&list](int i) { return list.elements(i).isPrimaryElement(); },
        [&list](int i) { return list.elements(i).combinationType() == CombinationType::Sequence; },
        [&list](int i) {
            // A negative predecessor ID means no link. It becomes index -1 without a lookup.
            const std::int32_t id = list.elements(i).predecessorId();
            return id < 0 ? -1 : list.findIndex(id);
        },
        [&list](int i) { return list.findIndex(list.elements(i).combinationSecondId()); },
        [&list](int i) { return list.elements(i).storedRecurrentCosts(); }, circle);
}

// The layout, the current element and every recurrent cost are derived here once. Cells read these
// later, so a table built before a model change shows stale values.
ActionTable::ActionTable(const Project& project, const Element* selected, char decimalSeparator,
                         bool monitoring)
    : m_project(project), m_list(project.elements()), m_layout(layoutOf(project, monitoring)),
      m_decimalSeparator(decimalSeparator), m_current(m_list.currentElement()),
      m_recurrentCosts(recurrentCostsOfAll(m_list))
{
    // The selected element's predecessor and combination second are kept by address. dataCell
    // marks their captions as related.
    if (selected) {
        m_selectedPredecessor = selected->predecessorElement();
        m_selectedSecond = selected->combinationSecondElement();
    }
}

int ActionTable::rowCount() const
{
    // The count is one header row plus one row per element, so an empty list still has its header
    // row.
    return 1 + m_list.count();
}

const Element* ActionTable::elementOfRow(int row) const
{
    // Row 0 is the header and has no element. Row r shows list position r - 1.
    if (row < 1 || row > m_list.count())
        return nullptr;
    return &m_list.elements(row - 1);
}

std::string ActionTable::number(double value) const
{
    return twoDecimalsText(value, m_decimalSeparator);
}

std::string ActionTable::fullNumber(double value) const
{
    return fullNumberText(value, m_decimalSeparator);
}

Cell ActionTable::cell(int row, int column) const
{
    // Both indices are checked before dispatching, so header and dataCell only ever see valid
    // columns and positions.
    if (column < 0 || column >= columnCount() || row < 0 || row >= rowCount())
        return {};
    if (row == 0)
        return header(column);
    return dataCell(row - 1, column);
}

Cell ActionTable::header(int column) const
{
    static constexpr std::array<const char*, 6> fixedHeaders{
        "ID", "Color", "Action or Pathway", "Type of pathway", "Predecessor", "Combination"};
    Cell c;
    c.fixed = true;
    // Alignment is chosen by grid position. Only the caption header at column 2 is left-aligned.
    c.align = column == 2 ? Align::Left : Align::Center;
    const ColumnRef ref = m_layout.column(column);
    switch (ref.kind) {
    case Column::Id:
    case Column::Color:
    case Column::Caption:
    case Column::Type:
    case Column::Predecessor:
    case Column::Combination:
        // The column can index fixedHeaders directly, because these six kinds only come from grid
        // columns 0 to 5.
        c.text = fixedHeaders[static_cast<std::size_t>(column)];
        break;
    case Column::TippingCondition:
        c.text = "Tipping Condition";
        break;
    case Column::TimeColumn:
        c.text = m_list.tippingTimeColumnCaptions(ref.index);
        c.textColor = m_list.tippingTimeColumnColors(ref.index);
        break;
    case Column::ScenarioYear: {
        const ScenarioTable& scenarios = m_project.scenarios();
        c.text = scenarios.scenarioName(ref.index);
        const Color color = scenarios.scenarioColor(ref.index);
        // A scenario never given a colour is written in the table's own.
        if (color != colors::None)
            c.textColor = color;
        break;
    }
    case Column::InitialCosts:
        c.text = "Initial Costs";
        break;
    case Column::TransferCosts:
        c.text = "Transfer Costs";
        break;
    case Column::RecurrentCosts:
        c.text = "Recurrent Costs";
        break;
    case Column::CoBenefits:
        c.text = "Co- benefits";
        break;
    case Column::CalculatedCost:
        // The calculated cost's caption may depend on the list.
        c.text =
            m_project.calculatedCostCols()[static_cast<std::size_t>(ref.index)].caption(m_list);
        break;
    case Column::LeadTime:
        c.text = "Lead time";
        break;
    case Column::DecideBy: {
        // Decide-by headers take the same caption and colour that the cost chart gives that time
        // column.
        c.text = "Decide by (" + costchart::timeColumnCaption(m_project, ref.index) + ")";
        const Color color = costchart::timeColumnColor(m_project, ref.index);
        if (color != colors::None)
            c.textColor = color;
        break;
    }
    }
    return c;
}

bool ActionTable::tippingOutOfOrder(const Element& element, ColumnRef column) const
{
    // Primary elements are compared with the list's current element. The current element itself,
    // or a list with no current element, never counts as out of order.
    if (element.isPrimaryElement()) {
        if (!m_current || &element == m_current)
            return false;
        // Example: a primary element with tipping value 1.2 against a current element at 1.5 is
        // out of order.
        if (column.kind == Column::TippingCondition)
            return element.tippingPointValue() < m_current->tippingPointValue();
        return element.tippingTimeValue(column.index) < m_current->tippingTimeValue(column.index);
    }
    const Element* pred = element.predecessorElement();
    // In a time column, a pathway element is compared with its predecessor only. A missing
    // predecessor means in order.
    if (column.kind == Column::TimeColumn)
        return pred &&
               element.tippingTimeValue(column.index) < pred->tippingTimeValue(column.index);
    const Element* second = element.combinationSecondElement();
    // In the tipping-condition column, falling below either the predecessor or the combination
    // second is enough.
    return (pred && element.tippingPointValue() < pred->tippingPointValue()) ||
           (second && element.tippingPointValue() < second->tippingPointValue());
}

Cell ActionTable::dataCell(int position, int column) const
{
    const Element& e = m_list.elements(position);
    const ColumnRef ref = m_layout.column(column);
    Cell c;
    c.align = Align::Right;
    // An editor is set only for cells that isEditable allows. The remaining editable kinds
    // (tipping condition and the cost columns) use the float editor.
    if (isEditable(e, ref)) {
        switch (ref.kind) {
        case Column::Color:
            c.editor = Editor::ColorChooser;
            break;
        case Column::Caption:
            c.editor = Editor::Text;
            break;
        case Column::Type:
            c.editor = Editor::List;
            break;
        case Column::TimeColumn:
        case Column::LeadTime:
            c.editor = Editor::Integer;
            break;
        default:
            c.editor = Editor::Float;
            break;
        }
    }
    switch (ref.kind) {
    case Column::Id:
        c.fixed = true;
        c.align = Align::Center;
        // The current element's ID is prefixed with the mark, for example "-->3".
        c.text =
            (&e == m_current ? std::string(CurrentMark) : std::string()) + intToFileText(e.id());
        break;
    case Column::Color:
        c.fixed = true;
        c.align = Align::Center;
        break;
    case Column::Caption:
        c.align = Align::Left;
        c.text = e.caption();
        c.editValue = c.text;
        // Related is decided by comparing addresses with the selected element's links captured at
        // construction.
        c.related = &e == m_selectedPredecessor || &e == m_selectedSecond;
        if (c.related)
            c.background = RelatedBackground;
        break;
    case Column::Type:
        c.align = Align::Center;
        c.text = kindOfPathwayText(e.combinationType());
        c.editValue = c.text;
        // The cream background on a primary element's Type cell matches its not being editable.
        if (e.isPrimaryElement())
            c.background = CreamBackground;
        break;
    case Column::Predecessor:
        c.text = linkText(e.predecessorId());
        break;
    case Column::Combination:
        c.text = linkText(e.combinationSecondId());
        break;
    case Column::TippingCondition:
        c.text = number(e.tippingPointValue());
        // editValue holds the full number while text shows two decimals, so reopening an editor
        // does not round the stored value.
        c.editValue = fullNumber(e.tippingPointValue());
        // The cell is red when out of order. Otherwise it keeps its column colour.
        c.outOfOrder = tippingOutOfOrder(e, ref);
        c.background = c.outOfOrder ? OutOfOrderBackground : ConditionBackground;
        break;
    case Column::TimeColumn:
        c.text = intToFileText(e.tippingTimeValue(ref.index));
        c.editValue = c.text;
        c.outOfOrder = tippingOutOfOrder(e, ref);
        c.background = c.outOfOrder ? OutOfOrderBackground : TimeColumnBackground;
        break;
    case Column::ScenarioYear:
        // The year is derived from the element's tipping point value for the scenario at this
        // column index.
        c.text = intToFileText(m_project.scenarios().tippingYear(e.tippingPointValue(), ref.index));
        c.background = ScenarioYearBackground;
        break;
    case Column::InitialCosts:
        c.text = number(e.initialCosts());
        c.editValue = fullNumber(e.initialCosts());
        c.background = CostsBackground;
        break;
    case Column::TransferCosts:
        // Primary elements have no transfer cost cell. It is left empty and cream, which matches
        // isEditable refusing it.
        if (e.isPrimaryElement()) {
            c.background = CreamBackground;
            break;
        }
        c.text = number(e.transferCosts());
        c.editValue = fullNumber(e.transferCosts());
        c.background = CostsBackground;
        break;
    case Column::RecurrentCosts: {
        // The value is read by list position from the vector built in the constructor, not from
        // the element.
        const double costs = m_recurrentCosts[static_cast<std::size_t>(position)];
        c.text = number(costs);
        c.editValue = fullNumber(costs);
        c.background = CostsBackground;
        break;
    }
    case Column::CoBenefits:
        c.text = number(e.coBenefits());
        c.editValue = fullNumber(e.coBenefits());
        c.background = CostsBackground;
        break;
    // Data cells of calculated cost columns stay empty. Only their headers carry text.
    case Column::CalculatedCost:
        break;
    case Column::LeadTime:
        c.text = intToFileText(e.leadTime());
        c.editValue = c.text;
        c.align = Align::Right;
        break;
    case Column::DecideBy: {
        const monitoring::DecisionPoint point = monitoring::decisionPoint(m_project, e, ref.index);
        c.text = monitoring::decideByText(point);
        c.align = Align::Right;
        // Only a late decision changes the font colour. Other states keep the table's own.
        if (point.state == monitoring::DecisionState::Late)
            c.textColor = LateText;
        break;
    }
    }
    return c;
}

std::vector<std::string> ActionTable::rowTexts(int row) const
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(columnCount()));
    for (int c = 0; c < columnCount(); ++c)
        texts.push_back(cell(row, c).text);
    return texts;
}

TextRows ActionTable::texts() const
{
    // Every cell is formatted once, row by row, in the same order as rowTexts.
    TextRows rows(static_cast<std::size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r) {
        auto& row = rows[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(columnCount()));
        for (int c = 0; c < columnCount(); ++c)
            row.push_back(cell(r, c).text);
    }
    return rows;
}

void writeCsv(const ActionTable& table, const ByteSink& sink)
{
    // Rows are produced on demand through the lambda. The header row 0 is included because
    // rowCount counts it.
    csvwriter::writeCsvFile(
        table.rowCount(), [&table](int row) { return table.rowTexts(row); }, sink);
}

bool isEditable(const Element& element, ColumnRef column)
{
    switch (column.kind) {
    case Column::Caption:
    case Column::InitialCosts:
    case Column::CoBenefits:
    case Column::LeadTime:
        return true;
    case Column::TippingCondition:
        // The tipping condition can be typed only in condition-based projects. Time-based ones
        // type their years instead.
        return element.elementsList().pathwayType() == PathwayType::ConditionBased;
    case Column::TimeColumn:
        // A time column is editable only in time-based projects, and only when its index is within
        // the element's own tipping-time values.
        return element.elementsList().pathwayType() == PathwayType::TimeBased &&
               column.index >= 0 && column.index < element.tippingTimeValuesLength();
    case Column::Color:
    case Column::RecurrentCosts:
        // Colour and recurrent costs belong to primary elements. Kind of pathway and transfer
        // costs belong to pathway elements.
        return element.isPrimaryElement();
    case Column::Type:
    case Column::TransferCosts:
        return !element.isPrimaryElement();
    case Column::Id:
    case Column::Predecessor:
    case Column::Combination:
    case Column::ScenarioYear:
    case Column::CalculatedCost:
    case Column::DecideBy:
        break;
    }
    return false;
}

EditResult parseText(const Element& element, ColumnRef column, const std::string& text,
                     FieldEdit& edit, NumberSeparators separators, std::string* refusal)
{
    // Columns isEditable rejects are refused before any parsing, so a non-editable cell never
    // produces an edit.
    if (!isEditable(element, column))
        return EditResult::Refused;
    // Typed numbers follow the program's one rule for typing, not the file's.
    const auto cellNumber = [&](const std::string& typed) -> std::optional<double> {
        const TypedNumber number = parseTypedNumber(typed, separators);
        // A parse failure writes its message only when the caller gave a refusal string. Otherwise
        // the value is simply absent.
        if (!number.value && refusal)
            *refusal = number.refusal;
        return number.value;
    };
    const auto changedTo = [&](FieldRef ref, FieldValue value) {
        // When the value equals the stored one, the result is Unchanged and `edit` is left as it
        // was.
        if (fieldValue(element, ref) == value)
            return EditResult::Unchanged;
        edit = FieldEdit{ref, std::move(value)};
        return EditResult::Changed;
    };
    const auto number = [&](ElementField field) {
        const auto value = cellNumber(text);
        if (!value)
            return EditResult::Refused;
        // Single-valued fields use index -1. Only tipping-time values carry a column index.
        return changedTo({field, -1}, *value);
    };
    switch (column.kind) {
    case Column::Caption:
        // The caption is taken exactly as typed, with no trimming, so differing only in letter
        // case still counts as a change.
        return changedTo({ElementField::Caption, -1}, text);
    case Column::Type:
        // Only exact matches with the two list entries are accepted. Any other text is refused.
        if (text == CombineText)
            return changedTo({ElementField::Combination, -1}, CombinationType::Combine);
        if (text == SequenceText)
            return changedTo({ElementField::Combination, -1}, CombinationType::Sequence);
        return EditResult::Refused;
    case Column::TippingCondition:
        return number(ElementField::TippingPointValue);
    case Column::InitialCosts:
        return number(ElementField::InitialCosts);
    case Column::TransferCosts:
        return number(ElementField::TransferCosts);
    case Column::RecurrentCosts:
        return number(ElementField::RecurrentCosts);
    case Column::CoBenefits:
        return number(ElementField::CoBenefits);
    case Column::TimeColumn: {
        const auto value = cellNumber(text);
        if (!value)
            return EditResult::Refused;
        // The year is rounded half to even: 2030.5 becomes 2030 and 2031.5 becomes 2032.
        return changedTo({ElementField::TippingTimeValue, column.index}, roundHalfEven(*value));
    }
    case Column::LeadTime: {
        const auto value = cellNumber(text);
        if (!value)
            return EditResult::Refused;
        // Example: 2.5 is refused as not whole, and -1 is refused as negative. Any value above
        // Element::MaxLeadTime is refused with the same message.
        if (*value != std::floor(*value) || *value < 0 || *value > Element::MaxLeadTime) {
            if (refusal)
                *refusal = "A lead time is a whole number of years from 0 to " +
                           std::to_string(Element::MaxLeadTime) + ".";
            return EditResult::Refused;
        }
        // The range check above keeps this cast within int32 bounds.
        return changedTo({ElementField::LeadTime, -1}, static_cast<std::int32_t>(*value));
    }
    case Column::Id:
    case Column::Color:
    case Column::Predecessor:
    case Column::Combination:
    case Column::ScenarioYear:
    case Column::CalculatedCost:
    case Column::DecideBy:
        break;
    }
    // Any kind not handled above is refused. The colour column is also refused here, even though
    // isEditable allows it for primary elements.
    return EditResult::Refused;
}

} // namespace vantrel::actiontable
