// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapinteraction.h"

#include "map/maplayout.h"
#include "map/pathwaygraphics.h"
#include "model/elementslist.h"

#include <algorithm>
#include <cmath>

namespace vantrel::mapinteraction {

namespace {

// Rectangles include their left and top edges and exclude the right and bottom ones.
bool inRow(const Element& e, std::int64_t left, std::int64_t right, int x, int y)
{
    const std::int64_t top = std::int64_t{e.yCoord()} - HitHalfHeight;
    const std::int64_t bottom = std::int64_t{e.yCoord()} + HitHalfHeight;
    return left <= x && x < right && top <= y && y < bottom;
}

} // namespace

std::vector<int> captionHits(const PathwayGraphics& graphics, const ElementsList& list,
                             const MapLayout& layout, int x, int y)
{
    std::vector<int> hits;
    if (!graphics.ptInCaptionsArea(layout, x, y))
        return hits;
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        if (e.isPrimaryElement() && inRow(e, 0, graphics.titlesAreaWidth(), x, y))
            hits.push_back(i);
    }
    return hits;
}

std::vector<int> lineHits(const PathwayGraphics& graphics, const ElementsList& list,
                          const MapLayout& layout, int x, int y)
{
    std::vector<int> hits;
    if (!graphics.ptInGraphArea(layout, x, y))
        return hits;
    for (int i = 0; i < list.count(); ++i) {
        const ElementExtent& extent = layout.extent(i);
        if (inRow(list.elements(i), extent.xCoordStart, extent.xCoordEnd, x, y))
            hits.push_back(i);
    }
    return hits;
}

std::vector<int> clickCandidates(const PathwayGraphics& graphics, const ElementsList& list,
                                 const MapLayout& layout, int x, int y)
{
    std::vector<int> hits = captionHits(graphics, list, layout, x, y);
    if (hits.empty())
        hits = lineHits(graphics, list, layout, x, y);
    return hits;
}

Point rowHandlePosition(const ElementsList& list, const MapLayout& layout, int index,
                        int handleWidth, int handleHeight)
{
    // The ring sits 13 pixels right of the handle's centre, around the station.
    return {layout.xCoordStart(index) - handleWidth / 2 - 13,
            list.elements(index).yCoord() - handleHeight / 2};
}

Point tippingHandlePosition(const ElementsList& list, const MapLayout& layout, int index,
                            int handleWidth, int handleHeight)
{
    // The ring sits 11 pixels above the handle's centre, around the end of the line.
    return {layout.xCoordEnd(index) - handleWidth / 2,
            list.elements(index).yCoord() - handleHeight / 2 + 11};
}

namespace {

/// The mouse y as a row drag counts it.
std::int64_t heldInside(int mouseY, int pictureHeight)
{
    // Lower bound last, so that a picture lower than twice the distance still gives a row.
    std::int64_t y = std::min<std::int64_t>(mouseY, std::int64_t{pictureHeight} - DragEdgeDistance);
    return std::max<std::int64_t>(y, DragEdgeDistance);
}

} // namespace

RowDrag beginRowDrag(const Element& element, int mouseY, int pictureHeight)
{
    return {static_cast<int>(heldInside(mouseY, pictureHeight)), element.tweakY(),
            element.yCoord()};
}

std::vector<FieldEdit> dragRow(const RowDrag& drag, int mouseY, int pictureHeight)
{
    const std::int64_t delta = heldInside(mouseY, pictureHeight) - drag.startY;
    return {FieldEdit{{ElementField::TweakY, -1}, clampCoordinate(drag.oldTweakY + delta)},
            FieldEdit{{ElementField::YCoord, -1}, clampCoordinate(drag.oldYCoord + delta)}};
}

TippingDrag beginTippingDrag(const Element& element, int mouseX, int series)
{
    return {mouseX, series, element.tippingPointValue(), element.tippingTimeValue(series)};
}

std::optional<FieldEdit> dragTippingPoint(const Element& element, const PathwayGraphics& graphics,
                                          const TippingDrag& drag, int mouseX)
{
    const bool conditionBased = element.elementsList().pathwayType() == PathwayType::ConditionBased;
    if (!conditionBased && (drag.series < 0 || drag.series >= element.tippingTimeValuesLength()))
        return std::nullopt;
    double value = conditionBased ? drag.oldValue : drag.oldYear;
    if (mouseX != drag.startX) {
        // The value of the pixels moved, measured from the left edge of the graph band; the
        // mapping is linear, so any reference pixel gives the same step.
        const std::int32_t edge =
            clampCoordinate(std::int64_t{graphics.leftMargin()} + graphics.titlesAreaWidth());
        const double step = graphics.tippingValueOfXCoordinate(
                                clampCoordinate(std::int64_t{edge} + mouseX - drag.startX)) -
                            graphics.tippingValueOfXCoordinate(edge);
        if (!std::isfinite(step))
            return std::nullopt;
        value += step;
    }
    if (conditionBased)
        return FieldEdit{{ElementField::TippingPointValue, -1}, value};
    return FieldEdit{{ElementField::TippingTimeValue, drag.series}, roundHalfEven(value)};
}

} // namespace vantrel::mapinteraction
