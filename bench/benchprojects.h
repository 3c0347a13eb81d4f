// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/project.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vantrel::bench {

/// A project of `n` elements: a fifth actions starting from the current situation, the rest
/// pathway elements continuing an earlier element into an action, one in five a combination.
inline std::unique_ptr<Project> generate(int n)
{
    // The project is condition based and begins in 2020, so the scenario's years 2020 to 2100 set
    // below fall inside it.
    auto p = Project::newProject(PathwayType::ConditionBased, 2020);
    ElementsList& list = p->elements();
    Element* current = list.currentElement();
    // The seed is fixed, so every call with the same n in one build produces the same project and
    // runs can be compared.
    std::mt19937 random(42);
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    std::vector<Element*> actions;
    std::vector<Element*> all{current};
    // There are at least two actions. For example, n = 2,000 gives 400 actions, and with the
    // current situation that makes 401 elements before the combinations start.
    const int actionCount = std::max(2, n / 5);
    for (int i = 0; i < actionCount && static_cast<int>(all.size()) < n; ++i) {
        Element& a = list.addSimpleElement("Action " + std::to_string(i),
                                           rgb(uniform(0, 255), uniform(0, 255), uniform(0, 255)),
                                           uniform(15, 60), 0, 0, current, 0, 0);
        actions.push_back(&a);
        all.push_back(&a);
    }
    while (static_cast<int>(all.size()) < n) {
        // The index starts at 1, which skips the current situation at all[0]. Each combination
        // therefore continues an action or an earlier combination.
        const Element& from =
            *all[static_cast<std::size_t>(uniform(1, static_cast<int>(all.size()) - 1))];
        const Element& into =
            *actions[static_cast<std::size_t>(uniform(0, static_cast<int>(actions.size()) - 1))];
        // Each tipping value lies 5 to 25 above the predecessor's and is capped at 100.
        const double tipping = std::min(100.0, from.tippingPointValue() + uniform(5, 25));
        Element& e = list.addCombinationElement("", tipping, from.id(), into.id());
        e.setCombinationType(uniform(0, 4) == 0 ? CombinationType::Combine
                                                : CombinationType::Sequence);
        e.setDimmed(uniform(0, 9) == 0);
        all.push_back(&e);
    }
    ScenarioTable& s = p->scenarios();
    const int sc = s.addScenario("Rising", colors::Black);
    s.setValue(sc, 2020, 0, true);
    s.setValue(sc, 2100, 90, true);
    s.interpolateScenario(sc);
    s.setLastRowWithData(sc, s.calculateLastRowWithData(sc));
    // The Y coordinates are computed last, once every element and the scenario exist.
    p->graphics().autoCalculateYCoordinates(list, s);
    return p;
}

} // namespace vantrel::bench
