// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios/timecolumns.h"

#include "model/elementslist.h"

namespace vantrel::timecolumns {

std::string proposedName(const ElementsList& list)
{
    // The count is taken before the column is added, so it equals the new column's index: with
    // three columns the name is "Scenario3".
    return "Scenario" + std::to_string(list.tippingTimeValuesCount());
}

void addColumn(ElementsList& list, const std::string& name)
{
    list.addTippingTimeColumns(1);
    const int column = list.tippingTimeValuesCount() - 1;
    list.setTippingTimeColumnCaptions(column, name);
    // A first column has no column before it to copy from, so its values stay as
    // addTippingTimeColumns left them.
    if (column < 1)
        return;
    for (int i = 0; i < list.count(); ++i) {
        Element& e = list.elements(i);
        e.setTippingTimeValue(column, e.tippingTimeValue(column - 1));
    }
}

std::string addedMessage(const std::string& name)
{
    return "Extra column added in Pathways table for \"" + name + "\"";
}

} // namespace vantrel::timecolumns
