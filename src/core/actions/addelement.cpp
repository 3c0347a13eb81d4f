// SPDX-License-Identifier: GPL-3.0-or-later
#include "actions/addelement.h"

#include "model/elementslist.h"

#include <algorithm>
#include <iterator>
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

/// Whether `row` keeps a row step away from every row in `used` (sorted): closer, two captions
/// print over each other.
bool isFree(const std::vector<std::int64_t>& used, std::int64_t row)
{
    const auto next = std::lower_bound(used.begin(), used.end(), row);
    if (next != used.end() && *next - row < RowStep)
        return false;
    return next == used.begin() || row - *std::prev(next) >= RowStep;
}

/// `proposed` when no other element's row lies within a row step of it; otherwise 50 below
/// the lowest row in use, the current situation's included, when that stays within the graph;
/// otherwise the middle of the widest free stretch of the graph; otherwise a row step below the
/// lowest row, outside the graph but over nothing.
std::int64_t freeRow(const ElementsList& list, const Element* added, std::int64_t proposed,
                     std::int64_t graphHeight)
{
    std::vector<std::int64_t> used;
    used.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        if (&list.elements(i) != added)
            used.push_back(list.elements(i).yCoord());
    std::sort(used.begin(), used.end());
    if (used.empty() || isFree(used, proposed))
        return proposed;
    const std::int64_t lowest = used.back();
    if (lowest + 50 <= graphHeight)
        return lowest + 50;
    std::vector<std::int64_t> marks{0, graphHeight};
    for (std::int64_t row : used)
        if (row > 0 && row < graphHeight)
            marks.push_back(row);
    std::sort(marks.begin(), marks.end());
    std::int64_t widest = 0;
    std::int64_t middle = 0;
    for (std::size_t i = 1; i < marks.size(); ++i)
        if (marks[i] - marks[i - 1] > widest) {
            widest = marks[i] - marks[i - 1];
            middle = marks[i - 1] + widest / 2;
        }
    if (widest > 0 && isFree(used, middle))
        return middle;
    return lowest + RowStep;
}

} // namespace

std::int32_t newYCoord(const ElementsList& list, std::int64_t graphHeight, const Element* added)
{
    if (list.count() <= 2)
        return clampedRow(freeRow(list, added, 50, graphHeight));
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
    // The rule leaves the current situation's row out of the rows it avoids, and may end on a
    // bottom line already in use: a new action is never put over another's caption.
    return clampedRow(freeRow(list, added, result == 0 ? graphHeight / 2 : result, graphHeight));
}

std::int32_t newActionRow(const Element& action, std::int64_t graphHeight)
{
    const ElementsList& list = action.elementsList();
    const Element* pred = action.predecessorElement();
    if (!pred || isCurrentSituation(list, pred))
        return newYCoord(list, graphHeight, &action);
    return clampedRow(std::int64_t{pred->yCoord()} + RowStep);
}

std::int32_t newPathwayRow(const Element& pathway, std::int64_t graphHeight)
{
    const Element* second = pathway.combinationSecondElement();
    if (!second)
        return newYCoord(pathway.elementsList(), graphHeight, &pathway);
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
    e.setLeadTime(std::clamp(action.leadTime, 0, Element::MaxLeadTime));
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
    e.setLeadTime(std::clamp(pathway.leadTime, 0, Element::MaxLeadTime));
    e.setYCoord(newPathwayRow(e, graphHeight));
    return &e;
}

} // namespace vantrel::addelement
