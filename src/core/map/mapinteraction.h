// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementedits.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {

class Element;
class ElementsList;
class MapLayout;
class PathwayGraphics;

/// What the interactive map does with the pointer, stated on the model so the map view only
/// forwards events: which elements a click hits, where the two drag handles sit, and how
/// dragging them moves an element. All coordinates are picture pixels. Hits and handles are
/// those of a layout of the list (PathwayGraphics::layoutMap) for the series shown: the one the
/// picture was painted from.
namespace mapinteraction {

/// Half the height of the band around a row in which a click hits the row.
constexpr int HitHalfHeight = 9;
/// The row being dragged stays this far from the picture's top and bottom edges.
constexpr int DragEdgeDistance = 15;

/// List positions of the actions whose caption row holds the point, in list order; none unless
/// the point lies in the titles band.
std::vector<int> captionHits(const PathwayGraphics& graphics, const ElementsList& list,
                             const MapLayout& layout, int x, int y);
/// List positions of the elements (of every kind) whose line holds the point, in list order;
/// none unless the point lies in the graph band. A line ending left of its start is never hit.
std::vector<int> lineHits(const PathwayGraphics& graphics, const ElementsList& list,
                          const MapLayout& layout, int x, int y);
/// The candidates of a click: the caption hits, or when there are none the line hits. The
/// element picked is the last candidate.
std::vector<int> clickCandidates(const PathwayGraphics& graphics, const ElementsList& list,
                                 const MapLayout& layout, int x, int y);

struct Point {
    int x = 0;
    int y = 0;
};

/// Top-left corner of the row handle (an arrow at its left, a ring around the station of the
/// element at list position `index` at its right) of the given size.
Point rowHandlePosition(const ElementsList& list, const MapLayout& layout, int index,
                        int handleWidth, int handleHeight);
/// Top-left corner of the tipping-point handle (a ring around the end of the line at its top,
/// an arrow below).
Point tippingHandlePosition(const ElementsList& list, const MapLayout& layout, int index,
                            int handleWidth, int handleHeight);

/// The state of a row drag, taken when the button goes down on the row handle.
struct RowDrag {
    int startY = 0;
    std::int32_t oldTweakY = 0;
    std::int32_t oldYCoord = 0;
};

/// The mouse position counts as held DragEdgeDistance pixels inside the picture, the same at the
/// press as during the drag, so a click without a move changes nothing.
RowDrag beginRowDrag(const Element& element, int mouseY, int pictureHeight);
/// The row and tweak a row drag gives the element: both move by the distance the mouse went
/// since the drag began (the tweak so that the next automatic layout keeps the move), the mouse
/// being held at least DragEdgeDistance pixels inside a picture `pictureHeight` pixels high.
std::vector<FieldEdit> dragRow(const RowDrag& drag, int mouseY, int pictureHeight);

/// The state of a drag of the tipping point, taken when the button goes down on its handle.
struct TippingDrag {
    int startX = 0;
    int series = 0;
    double oldValue = 0.0;
    std::int32_t oldYear = 0;
};

TippingDrag beginTippingDrag(const Element& element, int mouseX, int series);
/// The tipping point a drag gives the element: moved by the value of the pixels the mouse went
/// since the press, the unrounded condition value in a condition-based project, the whole year
/// (halves to even) of tipping-time column `series` in a time-based one. Without a move the
/// value stays exactly as it was. None for a series the element does not have.
std::optional<FieldEdit> dragTippingPoint(const Element& element, const PathwayGraphics& graphics,
                                          const TippingDrag& drag, int mouseX);

} // namespace mapinteraction
} // namespace vantrel
