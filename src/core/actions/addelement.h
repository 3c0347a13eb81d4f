// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/element.h"

#include <cstdint>
#include <string>

namespace vantrel {

class ElementsList;

/// The rules of adding an element: the "Add Action" and "Define pathway" dialogs (what their
/// fields start with and how they follow the user's choices) and the new element's fields and
/// row on the map. Nothing here needs a current situation or a non-empty list.
namespace addelement {

/// The messages of the pathway dialog while its choice is not allowed.
inline constexpr const char* NotAllowedText = "This Pathway is not allowed";
inline constexpr const char* NotAllowedReasonText =
    "You can not make combinations with Current Situation, or make combinations with same "
    "action";

/// Row of a new action that follows the current situation, with `graphHeight` the height of the
/// map's graph band. The action has been added already, its row still 0: 50 while the list
/// holds two elements or fewer; otherwise 50 below the lowest row in use (the current
/// situation's aside), but not below the bottom line, and half the height when that gives 0.
/// A row within a row step of another element's (the current situation's included, `added`
/// aside) is never given: then 50 below the lowest row in use, or the middle of the widest
/// free stretch of the graph, or a row step below the lowest row.
std::int32_t newYCoord(const ElementsList& list, std::int64_t graphHeight,
                       const Element* added = nullptr);

/// Row of a new action: from newYCoord when it follows the current situation or has no
/// predecessor in the list, 20 below its predecessor otherwise.
std::int32_t newActionRow(const Element& action, std::int64_t graphHeight);

/// Row of a new pathway element: on its combination second's row for a sequence, 20 below it
/// for a combination; from newYCoord when the second is not in the list.
std::int32_t newPathwayRow(const Element& pathway, std::int64_t graphHeight);

/// The value an element tips at as the dialogs show it: in time column 0 (the condition value,
/// or the first tipping year); 0 for none.
double dialogTippingValue(const Element* element);

/// The "Adaptation Tipping Point" field of the "Add Action" dialog.
struct TippingPointField {
    static constexpr double MaxValue = 1e37;
    double value = 0.0;
    double lowerBound = 0.0;
    double upperBound = MaxValue;
    bool operator==(const TippingPointField&) const = default;
};

/// Position the predecessor list starts on: the current situation's; -1 (no predecessor) when
/// the list has none.
int initialPredecessorIndex(const ElementsList& list);

/// The field as the dialog opens with predecessor `predecessor` (or none): bounded below by
/// the predecessor's tipping value, starting at 1.1 times that value but never below the bound.
TippingPointField tippingPointFieldOnShow(const Element* predecessor);

/// The field after the user picked another predecessor: raised to the predecessor's tipping
/// value when it held less, and bounded below by that value.
TippingPointField tippingPointFieldForPredecessor(TippingPointField field,
                                                  const Element* predecessor);

/// What the "Add Action" dialog returns.
struct NewAction {
    std::string caption;
    Color color = colors::Black;
    double tippingValue = 0.0;
    double initialCosts = 0.0;
    double recurrentCosts = 0.0;
    /// Element of the list, or none.
    const Element* predecessor = nullptr;
    /// Whole years from deciding on it to having it in place.
    std::int32_t leadTime = 0;
};

/// Adds the action and gives it its row (newActionRow). Throws IdsExhausted, adding nothing,
/// when no ID is left.
Element& addAction(ElementsList& list, const NewAction& action, std::int64_t graphHeight);

/// Positions the two element lists of the pathway dialog start on.
struct PathwayChoice {
    int first = -1;
    int second = -1;
    bool operator==(const PathwayChoice&) const = default;
};

/// Both on the first element, the first list on the selected element when it is in the list;
/// both -1 for an empty list.
PathwayChoice initialPathwayChoice(const ElementsList& list, const Element* selected);

/// Whether two elements can be joined: both chosen, different, and neither the current
/// situation.
bool isAllowedPathway(const ElementsList& list, const Element* first, const Element* second);

/// The pathway's caption: "A + B" for first A and second B.
std::string pathwayCaption(const Element& first, const Element& second);

/// The number fields of the pathway dialog for a choice: the larger of the two tipping values,
/// the second's initial and recurrent costs, no transfer costs. The dialog takes them all when
/// it opens and when the next element changes, and the tipping value and `allowed` alone when
/// the first element changes.
struct PathwayFields {
    double tippingValue = 0.0;
    double initialCosts = 0.0;
    double recurrentCosts = 0.0;
    double transferCosts = 0.0;
    bool allowed = false;
    bool operator==(const PathwayFields&) const = default;
};
PathwayFields pathwayFields(const ElementsList& list, const Element* first, const Element* second);

/// What the "Define pathway" dialog returns.
struct NewPathway {
    const Element* first = nullptr;
    const Element* second = nullptr;
    CombinationType combination = CombinationType::Combine;
    double tippingValue = 0.0;
    double initialCosts = 0.0;
    double transferCosts = 0.0;
    double recurrentCosts = 0.0;
    std::int32_t leadTime = 0;
};

/// Adds the pathway element joining first and second: captioned "A + B", in the second's
/// colour, with the dialog's arrangement, tipping value and costs, on its row (newPathwayRow).
/// Adds nothing and returns none when the two are not an allowed pathway of this list. Throws
/// IdsExhausted, adding nothing, when no ID is left.
Element* addPathway(ElementsList& list, const NewPathway& pathway, std::int64_t graphHeight);

} // namespace addelement
} // namespace vantrel
