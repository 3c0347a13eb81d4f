// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace vantrel {

/// The identity of an element, as its file keeps it. Everything above the elements list names
/// elements by this type rather than by list position or pointer, so that a step undone, an
/// element moved or a list rebuilt never makes a name point at another element.
enum class ElementId : std::int32_t {
    /// No element, as the file writes a missing link.
    None = -1,
};

constexpr std::int32_t toInt(ElementId id)
{
    return static_cast<std::int32_t>(id);
}

constexpr ElementId elementId(std::int32_t id)
{
    return static_cast<ElementId>(id);
}

} // namespace vantrel
