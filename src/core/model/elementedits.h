// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/element.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vantrel {

/// Everything an element keeps in a project file: what removing it takes away and inserting it
/// back restores. Derived values (line extents, the derived colour and costs of a pathway
/// element) are not part of it.
struct ElementData {
    std::int32_t id = 0;
    std::string caption;
    Color myColor = 0;
    double tippingPointValue = 0.0;
    std::vector<std::int32_t> tippingTimeValues;
    std::int32_t predecessorId = -1;
    std::int32_t combinationSecondId = -1;
    CombinationType combinationType = CombinationType::None;
    double initialCosts = 0.0;
    double transferCosts = 0.0;
    /// The value stored in the element itself (a pathway element derives what it shows).
    double recurrentCosts = 0.0;
    double coBenefits = 0.0;
    TippingType tippingType = TippingType::ConditionBased;
    std::int32_t tweakX = 0;
    std::int32_t tweakY = 0;
    std::int32_t yCoord = 0;
    std::int32_t score1 = 0;
    std::int32_t score2 = 0;
    std::int32_t score3 = 0;
    bool dimmed = false;
    std::int32_t leadTime = 0;

    bool operator==(const ElementData&) const = default;
};

/// The data an element holds now.
ElementData elementData(const Element& element);

/// One field of an element that the user can change.
enum class ElementField {
    Caption,
    MyColor,
    TippingPointValue,
    TippingTimeValue,
    Combination,
    InitialCosts,
    TransferCosts,
    RecurrentCosts,
    CoBenefits,
    TweakX,
    TweakY,
    YCoord,
    Score1,
    Score2,
    Score3,
    Dimmed,
    LeadTime,
};

/// A field and, for a tipping year, its tipping-time column.
struct FieldRef {
    ElementField field = ElementField::Caption;
    int column = -1;
    bool operator==(const FieldRef&) const = default;
};

/// The value of a field: text for the caption, a colour, a number, a whole number (rows,
/// tweaks, years, scores), a Boolean or a kind of pathway.
using FieldValue = std::variant<std::string, Color, double, std::int32_t, bool, CombinationType>;

/// The kinds of pathway as tables and lists show them, in their order in those lists.
inline constexpr const char* CombineText = "Combine";
inline constexpr const char* SequenceText = "Sequence";

/// "Combine", "Sequence", or empty for an action.
std::string kindOfPathwayText(CombinationType type);

/// A new value for one field.
struct FieldEdit {
    FieldRef ref;
    FieldValue value;
    bool operator==(const FieldEdit&) const = default;
};

/// The value a field holds (for the recurrent costs, the stored one).
FieldValue fieldValue(const Element& element, FieldRef ref);
/// Sets a field through the element's own setters, so the list is marked changed exactly when
/// the value changes (a new row marks it too). A value of another type than the field's, or a
/// tipping-time column the element does not have, changes nothing.
void setFieldValue(Element& element, FieldRef ref, const FieldValue& value);

} // namespace vantrel
