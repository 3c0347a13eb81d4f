// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/element.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vantrel {

/// Where an element's line runs on the map for one series: from its station at xCoordStart to
/// xCoordEnd, which lies `overshoot` pixels past its tipping point when the line runs on.
struct ElementExtent {
    std::int32_t xCoordStart = 0;
    std::int32_t xCoordEnd = 0;
    std::int32_t overshoot = 0;

    bool operator==(const ElementExtent&) const = default;
};

/// What a drawing of the map derives from a project and its settings, as a value: the height of
/// the axis band, the project type (which decides whether the axis shows years), the series
/// shown and every element's extent by list position. Painting, hit tests and drag handles read
/// the same layout, so they agree on where each line lies. A default layout is that of an empty
/// condition-based project without scenarios.
class MapLayout {
public:
    /// Axis height of a project without scenarios.
    static constexpr std::int32_t PlainAxisHeight = 80;

    MapLayout() = default;
    MapLayout(PathwayType type, std::int32_t xAxisHeight, int series,
              std::vector<ElementExtent> extents)
        : m_type(type), m_xAxisHeight(xAxisHeight), m_series(series), m_extents(std::move(extents))
    {
    }

    PathwayType pathwayType() const { return m_type; }
    std::int32_t xAxisHeight() const { return m_xAxisHeight; }
    /// The tipping-time column shown in a time-based project.
    int series() const { return m_series; }
    /// Number of elements laid out.
    int count() const { return static_cast<int>(m_extents.size()); }

    /// The extent of the element at list position `index`; a position the layout does not hold
    /// (a list changed since it was laid out) has an empty extent at x 0.
    const ElementExtent& extent(int index) const
    {
        static const ElementExtent none;
        return index >= 0 && index < count() ? m_extents[static_cast<std::size_t>(index)] : none;
    }
    std::int32_t xCoordStart(int index) const { return extent(index).xCoordStart; }
    std::int32_t xCoordEnd(int index) const { return extent(index).xCoordEnd; }
    std::int32_t overshoot(int index) const { return extent(index).overshoot; }

    bool operator==(const MapLayout&) const = default;

private:
    PathwayType m_type = PathwayType::ConditionBased;
    std::int32_t m_xAxisHeight = PlainAxisHeight;
    int m_series = 0;
    std::vector<ElementExtent> m_extents;
};

} // namespace vantrel
