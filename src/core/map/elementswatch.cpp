// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/elementswatch.h"

#include "map/elementcolors.h"
#include "map/pathwaygraphics.h"
#include "map/surface.h"
#include "model/elementslist.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel {

namespace {

// NaN maps to 0, and any other value, infinities included, is clamped to ±MaxCoordinate before
// rounding halves to even, so every result fits in 32 bits.
std::int32_t roundPixel(double value)
{
    if (std::isnan(value))
        return 0;
    const auto limit = static_cast<double>(PathwayGraphics::MaxCoordinate);
    return roundHalfEven(std::clamp(value, -limit, limit));
}

} // namespace

void drawElementSwatch(const Element& element, int timeColumn, Surface& canvas, int left, int top,
                       int right, int bottom, double leftValue, double rightValue)
{
    // An action is a single colour and has no chain to follow.
    if (element.isPrimaryElement()) {
        canvas.setBrushColor(element.myColor());
        canvas.fillRect(left, top, right, bottom);
        return;
    }
    // Equal axis values would make xOf divide by zero, so a cross through both diagonals is drawn
    // instead.
    if (rightValue == leftValue) {
        canvas.setPenColor(colors::Red);
        canvas.moveTo(left, top);
        canvas.lineTo(right, bottom);
        canvas.moveTo(left, bottom);
        canvas.lineTo(right, top);
        return;
    }
    // xOf maps leftValue to `left` and rightValue to `right` linearly. With values 0 to 10 and a
    // box from 0 to 64, a value of 5 lands at x 32; the sum is formed in 64 bits before clamping.
    const double width = static_cast<double>(right) - left;
    const double height = static_cast<double>(bottom) - top;
    const auto xOf = [&](double v) {
        return clampCoordinate(
            std::int64_t{roundPixel((v - leftValue) / (rightValue - leftValue) * width)} + left);
    };
    // This splits the height into n near-equal bands: with a height of 20 and n of 3, the edges
    // are 0, 7, 13 and 20.
    const auto bandEdge = [&](std::size_t i, std::size_t n) {
        return clampCoordinate(
            std::int64_t{roundPixel(static_cast<double>(i) * height / static_cast<double>(n))} +
            top);
    };

    // A piece of an element that tips before it starts runs backwards, and values beyond the
    // swatch's range lie outside it: every piece is kept inside the box.
    const auto fillPiece = [&](int x1, int y1, int x2, int y2) {
        // The box edges are ordered too, so a box given right-to-left still clips correctly, and a
        // piece that clips to zero width is not drawn.
        const int from = std::clamp(std::min(x1, x2), std::min(left, right), std::max(left, right));
        const int to = std::clamp(std::max(x1, x2), std::min(left, right), std::max(left, right));
        if (to > from)
            canvas.fillRect(from, y1, to, y2);
    };

    const ElementsList& list = element.elementsList();
    std::vector<Color> colorsOfPiece;
    // A chain cannot hold more elements than the list; a longer walk follows a loop of links.
    const Element* e = &element;
    // The walk stops after at most count + 1 elements. An element whose line has no colours, n
    // being 0, draws nothing.
    for (int steps = 0; e && steps <= list.count(); ++steps) {
        const int x1 = xOf(e->startTippingValue(timeColumn));
        const int x2 = xOf(e->tippingValue(timeColumn));
        lineColors(*e, Element::MaxColorCount, colorsOfPiece);
        const std::size_t n = colorsOfPiece.size();
        for (std::size_t i = 0; i < n; ++i) {
            canvas.setBrushColor(colorsOfPiece[i]);
            fillPiece(x1, bandEdge(i, n), x2, bandEdge(i + 1, n));
        }
        e = e->predecessorElement();
    }
    // The current element's piece is painted last, so it lies over the chain's pieces.
    if (list.currentElementId() > 0) {
        if (const Element* current = list.currentElement()) {
            canvas.setBrushColor(current->myColor());
            fillPiece(xOf(current->startTippingValue(timeColumn)), top,
                      xOf(current->tippingValue(timeColumn)), bottom);
        }
    }
}

double swatchLeftValue(const ElementsList& list)
{
    // Years of a time-based project lie far from 0; from 0 the pathway would be a sliver.
    return list.pathwayType() == PathwayType::TimeBased ? list.beginYear() : 0.0;
}

void drawElementSwatchInBox(const Element& element, Surface& canvas, int left, int top, int right,
                            int bottom)
{
    // The right edge is the element's own column-0 tipping value, so its piece ends at the box's
    // right edge.
    drawElementSwatch(element, 0, canvas, left, top, right, bottom,
                      swatchLeftValue(element.elementsList()), element.tippingValue(0));
}

namespace {

/// Writes down what is drawn instead of drawing it.
class DescribingSurface : public Surface {
public:
    std::string text;
    void setPenColor(Color color) override { add('p', static_cast<std::int64_t>(color)); }
    void setPenWidth(int width) override { add('w', width); }
    void setBrushColor(Color color) override { add('b', static_cast<std::int64_t>(color)); }
    void setFontSize(int points) override { add('s', points); }
    void setFontColor(Color color) override { add('f', static_cast<std::int64_t>(color)); }
    void moveTo(int x, int y) override { add('m', x, y); }
    void lineTo(int x, int y) override { add('l', x, y); }
    void fillRect(int left, int top, int right, int bottom) override
    {
        add('r', left, top);
        add(',', right, bottom);
    }
    void ellipse(int left, int top, int right, int bottom) override
    {
        add('e', left, top);
        add(',', right, bottom);
    }
    void textOut(int x, int y, const std::string& utf8) override
    {
        add('t', x, y);
        text += utf8;
    }
    // A fixed 6 pixels per byte and 12 pixels high keep any layout of text independent of fonts:
    // "abc" measures 18 by 12.
    TextExtent textExtent(const std::string& utf8) override
    {
        return {static_cast<int>(utf8.size()) * 6, 12};
    }

private:
    // Each record is a letter followed by two numbers separated by a space; the next record's
    // letter ends it, so "m1 2l3 4" reads back unambiguously.
    void add(char what, std::int64_t a, std::int64_t b = 0)
    {
        text += what;
        text += std::to_string(a);
        text += ' ';
        text += std::to_string(b);
    }
};

} // namespace

std::string swatchSignature(const Element& element)
{
    DescribingSurface surface;
    // A fixed 64 by 20 box makes signatures of different elements and calls comparable.
    drawElementSwatchInBox(element, surface, 0, 0, 64, 20);
    return std::move(surface.text);
}

} // namespace vantrel
