// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elementcommands.h"

#include <cstdint>

namespace vantrel {

/// One step of a score on the scorecard: raises (`step` +1) or lowers (-1) the score that card
/// column `column` shows of the element with this ID, as one undoable command named after the
/// criterion and the element ("Raise Costs of Dikes"). None when the element is gone, the
/// column holds no score or the step would leave -5 to +5.
SetElementFieldsCommand* createScoreStep(EditSession& session, ElementId elementId, int column,
                                         int step);

} // namespace vantrel
