// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementedits.h"

#include <QString>
#include <vector>

namespace vantrel {

/// The name of a step that changes fields of an element, as the undo and redo buttons show it
/// ("Move Floating homes", "Rename Dikes").
QString editText(const Element& element, const std::vector<FieldEdit>& edits);

/// How an element is named in a step: its caption, or its ID when it has none.
QString elementLabel(const Element& element);

} // namespace vantrel
