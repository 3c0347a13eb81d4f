// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace vantrel {

class ElementsList;

/// Adding a tipping-time column to a time-based project: the name proposed for it, what adding
/// it does to the elements, and the message that tells the user.
namespace timecolumns {

/// "Scenario" followed by the index the new column will get.
std::string proposedName(const ElementsList& list);

/// Appends a column captioned `name`; every element's year in it is its year in the column
/// before, so the new column starts as a copy (a first column starts at 0).
void addColumn(ElementsList& list, const std::string& name);

/// The note shown once the column is there.
std::string addedMessage(const std::string& name);

} // namespace timecolumns
} // namespace vantrel
