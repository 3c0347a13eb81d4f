// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace vantrel {

class Element;
class ElementsList;
class Surface;

/// Paints an element's pathway as a bar of its colours into the rectangle [left, right) x
/// [top, bottom), `leftValue` and `rightValue` being the axis values at its left and right
/// edges: an action fills the whole rectangle with its colour; otherwise each element of the
/// chain (the element, then its predecessors) fills the piece from where it starts to where it
/// tips, split into horizontal bands for the colours of a combination, and the current
/// situation's piece goes on top. Equal left and right values give a red cross. `timeColumn`
/// is the tipping-time column of a time-based project. Pen and brush are left as set.
void drawElementSwatch(const Element& element, int timeColumn, Surface& canvas, int left, int top,
                       int right, int bottom, double leftValue, double rightValue);

/// The axis value at a swatch's left edge: 0 in a condition-based project, the timeframe's begin
/// year in a time-based one.
double swatchLeftValue(const ElementsList& list);

/// The swatch as lists and grid cells show it: tipping-time column 0, from swatchLeftValue to
/// the element's own tipping value.
void drawElementSwatchInBox(const Element& element, Surface& canvas, int left, int top, int right,
                            int bottom);

/// What an element's swatch in a box shows, as text: equal for equal pictures, so that views
/// can tell whether a swatch they painted is still the element's.
std::string swatchSignature(const Element& element);

} // namespace vantrel
