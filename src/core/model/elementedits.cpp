// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/elementedits.h"

#include "model/elementslist.h"

#include <algorithm>
#include <memory>

namespace vantrel {

// Reads the colour and the tipping years straight from the members, not through myColor(), so a
// pathway element gives the colour it stores rather than its second's. The recurrent costs
// likewise come from storedRecurrentCosts(). The result is what removeElement hands back and what
// insertElement takes to restore the element.
ElementData elementData(const Element& e)
{
    ElementData d;
    d.id = e.id();
    d.caption = e.caption();
    d.myColor = e.m_myColor;
    d.tippingPointValue = e.tippingPointValue();
    d.tippingTimeValues = e.m_tippingTimeValues;
    d.predecessorId = e.predecessorId();
    d.combinationSecondId = e.combinationSecondId();
    d.combinationType = e.combinationType();
    d.initialCosts = e.initialCosts();
    d.transferCosts = e.transferCosts();
    d.recurrentCosts = e.storedRecurrentCosts();
    d.coBenefits = e.coBenefits();
    d.tippingType = e.tippingType();
    d.tweakX = e.tweakX();
    d.tweakY = e.tweakY();
    d.yCoord = e.yCoord();
    d.score1 = e.score1();
    d.score2 = e.score2();
    d.score3 = e.score3();
    d.dimmed = e.dimmed();
    d.leadTime = e.leadTime();
    return d;
}

// Builds the element from the data at a position clamped to 0..count(), so -5 inserts at the front
// and any position past the end appends. The fields are written directly rather than through the
// setters, and the list is marked dirty once for the whole insert.
Element& ElementsList::insertElement(int position, const ElementData& d)
{
    position = std::clamp(position, 0, count());
    // The Element constructor is private, with ElementsList as a friend, so the element is made
    // with new here rather than std::make_unique.
    auto owned = std::unique_ptr<Element>(new Element(d.id, *this));
    Element& e = *owned;
    e.m_caption = d.caption;
    e.m_myColor = d.myColor;
    e.m_tippingPointValue = d.tippingPointValue;
    // The element keeps one year per column of the list, whatever the data held.
    e.m_tippingTimeValues.assign(static_cast<std::size_t>(tippingTimeValuesCount()), 0);
    // Copies only the years both vectors have. With 3 columns in the list and 5 years in the data,
    // the last 2 years are dropped; with 1 year in the data, columns 1 and 2 stay 0.
    for (std::size_t i = 0; i < e.m_tippingTimeValues.size() && i < d.tippingTimeValues.size(); ++i)
        e.m_tippingTimeValues[i] = d.tippingTimeValues[i];
    e.m_predecessorId = d.predecessorId;
    e.m_combinationSecondId = d.combinationSecondId;
    e.m_combinationType = d.combinationType;
    e.m_initialCosts = d.initialCosts;
    e.m_transferCosts = d.transferCosts;
    e.m_recurrentCosts = d.recurrentCosts;
    e.m_coBenefits = d.coBenefits;
    e.m_tippingType = d.tippingType;
    e.m_tweakX = d.tweakX;
    e.m_tweakY = d.tweakY;
    e.m_yCoord = d.yCoord;
    e.m_score1 = d.score1;
    e.m_score2 = d.score2;
    e.m_score3 = d.score3;
    e.m_dimmed = d.dimmed;
    e.m_leadTime = d.leadTime;
    // The element is heap-owned, so the reference returned stays valid when the vector
    // reallocates.
    m_elements.insert(m_elements.begin() + position, std::move(owned));
    m_isDirty = true;
    // An insert before the end shifts the positions of later elements. So the ID index, the link
    // counts and the colour sources are rebuilt on their next use rather than patched.
    idsChanged();
    linksChanged();
    return e;
}

ElementData ElementsList::removeElement(int position)
{
    // The data is taken before the element is destroyed, so inserting it back at the same position
    // restores it with its ID, links and tipping years.
    ElementData data = elementData(elements(position));
    deleteElement(position);
    return data;
}

namespace {

template <typename T> const T* as(const FieldValue& value)
{
    // Yields null when the variant holds another alternative; setFieldValue uses this to ignore
    // values of the wrong type.
    return std::get_if<T>(&value);
}

} // namespace

std::string kindOfPathwayText(CombinationType type)
{
    switch (type) {
    case CombinationType::Combine:
        return CombineText;
    case CombinationType::Sequence:
        return SequenceText;
    case CombinationType::None:
        break;
    }
    // CombinationType::None, and any value outside the enum, give an empty string.
    return {};
}

FieldValue fieldValue(const Element& e, FieldRef ref)
{
    switch (ref.field) {
    case ElementField::Caption:
        return e.caption();
    case ElementField::MyColor:
        // Read through myColor(), so a pathway element reports the colour of its combination
        // second.
        return e.myColor();
    case ElementField::TippingPointValue:
        return e.tippingPointValue();
    case ElementField::TippingTimeValue:
        return e.tippingTimeValue(ref.column);
    case ElementField::Combination:
        return e.combinationType();
    case ElementField::InitialCosts:
        return e.initialCosts();
    case ElementField::TransferCosts:
        return e.transferCosts();
    case ElementField::RecurrentCosts:
        return e.storedRecurrentCosts();
    case ElementField::CoBenefits:
        return e.coBenefits();
    case ElementField::TweakX:
        return e.tweakX();
    case ElementField::TweakY:
        return e.tweakY();
    case ElementField::YCoord:
        return e.yCoord();
    case ElementField::Score1:
        return e.score1();
    case ElementField::Score2:
        return e.score2();
    case ElementField::Score3:
        return e.score3();
    case ElementField::Dimmed:
        return e.dimmed();
    case ElementField::LeadTime:
        return e.leadTime();
    }
    // Reached only for a field outside the enum; a value-initialised variant holds its first
    // alternative, an empty string.
    return {};
}

void setFieldValue(Element& e, FieldRef ref, const FieldValue& value)
{
    switch (ref.field) {
    case ElementField::Caption:
        if (const auto* v = as<std::string>(value))
            e.setCaption(*v);
        return;
    case ElementField::MyColor:
        if (const auto* v = as<Color>(value))
            e.setMyColor(*v);
        return;
    case ElementField::TippingPointValue:
        if (const auto* v = as<double>(value))
            e.setTippingPointValue(*v);
        return;
    case ElementField::TippingTimeValue:
        // The column is checked here because setTippingTimeValue requires a valid one; a column of
        // -1 or past the element's years is ignored.
        if (const auto* v = as<std::int32_t>(value);
            v && ref.column >= 0 && ref.column < e.tippingTimeValuesLength())
            e.setTippingTimeValue(ref.column, *v);
        return;
    case ElementField::Combination:
        if (const auto* v = as<CombinationType>(value))
            e.setCombinationType(*v);
        return;
    case ElementField::InitialCosts:
        if (const auto* v = as<double>(value))
            e.setInitialCosts(*v);
        return;
    case ElementField::TransferCosts:
        if (const auto* v = as<double>(value))
            e.setTransferCosts(*v);
        return;
    case ElementField::RecurrentCosts:
        if (const auto* v = as<double>(value))
            e.setRecurrentCosts(*v);
        return;
    case ElementField::CoBenefits:
        if (const auto* v = as<double>(value))
            e.setCoBenefits(*v);
        return;
    case ElementField::TweakX:
        if (const auto* v = as<std::int32_t>(value))
            e.setTweakX(*v);
        return;
    case ElementField::TweakY:
        if (const auto* v = as<std::int32_t>(value))
            e.setTweakY(*v);
        return;
    case ElementField::YCoord:
        // setYCoord never marks the list dirty, so the value is compared first and only a real
        // change of row marks it.
        if (const auto* v = as<std::int32_t>(value); v && *v != e.yCoord()) {
            e.setYCoord(*v);
            // The row is geometry the element does not track as a change of its own.
            e.elementsList().setIsDirty(true);
        }
        return;
    case ElementField::Score1:
        if (const auto* v = as<std::int32_t>(value))
            e.setScore1(*v);
        return;
    case ElementField::Score2:
        if (const auto* v = as<std::int32_t>(value))
            e.setScore2(*v);
        return;
    case ElementField::Score3:
        if (const auto* v = as<std::int32_t>(value))
            e.setScore3(*v);
        return;
    case ElementField::Dimmed:
        if (const auto* v = as<bool>(value))
            e.setDimmed(*v);
        return;
    case ElementField::LeadTime:
        // Out-of-range lead times are clamped rather than dropped: 250 stores 200 and -3 stores 0.
        if (const auto* v = as<std::int32_t>(value))
            e.setLeadTime(std::clamp(*v, 0, Element::MaxLeadTime));
        return;
    }
}

} // namespace vantrel
