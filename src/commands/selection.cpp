// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection.h"

#include "model/elementslist.h"

namespace vantrel {

void Selection::setId(ElementId id)
{
    // Setting the ID already held emits nothing, so views are not refreshed for a no-op.
    if (id == m_id)
        return;
    m_id = id;
    emit changed(id);
}

const Element* Selection::element(const ElementsList& list) const
{
    // The lookup happens on every call.
    return m_id == ElementId::None ? nullptr : list.findElement(m_id);
}

} // namespace vantrel
