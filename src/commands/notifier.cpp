// SPDX-License-Identifier: GPL-3.0-or-later
#include "notifier.h"

#include <algorithm>

namespace vantrel {

// Answers questions about a ProjectChange by scanning its parts. has and part find the first part
// of a kind, and concerns looks for a field in any part. touchesElements and reshapesList group
// the kinds that affect elements.
bool ProjectChange::has(Kind kind) const
{
    return part(kind) != nullptr;
}

bool ProjectChange::hasAny(std::initializer_list<Kind> kinds) const
{
    return std::any_of(kinds.begin(), kinds.end(), [this](Kind kind) { return has(kind); });
}

const ProjectChange::Part* ProjectChange::part(Kind kind) const
{
    const auto it =
        std::find_if(parts.begin(), parts.end(), [kind](const Part& p) { return p.kind == kind; });
    // Null when no part has this kind; when several do, the first one counts.
    return it == parts.end() ? nullptr : &*it;
}

bool ProjectChange::concerns(ElementField field) const
{
    return std::any_of(parts.begin(), parts.end(), [field](const Part& p) {
        return std::any_of(p.fields.begin(), p.fields.end(),
                           [field](const FieldRef& ref) { return ref.field == field; });
    });
}

bool ProjectChange::touchesElements() const
{
    // A ProjectReplaced change counts as touching elements, through reshapesList.
    return hasAny({Kind::ElementFields, Kind::Scores}) || reshapesList();
}

bool ProjectChange::reshapesList() const
{
    return hasAny({Kind::ElementsInserted, Kind::ElementsRemoved, Kind::ElementsMoved,
                   Kind::ProjectReplaced});
}

} // namespace vantrel
