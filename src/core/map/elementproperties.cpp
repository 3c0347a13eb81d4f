// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/elementproperties.h"

#include "model/elementedits.h"
#include "model/elementslist.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vantrel::elementproperties {

namespace {

// An action is compared with the list's current element, except when the action is that current
// element, which then has no reference; any other element is compared with its predecessor, which
// may be null.
const Element* referenceElement(const Element& element)
{
    if (element.isPrimaryElement()) {
        const Element* current = element.elementsList().currentElement();
        return current == &element ? nullptr : current;
    }
    return element.predecessorElement();
}

} // namespace

// Row 0 is the header and grid rows 1 to 6 hold the six rows rows() always emits first (ID, Color,
// Action, Type, Dimmed, YCoord); the list's tipping-condition value count adds the Condition row
// that comes before the time columns.
int firstTimeColumnRow(const ElementsList& list)
{
    return 7 + list.tippingConditionValuesCount();
}

// A negative column selects the reference's condition value and any other column its year for that
// column, widened to double so that both kinds of row compare the same way.
std::optional<double> referenceValue(const Element& element, int timeColumn)
{
    const Element* reference = referenceElement(element);
    if (!reference)
        return std::nullopt;
    if (timeColumn < 0)
        return reference->tippingPointValue();
    return reference->tippingTimeValue(timeColumn);
}

std::string twoDecimals(double value, char decimalSeparator)
{
    return twoDecimalsText(value, decimalSeparator);
}

// Only actions choose a colour, and only non-actions with a combination type other than None
// choose a type. The ID is never editable, and every other kind always is.
bool isEditable(const Element& element, Kind kind)
{
    switch (kind) {
    case Kind::Id:
        return false;
    case Kind::Color:
        return element.isPrimaryElement();
    case Kind::Type:
        return !element.isPrimaryElement() && element.combinationType() != CombinationType::None;
    case Kind::Caption:
    case Kind::Dimmed:
    case Kind::YCoord:
    case Kind::Condition:
    case Kind::TimeColumn:
    case Kind::LeadTime:
        return true;
    }
    // Reached only for a value outside the enumerators, for example one made by a cast.
    return false;
}

// The order of the push_backs is the grid order that firstTimeColumnRow counts on, so adding or
// moving a row before the time columns shifts every later grid row.
std::vector<Row> rows(const Element& element, char decimalSeparator, bool monitoring)
{
    const ElementsList& list = element.elementsList();
    std::vector<Row> result;

    Row id;
    id.kind = Kind::Id;
    id.label = "ID";
    id.value = intToFileText(element.id());
    id.background = IdBackground;
    result.push_back(id);

    Row color;
    color.kind = Kind::Color;
    color.label = "Color";
    // The Color row carries no value or editValue text; only whether it has an editor depends on
    // the element.
    color.editor = isEditable(element, Kind::Color) ? Editor::ColorChooser : Editor::None;
    result.push_back(color);

    Row caption;
    caption.kind = Kind::Caption;
    caption.label = "Action";
    caption.value = element.caption();
    caption.editValue = element.caption();
    caption.editor = Editor::Text;
    result.push_back(caption);

    Row type;
    type.kind = Kind::Type;
    type.label = "Type";
    type.value = kindOfPathwayText(element.combinationType());
    type.editValue = type.value;
    // A None combination, which isEditable also refuses, gets the cream background so it stands
    // out from editable type cells.
    if (element.combinationType() == CombinationType::None)
        type.background = CreamBackground;
    type.editor = isEditable(element, Kind::Type) ? Editor::List : Editor::None;
    result.push_back(type);

    Row dimmed;
    dimmed.kind = Kind::Dimmed;
    dimmed.label = "Dimmed";
    dimmed.checked = element.dimmed();
    dimmed.editor = Editor::CheckBox;
    result.push_back(dimmed);

    Row row;
    row.kind = Kind::YCoord;
    row.label = "YCoord";
    row.value = intToFileText(element.yCoord());
    row.editValue = row.value;
    row.editor = Editor::Spin;
    result.push_back(row);

    // When there is no reference, belowReference stays false. For example, a reference of 2.5 and
    // a value of 2.0 mark the row red, while the cell shows "2.00" and the editor starts from the
    // full text.
    if (list.pathwayType() == PathwayType::ConditionBased) {
        Row condition;
        condition.kind = Kind::Condition;
        condition.label = "Condition";
        const double value = element.tippingPointValue();
        condition.value = twoDecimals(value, decimalSeparator);
        condition.editValue = fullNumberText(value, decimalSeparator);
        const auto reference = referenceValue(element, -1);
        condition.belowReference = reference && value < *reference;
        condition.background =
            condition.belowReference ? BelowReferenceBackground : ConditionBackground;
        condition.editor = Editor::Number;
        result.push_back(condition);
    }

    // There is one row per tipping-time column of the list, with its caption and label colour. The
    // whole-year value is compared with the reference year, so 2040 against 2050 turns the row
    // red.
    for (int i = 0; i < list.tippingTimeValuesCount(); ++i) {
        Row time;
        time.kind = Kind::TimeColumn;
        time.timeColumn = i;
        time.label = list.tippingTimeColumnCaptions(i);
        time.labelColor = list.tippingTimeColumnColors(i);
        const std::int32_t year = element.tippingTimeValue(i);
        time.value = intToFileText(year);
        time.editValue = time.value;
        const auto reference = referenceValue(element, i);
        time.belowReference = reference && year < *reference;
        time.background = time.belowReference ? BelowReferenceBackground : TimeColumnBackground;
        time.editor = Editor::Number;
        result.push_back(time);
    }
    // The lead-time row comes last, so adding it never moves the grid rows before it.
    if (monitoring) {
        Row lead;
        lead.kind = Kind::LeadTime;
        lead.label = "Lead time";
        lead.value = intToFileText(element.leadTime());
        lead.editValue = lead.value;
        lead.editor = Editor::Number;
        result.push_back(lead);
    }
    return result;
}

EditResult parseText(const Element& element, Kind kind, int timeColumn, const std::string& text,
                     FieldEdit& edit, NumberSeparators separators, std::string* refusal)
{
    // A failed parse yields NaN, and each caller treats NaN as a refusal; the parser's message is
    // copied only when a refusal string was passed.
    const auto typed = [&]() -> double {
        const TypedNumber number = parseTypedNumber(text, separators);
        if (!number.value && refusal)
            *refusal = number.refusal;
        return number.value.value_or(std::nan(""));
    };
    // `edit` is written only on a real change, so on Unchanged or Refused it keeps whatever the
    // caller left in it.
    const auto changedTo = [&](FieldRef ref, FieldValue value) {
        if (fieldValue(element, ref) == value)
            return EditResult::Unchanged;
        edit = FieldEdit{ref, std::move(value)};
        return EditResult::Changed;
    };
    switch (kind) {
    // Any text is taken as the caption, including empty text, with an exact comparison against the
    // current caption.
    case Kind::Caption:
        return changedTo({ElementField::Caption, -1}, text);
    case Kind::Type: {
        if (!isEditable(element, Kind::Type))
            return EditResult::Refused;
        // Only the exact list entries are accepted, so other spelling or letter case is refused.
        if (text == CombineText)
            return changedTo({ElementField::Combination, -1}, CombinationType::Combine);
        if (text == SequenceText)
            return changedTo({ElementField::Combination, -1}, CombinationType::Sequence);
        return EditResult::Refused;
    }
    case Kind::YCoord: {
        // The row is parsed as a wider whole number and range-checked before the cast.
        // "3000000000" is above 2147483647 and is refused, while a row outside the spin range
        // MinYCoord..MaxYCoord is still taken.
        const TypedWholeNumber row = parseTypedWholeNumber(text, separators);
        if (!row.value || *row.value < std::numeric_limits<std::int32_t>::min() ||
            *row.value > std::numeric_limits<std::int32_t>::max()) {
            if (refusal)
                *refusal = row.value ? "'" + text + "' is too large a number." : row.refusal;
            return EditResult::Refused;
        }
        return changedTo({ElementField::YCoord, -1}, static_cast<std::int32_t>(*row.value));
    }
    case Kind::Condition: {
        const double value = typed();
        if (std::isnan(value))
            return EditResult::Refused;
        return changedTo({ElementField::TippingPointValue, -1}, value);
    }
    case Kind::TimeColumn: {
        // The column is checked against the element's own number of tipping-time values, not the
        // list's column count.
        if (timeColumn < 0 || timeColumn >= element.tippingTimeValuesLength())
            return EditResult::Refused;
        const double value = typed();
        if (std::isnan(value))
            return EditResult::Refused;
        // Halves round to even, so 2030.5 becomes 2030 and 2031.5 becomes 2032.
        return changedTo({ElementField::TippingTimeValue, timeColumn}, roundHalfEven(value));
    }
    case Kind::LeadTime: {
        const TypedWholeNumber years = parseTypedWholeNumber(text, separators);
        // Any failure, whether unparseable or out of range, replaces the parser's message with the
        // fixed range message.
        if (!years.value || *years.value < 0 || *years.value > Element::MaxLeadTime) {
            if (refusal)
                *refusal = "A lead time is a whole number of years from 0 to " +
                           std::to_string(Element::MaxLeadTime) + ".";
            return EditResult::Refused;
        }
        return changedTo({ElementField::LeadTime, -1}, static_cast<std::int32_t>(*years.value));
    }
    // These rows use a chooser, a check box or no editor, so text for them is refused.
    case Kind::Id:
    case Kind::Color:
    case Kind::Dimmed:
        break;
    }
    return EditResult::Refused;
}

} // namespace vantrel::elementproperties
