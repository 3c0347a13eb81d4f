// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/element.h"

#include "model/elementslist.h"
#include "model/partsfold.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vantrel {

namespace {

/// A value an element derives from its parts, by the rules of that value (see partsfold::walk).
template <typename V, typename Rules> V foldParts(const Element& root, const Rules& rules)
{
    // Hands the rules' five functions to partsfold::walk as callbacks on element pointers; the
    // null test is what lets a missing predecessor or second drop out of the fold.
    return partsfold::walk<V>(
        &root, [&rules](const Element* e) { return rules.parts(*e); },
        [](const Element* e) { return e != nullptr; },
        [&rules](const Element* e) { return rules.leaf(*e); },
        [&rules](const Element* e) { return rules.loop(*e); },
        [&rules](const std::array<std::optional<V>, 2>& v) { return rules.combine(v); });
}

// Rules for colorCount: a plain element shows one colour, and a combination shows as many as its
// predecessor and second together.
struct ColorCountRules {
    std::optional<int> leaf(const Element& e) const
    {
        if (!e.isCombination())
            return 1;
        // A combination has no value of its own, so the walk folds its parts instead.
        return std::nullopt;
    }
    std::array<const Element*, 2> parts(const Element& e) const
    {
        return {e.predecessorElement(), e.combinationSecondElement()};
    }
    int loop(const Element&) const { return 1; }
    // Sums the parts that gave a value, with a missing part counting 0, and clamps the sum to [1,
    // MaxColorCount]. Parts worth 2 and nothing give 2, and two missing parts still give 1.
    int combine(const std::array<std::optional<int>, 2>& v) const
    {
        long sum = 0;
        for (const auto& x : v)
            sum += x.value_or(0);
        return static_cast<int>(std::clamp<long>(sum, 1, Element::MaxColorCount));
    }
};

// Rules for recurrentCosts: a primary element's stored costs, or the sum of the parts a
// combination folds.
struct RecurrentCostsRules {
    std::optional<double> leaf(const Element& e) const
    {
        if (e.isPrimaryElement())
            return e.storedRecurrentCosts();
        return std::nullopt;
    }
    std::array<const Element*, 2> parts(const Element& e) const
    {
        // A sequence folds only its second, so its predecessor's costs are not added. Any other
        // combination adds both parts.
        if (e.combinationType() == CombinationType::Sequence)
            return {e.combinationSecondElement(), nullptr};
        return {e.predecessorElement(), e.combinationSecondElement()};
    }
    // Where the walk meets a loop, that element's stored costs stand in for the fold.
    double loop(const Element& e) const { return e.storedRecurrentCosts(); }
    double combine(const std::array<std::optional<double>, 2>& v) const
    {
        // Parts costing 3 and 4 give 7. A missing part adds 0.
        return v[0].value_or(0.0) + v[1].value_or(0.0);
    }
};

} // namespace

Element::Element(std::int32_t id, ElementsList& list) : m_elementsList(&list), m_myId(id)
{
    // One year slot per tipping-time column the list has, each starting at 0.
    m_tippingTimeValues.assign(static_cast<std::size_t>(list.tippingTimeValuesCount()), 0);
}

void Element::markDirty()
{
    // Every setter below calls this only after a value has really changed, so storing an equal
    // value leaves the list's dirty flag as it was.
    m_elementsList->m_isDirty = true;
}

void Element::setId(std::int32_t id)
{
    if (id == m_myId)
        return;
    m_myId = id;
    markDirty();
    // Runs after the new id is stored, so the list sees it when told.
    m_elementsList->idsChanged();
}

void Element::setCaption(const std::string& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    markDirty();
}

Color Element::myColor() const
{
    // Only a non-primary element takes another element's colour; the lookup of its own position is
    // skipped for primaries.
    if (isPrimaryElement())
        return m_myColor;
    // The list finds, for every element at once, the action its seconds lead to (the element
    // whose second is missing, or itself where they run in a circle).
    const int position = m_elementsList->indexOf(this);
    // An element the list does not hold keeps its own colour.
    if (position < 0)
        return m_myColor;
    return m_elementsList->elements(m_elementsList->colorSourceOf(position)).m_myColor;
}

void Element::setMyColor(Color color)
{
    if (color == m_myColor)
        return;
    m_myColor = color;
    markDirty();
}

void Element::setTippingPointValue(double value)
{
    if (value == m_tippingPointValue)
        return;
    m_tippingPointValue = value;
    markDirty();
}

void Element::setPredecessorId(std::int32_t id)
{
    if (id == m_predecessorId)
        return;
    m_predecessorId = id;
    markDirty();
    // Link changes also notify the list, unlike the plain value setters.
    m_elementsList->linksChanged();
}

const Element* Element::predecessorElement() const
{
    // A negative id means no predecessor and skips the lookup.
    if (m_predecessorId < 0)
        return nullptr;
    return std::as_const(*m_elementsList).findElement(m_predecessorId);
}

Element* Element::predecessorElement()
{
    // Delegates to the const lookup so the two overloads always agree.
    return const_cast<Element*>(std::as_const(*this).predecessorElement());
}

void Element::setCombinationSecondId(std::int32_t id)
{
    if (id == m_combinationSecondId)
        return;
    m_combinationSecondId = id;
    markDirty();
    m_elementsList->linksChanged();
}

const Element* Element::combinationSecondElement() const
{
    return std::as_const(*m_elementsList).findElement(m_combinationSecondId);
}

Element* Element::combinationSecondElement()
{
    return const_cast<Element*>(std::as_const(*this).combinationSecondElement());
}

void Element::setCombinationType(CombinationType type)
{
    if (type == m_combinationType)
        return;
    m_combinationType = type;
    markDirty();
}

int Element::colorCount() const
{
    return foldParts<int>(*this, ColorCountRules{});
}

// Each setter it generates returns on an equal value, otherwise stores it and marks the list
// dirty, without any link notification.
#define VANTREL_SETTER(Name, field, Type)                                                          \
    void Element::Name(Type value)                                                                 \
    {                                                                                              \
        if (value == field)                                                                        \
            return;                                                                                \
        field = value;                                                                             \
        markDirty();                                                                               \
    }

VANTREL_SETTER(setInitialCosts, m_initialCosts, double)
VANTREL_SETTER(setTransferCosts, m_transferCosts, double)
VANTREL_SETTER(setRecurrentCosts, m_recurrentCosts, double)
VANTREL_SETTER(setCoBenefits, m_coBenefits, double)
VANTREL_SETTER(setTippingType, m_tippingType, TippingType)
VANTREL_SETTER(setTweakX, m_tweakX, std::int32_t)
VANTREL_SETTER(setTweakY, m_tweakY, std::int32_t)
VANTREL_SETTER(setScore1, m_score1, std::int32_t)
VANTREL_SETTER(setScore2, m_score2, std::int32_t)
VANTREL_SETTER(setScore3, m_score3, std::int32_t)
VANTREL_SETTER(setDimmed, m_dimmed, bool)
VANTREL_SETTER(setLeadTime, m_leadTime, std::int32_t)
#undef VANTREL_SETTER

double Element::recurrentCosts() const
{
    return foldParts<double>(*this, RecurrentCostsRules{});
}

int Element::childCount() const
{
    return m_elementsList->childCount(m_myId);
}
int Element::childNumber() const
{
    return m_elementsList->childNumber(m_myId);
}
int Element::dependencyCount() const
{
    return m_elementsList->dependencyCount(m_myId);
}

std::int32_t Element::tippingTimeValue(int index) const
{
    // An index outside the columns reads as year 0.
    if (index < 0 || index >= tippingTimeValuesLength())
        return 0;
    return m_tippingTimeValues[static_cast<std::size_t>(index)];
}

void Element::setTippingTimeValue(int index, std::int32_t year)
{
    // A write outside the columns is ignored.
    if (index < 0 || index >= tippingTimeValuesLength())
        return;
    auto& slot = m_tippingTimeValues[static_cast<std::size_t>(index)];
    if (slot == year)
        return;
    slot = year;
    markDirty();
}

void Element::addTippingTimeValues(int count)
{
    if (count <= 0)
        return;
    // Appends `count` columns of 0 at the end; a count of zero or less changes nothing.
    m_tippingTimeValues.insert(m_tippingTimeValues.end(), static_cast<std::size_t>(count), 0);
    markDirty();
}

void Element::deleteTippingTimeValue(int index)
{
    if (index < 0 || index >= tippingTimeValuesLength())
        return;
    // Later columns shift down by one.
    m_tippingTimeValues.erase(m_tippingTimeValues.begin() + index);
    markDirty();
}

double Element::tippingValue(int index) const
{
    // A condition-based project has one value per element, so the index is ignored there.
    if (m_elementsList->pathwayType() == PathwayType::ConditionBased)
        return m_tippingPointValue;
    return static_cast<double>(tippingTimeValue(index));
}

const Element* Element::startingElement() const
{
    // The start is the predecessor, unless that is the current situation. Otherwise it is the
    // current situation, if there is one and it is not this element. A null result means the line
    // starts from nothing.
    const Element* current = m_elementsList->currentElement();
    if (const Element* pred = predecessorElement(); pred && pred != current)
        return pred;
    if (m_elementsList->currentElementId() >= 0 && current && current != this)
        return current;
    return nullptr;
}

double Element::startTippingValue(int index) const
{
    const Element* start = startingElement();
    // Without a start, the line begins at value 0.
    return start ? start->tippingValue(index) : 0.0;
}

bool Element::tipsLaterThanSecond(int index) const
{
    // A second id of 0 or less counts as no second.
    if (m_combinationSecondId <= 0)
        return false;
    const Element* second = combinationSecondElement();
    if (!second)
        return false;
    return second->tippingValue(index) < tippingValue(index);
}

Color Element::colors(int index) const
{
    const Element* e = this;
    int i = index;
    // Index 0 is this element's own colour. An index below the second's colorCount descends into
    // the second unchanged. A larger one drops the second's count and moves to the predecessor.
    // With a second of 2 colours, index 3 becomes index 1 on the predecessor. The bound of count+1
    // steps ends a walk through circular links.
    for (int steps = 0; steps <= m_elementsList->count(); ++steps) {
        if (i <= 0)
            return e->myColor();
        const Element* second = e->combinationSecondElement();
        if (!second)
            return e->myColor();
        const int secondColors = second->colorCount();
        if (i < secondColors) {
            e = second;
            continue;
        }
        const Element* pred = e->predecessorElement();
        if (!pred)
            return e->myColor();
        i -= secondColors;
        e = pred;
    }
    // A walk that used up its steps falls back to this element's own colour.
    return myColor();
}

std::int32_t Element::calculatedTippingTimeValue(const YearLookup& scenarios, int timeColumn) const
{
    // A time-based project stores years per column. Otherwise the scenarios turn the tipping point
    // value into a year, rounded by roundHalfEven.
    if (m_elementsList->pathwayType() == PathwayType::TimeBased)
        return tippingTimeValue(timeColumn);
    return roundHalfEven(scenarios.yearOfValue(m_tippingPointValue, timeColumn));
}

std::int32_t Element::calculatedStartTippingTimeValue(const YearLookup& scenarios, int column) const
{
    const Element* start = startingElement();
    // Without a start, the year is 0.
    return start ? start->calculatedTippingTimeValue(scenarios, column) : 0;
}

bool Element::isCalculatedTippingTimeValue(const YearLookup& scenarios, std::int32_t time,
                                           int timeIndex) const
{
    // A predecessor chain cannot be longer than the list; a longer walk is a loop.
    const Element* e = this;
    // Compares the year of this element and of each predecessor in turn, up to the number of
    // elements in the list.
    for (int steps = 0; e && steps < m_elementsList->count(); ++steps) {
        if (e->calculatedTippingTimeValue(scenarios, timeIndex) == time)
            return true;
        e = e->predecessorElement();
    }
    // No element in the chain matched, so the current situation's year is checked last.
    if (const Element* current = m_elementsList->currentElement();
        current && m_elementsList->currentElementId() >= 0)
        return current->calculatedTippingTimeValue(scenarios, timeIndex) == time;
    return false;
}

} // namespace vantrel
