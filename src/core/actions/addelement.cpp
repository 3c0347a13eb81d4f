// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/addelement.h"

#include "model/elementslist.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace vantrel::addelement {

namespace {

/// Rows between a part and the element drawn below it.
constexpr std::int64_t RowStep = 20;

std::int32_t clampedRow(std::int64_t row)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        row, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool isCurrentSituation(const ElementsList& list, const Element* element)
{
    return element && element->id() == list.currentElementId();
}

} // namespace

std::int32_t newYCoord(const ElementsList& list, std::int64_t graphHeight)
{
    if (list.count() <= 2)
        return 50;
    std::vector<std::int64_t> rows{0, graphHeight};
    rows.reserve(static_cast<std::size_t>(list.count()) + 2);
    const Element* current = list.currentElement();
    for (int i = 0; i < list.count(); ++i)
        if (&list.elements(i) != current)
            rows.push_back(list.elements(i).yCoord());
    // The second largest: the bottom line or the lowest row in use, whichever lies higher.
    std::nth_element(rows.begin(), rows.end() - 2, rows.end());
    const std::int64_t v = rows[rows.size() - 2];
    const std::int64_t result = std::min(v + 50, graphHeight);
    return clampedRow(result == 0 ? graphHeight / 2 : result);
}

std::int32_t newActionRow(const Element& action, std::int64_t graphHeight)
{
    const ElementsList& list = action.elementsList();
    const Element* pred = action.predecessorElement();
    if (!pred || isCurrentSituation(list, pred))
        return newYCoord(list, graphHeight);
    return clampedRow(std::int64_t{pred->yCoord()} + RowStep);
}

std::int32_t newPathwayRow(const Element& pathway, std::int64_t graphHeight)
{
    const Element* second = pathway.combinationSecondElement();
    if (!second)
        return newYCoord(pathway.elementsList(), graphHeight);
    const std::int64_t below = pathway.isCombination() ? RowStep : 0;
    return clampedRow(std::int64_t{second->yCoord()} + below);
}

double dialogTippingValue(const Element* element)
{
    return element ? element->tippingValue(0) : 0.0;
}

int initialPredecessorIndex(const ElementsList& list)
{
    return list.findIndex(list.currentElementId());
}

TippingPointField tippingPointFieldOnShow(const Element* predecessor)
{
    TippingPointField field;
    field.lowerBound = dialogTippingValue(predecessor);
    // 1.1 times a negative value would lie below the bound the field keeps to.
    field.value = std::clamp(1.1 * field.lowerBound, field.lowerBound,
                             std::max(field.lowerBound, field.upperBound));
    return field;
}

TippingPointField tippingPointFieldForPredecessor(TippingPointField field,
                                                  const Element* predecessor)
{
    const double bound = dialogTippingValue(predecessor);
    if (field.value < bound)
        field.value = bound;
    field.lowerBound = bound;
    return field;
}

Element& addAction(ElementsList& list, const NewAction& action, std::int64_t graphHeight)
{
    Element& e =
        list.addSimpleElement(action.caption, action.color, action.tippingValue,
                              action.initialCosts, action.recurrentCosts, action.predecessor, 0, 0);
    e.setYCoord(newActionRow(e, graphHeight));
    return e;
}

PathwayChoice initialPathwayChoice(const ElementsList& list, const Element* selected)
{
    if (list.count() == 0)
        return {};
    PathwayChoice choice{0, 0};
    if (const int index = list.indexOf(selected); index >= 0)
        choice.first = index;
    return choice;
}

bool isAllowedPathway(const ElementsList& list, const Element* first, const Element* second)
{
    return first && second && first != second && !isCurrentSituation(list, first) &&
           !isCurrentSituation(list, second);
}

std::string pathwayCaption(const Element& first, const Element& second)
{
    return first.caption() + " + " + second.caption();
}

PathwayFields pathwayFields(const ElementsList& list, const Element* first, const Element* second)
{
    PathwayFields fields;
    fields.tippingValue = std::max(dialogTippingValue(first), dialogTippingValue(second));
    if (second) {
        fields.initialCosts = second->initialCosts();
        fields.recurrentCosts = second->recurrentCosts();
    }
    fields.allowed = isAllowedPathway(list, first, second);
    return fields;
}

Element* addPathway(ElementsList& list, const NewPathway& pathway, std::int64_t graphHeight)
{
    if (!isAllowedPathway(list, pathway.first, pathway.second) || list.indexOf(pathway.first) < 0 ||
        list.indexOf(pathway.second) < 0)
        return nullptr;
    const Element& first = *pathway.first;
    const Element& second = *pathway.second;
    Element& e = list.addCombinationElement(pathwayCaption(first, second), pathway.tippingValue,
                                            first.id(), second.id());
    e.setMyColor(second.myColor());
    e.setCombinationType(pathway.combination);
    e.setInitialCosts(pathway.initialCosts);
    e.setTransferCosts(pathway.transferCosts);
    e.setRecurrentCosts(pathway.recurrentCosts);
    e.setYCoord(newPathwayRow(e, graphHeight));
    return &e;
}

} // namespace vantrel::addelement
