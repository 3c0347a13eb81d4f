// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <cstdint>

namespace vantrel {

class Element;
class ElementsList;

/// The one selected element of the window, held by ID so that undoing a removal or an insertion
/// leaves nothing dangling. Every view reads it and asks it to change.
class Selection : public QObject {
    Q_OBJECT
public:
    static constexpr std::int32_t None = -1;

    using QObject::QObject;

    std::int32_t id() const { return m_id; }
    /// Selects the element with this ID (None for no element); says so when it changes.
    void setId(std::int32_t id);
    void clear() { setId(None); }

    /// The selected element of `list`; none when nothing is selected or the ID is gone.
    const Element* element(const ElementsList& list) const;

signals:
    void changed(std::int32_t id);

private:
    std::int32_t m_id = None;
};

} // namespace vantrel
