// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementid.h"

#include <QObject>

namespace vantrel {

class Element;
class ElementsList;

/// The one selected element of the window, held by ID so that undoing a removal or an insertion
/// leaves nothing dangling. Every view reads it and asks it to change.
class Selection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    ElementId id() const { return m_id; }
    /// Selects the element with this ID (ElementId::None for no element); says so when it
    /// changes.
    void setId(ElementId id);
    void clear() { setId(ElementId::None); }

    /// The selected element of `list`; none when nothing is selected or the ID is gone.
    const Element* element(const ElementsList& list) const;

signals:
    void changed(vantrel::ElementId id);

private:
    ElementId m_id = ElementId::None;
};

} // namespace vantrel
