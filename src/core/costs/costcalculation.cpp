// SPDX-License-Identifier: GPL-3.0-or-later
#include "costs/costcalculation.h"

#include "model/elementslist.h"
#include "project/project.h"

namespace vantrel {

// Walks from the given element back along its pathway until it finds the element that answers for
// `time`. At each step it compares the year with that element's start year under the column: the
// same year means Start, a later year means InForce. An earlier year moves the walk on: from an
// action to the current situation, from a pathway element to its predecessor. It stops with
// Nothing when there is no current situation, when the current situation itself is not yet in
// force, or when the chain ends.
CostCalculationClass::Walk CostCalculationClass::walk(const Element& element, std::int32_t time,
                                                      int timeColumn) const
{
    const ElementsList& list = element.elementsList();
    // A negative current id means the list has no current situation, so actions have nothing to
    // hand over to.
    const Element* current = list.currentElementId() >= 0 ? list.currentElement() : nullptr;
    const Element* e = &element;
    // Each step moves to another element of the pathway; a pathway visits an element at most
    // once, so a walk longer than the list goes round predecessor links that form a loop (only
    // a hand-edited file has those) and charges nothing.
    for (int steps = 0; steps <= list.count(); ++steps) {
        // This check comes before the start-year comparison. With begin year 2020 and the current
        // situation starting in 2020, the result is BeginYear rather than Start, so only the
        // initial cost is charged in 2020 and the transfer cost is not.
        if (time == m_beginYear && e == current)
            return {e, Phase::BeginYear};
        const std::int32_t start = e->calculatedStartTippingTimeValue(*m_scenarioFrame, timeColumn);
        if (time == start)
            return {e, Phase::Start};
        if (time > start)
            return {e, Phase::InForce};
        // Not in force yet: an action hands over to the current situation, a pathway element to
        // the pathway before it.
        if (e->isPrimaryElement()) {
            // Reaching the current situation again while it is not in force ends the walk, so an
            // action never hands over to it twice.
            if (!current || e == current)
                return {};
            e = current;
        } else {
            e = e->predecessorElement();
            if (!e)
                return {};
        }
    }
    return {};
}

CostCalculationClass::Charges CostCalculationClass::chargesThisYear(const Element& element,
                                                                    std::int32_t time,
                                                                    int timeColumn) const
{
    // One walk serves all four amounts; the phase decides which of the answering element's amounts
    // are non-zero.
    const Walk w = walk(element, time, timeColumn);
    switch (w.phase) {
    case Phase::Nothing:
        break;
    case Phase::BeginYear:
        return {w.element->initialCosts(), 0.0, 0.0, 0.0};
    case Phase::Start:
        return {w.element->initialCosts(), w.element->transferCosts(), 0.0, 0.0};
    case Phase::InForce:
        return {0.0, 0.0, w.element->recurrentCosts(), w.element->coBenefits()};
    }
    // Reached only for a phase outside the enumerators; all four amounts are then zero.
    return {};
}

// Each of these four accessors runs a full walk of its own. A caller needing several amounts for
// one year should call chargesThisYear once, as yearlySeries does.
double CostCalculationClass::calculateInitialCostsThisYear(const Element& element,
                                                           std::int32_t time, int timeColumn) const
{
    return chargesThisYear(element, time, timeColumn).initial;
}

double CostCalculationClass::calculateTransferCostsThisYear(const Element& element,
                                                            std::int32_t time, int timeColumn) const
{
    return chargesThisYear(element, time, timeColumn).transfer;
}

double CostCalculationClass::calculateRecurrentCostsThisYear(const Element& element,
                                                             std::int32_t time,
                                                             int timeColumn) const
{
    return chargesThisYear(element, time, timeColumn).recurrent;
}

double CostCalculationClass::calculateCoBenefitsThisYear(const Element& element, std::int32_t time,
                                                         int timeColumn) const
{
    return chargesThisYear(element, time, timeColumn).coBenefits;
}

int calculatedTippingTimeValuesCount(const Project& project)
{
    if (project.elements().pathwayType() == PathwayType::TimeBased)
        return project.elements().tippingTimeValuesCount();
    return project.scenarios().scenarioCount();
}

bool validTime(const Project& project, const Element& element, std::int32_t time, int timeColumn)
{
    // The range check runs first, so calculatedTippingTimeValue is only asked about an existing
    // column.
    if (timeColumn < 0 || timeColumn >= calculatedTippingTimeValuesCount(project))
        return false;
    // The comparison is inclusive, so the tipping year itself is still valid. An element tipping
    // in 2040 gives true for 2040 and false for 2041.
    return element.calculatedTippingTimeValue(project.scenarios(), timeColumn) >= time;
}

} // namespace vantrel
