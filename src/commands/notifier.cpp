// SPDX-License-Identifier: GPL-3.0-or-later
#include "notifier.h"

#include <algorithm>

namespace vantrel {

bool ProjectChange::concerns(ElementField field) const
{
    return std::any_of(fields.begin(), fields.end(),
                       [field](const FieldRef& ref) { return ref.field == field; });
}

} // namespace vantrel
