// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of the pathway map onto a Surface: the members of PathwayGraphics that draw.
#include "map/colortorgb.h"
#include "map/elementcolors.h"
#include "map/pathwaygraphics.h"
#include "map/surface.h"
#include "model/elementslist.h"
#include "scenarios/scenariotable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace vantrel {

namespace {

// The colour of the Grayed underlay pass. Lines, transfers, the start line, end bars and station
// rings all take it in that pass.
constexpr Color Silver = rgb(192, 192, 192);
// Pen width for lines, transfers, stripes, the start line and station rings. End bars inherit it
// from the segment or stripes just drawn.
constexpr int LineWidth = 5;
// Length of each stripe of a combination's line. A 35-pixel line gets four stripes, and the last
// one is 5 pixels long.
constexpr int StripeLength = 10;
/// Stripes this close outside the picture still show their round ends inside it.
constexpr int StripeMargin = 10;
/// Half the height of an end bar.
constexpr int EndBarHalfHeight = 5;
/// Half the side of the square a station circle is drawn in.
constexpr int StationRadius = 7;

// The drawing code does its offset arithmetic in 64 bits, as in yCoord - EndBarHalfHeight, so sums
// cannot overflow before they are narrowed back to a canvas coordinate here.
std::int32_t clamp64(std::int64_t v)
{
    return clampCoordinate(v);
}

// Swaps every '.' for the chosen separator: "1.5" with ',' becomes "1,5". The text is returned
// unchanged when the separator is already '.'.
std::string withSeparator(std::string text, char separator)
{
    if (separator != '.')
        std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

// NaN and infinities cannot go through the digit arithmetic of fixedText. The sign of an infinity
// decides between "INF" and "-INF".
std::string nonFiniteText(double v)
{
    if (std::isnan(v))
        return "NAN";
    return v > 0 ? "INF" : "-INF";
}

/// `v` rounded to at most `precision` significant digits and to at most `decimals` digits after
/// the point, in fixed notation with exactly `decimals` decimals; in the general notation
/// ("1.235E5") when the rounded integer part has more than `precision` digits. Halves round away
/// from zero, as written figures are rounded by hand.
std::string fixedText(double v, int precision, int decimals, char separator)
{
    // Non-finite values have no digits to round, so they get their fixed words instead.
    if (!std::isfinite(v))
        return nonFiniteText(v);
    // Enough exact digits of the binary value that the one rounding below decides ties right.
    constexpr int ExactDigits = 40;
    std::array<char, 96> buf{};
    // Scientific notation with 39 digits after the point gives the 40 significant digits, e.g.
    // "1.2345...e+02" for 123.45.
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v),
                                   std::chars_format::scientific, ExactDigits - 1);
    const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    // The digits before the 'e' are collected without the decimal point, so digits holds d1d2d3...
    // of the mantissa.
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c >= '0' && c <= '9')
            digits += c;
    int exponent = 0;
    const char* expBegin = sci.data() + ePos + 1;
    // std::from_chars does not accept a leading '+' for integers, so it is skipped before the
    // exponent is parsed.
    if (*expBegin == '+')
        ++expBegin;
    std::from_chars(expBegin, sci.data() + sci.size(), exponent);
    // The value is 0.d1d2d3... x 10^pointPos.
    int pointPos = v == 0.0 ? 1 : exponent + 1;
    if (v == 0.0)
        digits.assign(1, '0');

    // The number of leading digits kept is the smaller of the significant-digit limit and the
    // digits up to `decimals` places after the point. For 123.456 with precision 4 and decimals 3,
    // keep is min(4, 6) = 4. The fifth digit, '5', rounds "1234" up to "1235", which prints as
    // "123.500".
    const int keep = std::min(precision, pointPos + decimals);
    bool zero = false;
    // A negative keep means even the first digit lies below the last shown decimal. For example,
    // 0.00004 with 3 decimals has pointPos -4 and keep -1, so it shows as zero.
    if (keep < 0) {
        zero = true;
    } else {
        const auto k = static_cast<std::size_t>(keep);
        bool roundUp = false;
        if (k < digits.size()) {
            roundUp = digits[k] >= '5';
            digits.resize(k);
        }
        // Carries leftwards through nines: "1299" rounded up becomes "1300".
        for (std::size_t i = digits.size(); roundUp && i-- > 0;) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                roundUp = false;
            }
        }
        // The carry ran off the front, or no digit was kept, so a leading 1 is added and the point
        // shifts. For 0.0006 with 3 decimals, keep is 0 and '6' rounds up to "1" with pointPos -2,
        // which prints as "0.001".
        if (roundUp) {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
        // A value that rounds to all zeros loses its sign below, so -0.0001 shows as "0.000" and
        // not "-0.000".
        zero = digits.find_first_not_of('0') == std::string::npos;
    }
    const bool negative = v < 0 && !zero;

    std::string out = negative ? "-" : "";
    // The integer part has more digits than the precision allows. 123456 with precision 4 keeps
    // "1235" with pointPos 6, trailing zeros are stripped, and the result is "1.235E5".
    if (!zero && pointPos > precision) {
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        out += digits[0];
        if (digits.size() > 1) {
            out += separator;
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(pointPos - 1);
        return out;
    }
    // Positions before the first digit or past the kept digits read as '0'. This pads the integer
    // part and the decimals to their full width.
    const auto digitAt = [&](int i) -> char {
        if (zero || i < 0 || i >= static_cast<int>(digits.size()))
            return '0';
        return digits[static_cast<std::size_t>(i)];
    };
    // A value below 1 still shows a single "0" before the separator.
    if (zero || pointPos <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < pointPos; ++i)
            out += digitAt(i);
    }
    if (decimals > 0) {
        out += separator;
        for (int j = 0; j < decimals; ++j)
            out += digitAt(pointPos + j);
    }
    return out;
}

} // namespace

/// What one drawing needs besides the settings, and where it is.
struct PathwayGraphics::DrawContext {
    Surface& canvas;
    const ElementsList& list;
    // Start and end positions of each element's line, indexed like `list`.
    const MapLayout& layout;
    // The tipping-value column used by the start line.
    int series;
    // Index of the highlighted element, or -1 when none is in range.
    int highlight;
    // The current situation, or null when the list has none.
    const Element* current;
    // The pass being drawn. drawMapLayer sets it before each call of drawPhase.
    VoraZodaDrawingPhase phase;
    /// Stripes are painted only where they can show: within this window of the picture.
    std::int32_t windowRight;
    std::int32_t windowBottom;
    // Scratch buffer of line colours, refilled by every drawStripes call.
    std::vector<Color> colors;
    // Decides, through includes(), which rows this drawing paints.
    MapLayer layer;
};

std::int32_t PathwayGraphics::paintedFontSize() const
{
    // Out-of-range settings are painted at the nearest allowed size; the stored setting itself is
    // left as it is.
    return std::clamp(m_settings.fontSize, MinFontSize, MaxFontSize);
}

Color PathwayGraphics::lightenedColor(Color color) const
{
    // Moves each channel towards 255 by m_dimmedPercentage percent, clamped to 0..100, with halves
    // rounded to even. A channel of 100 at 50% gains 77.5, which rounds to 78, giving 178.
    const Color c = colorToRgb(color);
    const int percent = std::clamp(m_dimmedPercentage, 0, 100);
    const auto lighten = [percent](int ch) {
        return ch + roundHalfEven(static_cast<double>((255 - ch) * percent) / 100.0);
    };
    return rgb(lighten(redOf(c)), lighten(greenOf(c)), lighten(blueOf(c)));
}

Color PathwayGraphics::dimmedLineColor(Color color) const
{
    // Option 0 paints every dimmed line in the single m_dimmedColor. Any other option keeps each
    // line's own hue, lightened.
    return m_dimmedOption == 0 ? m_dimmedColor : lightenedColor(color);
}

std::string PathwayGraphics::axisValueText(double value, PathwayType type) const
{
    // Later rules override earlier ones; -1 stands for the general form.
    const double range =
        std::fabs(m_settings.maxTippingPointValue - m_settings.minTippingPointValue);
    // A range of 50 gives 1 decimal and a range of 0.5 gives 3. The default 0..20000 range keeps
    // -1 and uses the file's float text. Time-based maps always get 0 decimals, and an explicit
    // setting, capped at MaxDecimalPlaces, overrides everything.
    int decimals = -1;
    if (range < 1000)
        decimals = 0;
    if (range < 100)
        decimals = 1;
    if (range < 1)
        decimals = 3;
    if (type == PathwayType::TimeBased)
        decimals = 0;
    if (m_settings.xAxisDecimalPlaces >= 0)
        decimals = std::min(m_settings.xAxisDecimalPlaces, MaxDecimalPlaces);
    if (decimals < 0)
        return withSeparator(floatToFileText(value), m_decimalSeparator);
    // Four significant digits at most: with 0 decimals, 12345 prints as "1.235E4".
    return fixedText(value, 4, decimals, m_decimalSeparator);
}

void PathwayGraphics::drawPathwayOnCanvas(Surface& canvas, const ElementsList& list,
                                          const ScenarioTable& scenarios, int seriesIndex,
                                          int highlightIndex) const
{
    // Lays the map out for the chosen series first, then draws with that layout.
    drawPathwayOnCanvas(canvas, list, scenarios, layoutMap(list, scenarios, seriesIndex),
                        highlightIndex);
}

void PathwayGraphics::drawPathwayOnCanvas(Surface& canvas, const ElementsList& list,
                                          const ScenarioTable& scenarios, const MapLayout& layout,
                                          int highlightIndex) const
{
    drawMapLayer(canvas, list, scenarios, layout, highlightIndex, MapLayer{});
}

std::vector<char> PathwayGraphics::movedByDrag(const ElementsList& list, int index)
{
    // One flag per row, 1 where the row moves. An index outside the list leaves every flag 0.
    std::vector<char> moving(static_cast<std::size_t>(list.count()), 0);
    if (index < 0 || index >= list.count())
        return moving;
    moving[static_cast<std::size_t>(index)] = 1;
    // The start line reaches the rows of the actions that start from the current situation.
    if (const Element* current = list.currentElement())
        moving[static_cast<std::size_t>(list.indexOf(current))] = 1;
    // Matching is by ID, so every element naming the dragged one as predecessor or combination
    // second moves with it.
    const std::int32_t id = list.elements(index).id();
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        if (e.predecessorId() == id || e.combinationSecondId() == id)
            moving[static_cast<std::size_t>(i)] = 1;
    }
    return moving;
}

void PathwayGraphics::drawMapLayer(Surface& canvas, const ElementsList& list,
                                   const ScenarioTable& scenarios, const MapLayout& layout,
                                   int highlightIndex, const MapLayer& layer) const
{
    // An out-of-range highlight becomes -1, so drawPhase then makes no chain pass.
    const int highlight =
        highlightIndex >= 0 && highlightIndex < list.count() ? highlightIndex : -1;
    // The window is the drawing size capped at MaxPaintedExtent, plus StripeMargin so that stripe
    // ends just outside still show. The sum is done in 64 bits before clamping.
    DrawContext dc{canvas,
                   list,
                   layout,
                   layout.series(),
                   highlight,
                   list.currentElement(),
                   VoraZodaDrawingPhase::Grayed,
                   clamp64(std::int64_t{std::min(m_settings.drawingAreaWidth, MaxPaintedExtent)} +
                           StripeMargin),
                   clamp64(std::int64_t{std::min(m_settings.drawingAreaHeight, MaxPaintedExtent)} +
                           StripeMargin),
                   {},
                   layer};

    // The credit line and the axis never move with a drag.
    const bool still = !layer.movingPart;
    if (still) {
        canvas.setFontSize(8);
        // The credit line sits 16 pixels above the bottom of the drawing area, in 8-point text.
        canvas.textOut(clamp64(m_settings.leftMargin),
                       clamp64(std::int64_t{m_settings.drawingAreaHeight} - 16), CreditText);
    }
    // The painted font must be set before drawCaptions, which measures its text height with it.
    canvas.setFontSize(paintedFontSize());
    drawCaptions(canvas, list, layer);
    if (still)
        drawXAxis(canvas, scenarios, layout);
    // Order matters. The grey underlay goes first, then dimmed lines, then coloured ones, so each
    // pass paints over the one before.
    for (const auto phase : {VoraZodaDrawingPhase::Grayed, VoraZodaDrawingPhase::Dimmed,
                             VoraZodaDrawingPhase::Colored}) {
        dc.phase = phase;
        drawPhase(dc);
    }
}

void PathwayGraphics::drawCaptions(Surface& canvas, const ElementsList& list,
                                   const MapLayer& layer) const
{
    // Captions are centred on their rows.
    const int h = canvas.textExtent("bp").height;
    const int fontSize = paintedFontSize();
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        if (!e.isPrimaryElement() || !layer.includes(i))
            continue;
        const SurfaceGroup group(canvas, DrawingPart::Caption, i, e.caption());
        canvas.setFontSize(fontSize);
        canvas.setFontColor(e.myColor());
        canvas.textOut(clamp64(m_settings.leftMargin), clamp64(std::int64_t{e.yCoord()} - h / 2),
                       e.caption());
    }
}

void PathwayGraphics::drawXAxis(Surface& canvas, const ScenarioTable& scenarios,
                                const MapLayout& layout) const
{
    canvas.setPenColor(colors::Black);
    canvas.setPenWidth(1);
    canvas.setFontSize(paintedFontSize());
    canvas.setFontColor(colors::Black);

    if (m_settings.showXAxis) {
        // The axis line runs 20 pixels below the axis top. Tick marks hang 10 pixels below it, and
        // their labels start 12 below it, centred on the tick.
        const std::int32_t y0 = clamp64(axisTop(layout) + 20);
        canvas.textOut(clamp64(m_settings.leftMargin), y0, m_settings.xAxisTitle);
        const auto tick = [&](std::int32_t x, double value) {
            canvas.moveTo(x, y0);
            canvas.lineTo(x, clamp64(std::int64_t{y0} + 10));
            const std::string label = axisValueText(value, layout.pathwayType());
            const int w = canvas.textExtent(label).width;
            canvas.textOut(clamp64(std::int64_t{x} - w / 2), clamp64(std::int64_t{y0} + 12), label);
        };
        const std::int32_t x0 = xCoordinateOfTippingValue(m_settings.minTippingPointValue);
        const std::int32_t x1 = xCoordinateOfTippingValue(m_settings.maxTippingPointValue);
        tick(x0, m_settings.minTippingPointValue);
        canvas.moveTo(x0, y0);
        canvas.lineTo(x1, y0);
        tick(x1, m_settings.maxTippingPointValue);
        // Both end ticks are always drawn. With 5 ticks over 0..100 the step is 25, adding inner
        // ticks at 25, 50 and 75. Counts of 2 or fewer add nothing.
        const std::int32_t ticks = std::min(m_settings.ticksXAxis, MaxTicks);
        if (ticks > 2) {
            const double step =
                (m_settings.maxTippingPointValue - m_settings.minTippingPointValue) / (ticks - 1);
            for (int i = 1; i <= ticks - 2; ++i) {
                const double value = m_settings.minTippingPointValue + i * step;
                tick(xCoordinateOfTippingValue(value), value);
            }
        }
    }

    // One row per scenario: a polyline through the decade years, each with a tick and, where it
    // does not touch the one before, its year.
    const std::int64_t firstDecade =
        static_cast<std::int64_t>(std::ceil(scenarios.beginYear() / 10.0)) * 10;
    for (int s = 0; s < scenarios.scenarioCount(); ++s) {
        // Scenario rows start 120 pixels below the axis top and lie 60 apart, matching the 60 per
        // scenario in xAxisHeightFor.
        const std::int32_t rowY = clamp64(axisTop(layout) + 120 + std::int64_t{60} * s);
        const std::int32_t tickBottom = clamp64(std::int64_t{rowY} + 10);
        const SurfaceGroup group(canvas, DrawingPart::ScenarioRow, s, scenarios.scenarioName(s));
        canvas.textOut(clamp64(m_settings.leftMargin), rowY, scenarios.scenarioName(s));
        // Each row's polyline starts at the left edge of the graph area.
        canvas.moveTo(clamp64(std::int64_t{m_settings.leftMargin} + m_settings.titlesAreaWidth),
                      rowY);
        // Starting at -100 lets the first label show unless its left edge is at -100 or further
        // left.
        std::int64_t lastRight = -100;
        for (std::int64_t year = firstDecade; year <= scenarios.endYear(); year += 10) {
            const auto y = static_cast<std::int32_t>(year);
            // A year without a value is skipped, so the polyline runs straight on to the next year
            // that has one.
            if (!scenarios.scenarioValueAvailable(y, s))
                continue;
            const std::int32_t x = xCoordinateOfTippingValue(scenarios.scenarioValue(y, s));
            canvas.lineTo(x, rowY);
            canvas.lineTo(x, tickBottom);
            const std::string label = std::to_string(year);
            const int w = canvas.textExtent(label).width;
            const std::int64_t lx = std::int64_t{x} - w / 2;
            // A label is drawn only if it starts right of where the last drawn label ended. With
            // 30-pixel labels at x = 100 and 120, the second starts at 105, before 115, and is
            // left out.
            if (lx > lastRight) {
                canvas.textOut(clamp64(lx), tickBottom, label);
                lastRight = lx + w;
            }
            // Returning to the row after the tick makes the next lineTo continue along the row.
            canvas.moveTo(x, rowY);
        }
    }
}

void PathwayGraphics::drawPhase(DrawContext& dc) const
{
    // With a highlight, the Dimmed and Colored passes draw only the highlighted chain, while the
    // Grayed pass still underlays every element.
    const bool chainPass = dc.phase != VoraZodaDrawingPhase::Grayed && dc.highlight >= 0;
    const DrawingPart part = dc.phase == VoraZodaDrawingPhase::Grayed ? DrawingPart::ElementUnderlay
                                                                      : DrawingPart::Element;
    if (!chainPass) {
        // With no current situation the index is -1, so whether the start line is drawn then rests
        // on layer.includes(-1).
        if (const int current = dc.current ? dc.list.indexOf(dc.current) : -1;
            dc.layer.includes(current)) {
            const SurfaceGroup group(dc.canvas,
                                     dc.phase == VoraZodaDrawingPhase::Grayed
                                         ? DrawingPart::ElementUnderlay
                                         : DrawingPart::StartLine,
                                     current, dc.current ? dc.current->caption() : std::string());
            drawStartLine(dc);
        }
        for (int i = 0; i < dc.list.count(); ++i) {
            if (!dc.layer.includes(i))
                continue;
            const Element& e = dc.list.elements(i);
            const SurfaceGroup group(dc.canvas, part, i, e.caption());
            drawElement(dc, e, i);
            // No transfer is drawn from the current situation, because the start line already
            // joins its successors.
            if (const Element* p = e.predecessorElement(); p && p != dc.current)
                drawTransfer(dc, e, i, *p);
        }
        // Stations come in a second loop so their rings lie over every line and transfer of this
        // pass. The current situation gets no station.
        for (int i = 0; i < dc.list.count(); ++i) {
            const Element& e = dc.list.elements(i);
            if (&e != dc.current && dc.layer.includes(i)) {
                const SurfaceGroup group(dc.canvas, part, i, e.caption());
                drawStation(dc, e, i);
            }
        }
        return;
    }
    // The highlighted element and its predecessors; a chain longer than the list loops. A
    // predecessor is the first element with its ID, which is also where findIndex points.
    int index = dc.highlight;
    // The step limit ends the walk after count steps even when predecessors form a loop.
    for (int steps = 0; index >= 0 && steps < dc.list.count(); ++steps) {
        const Element& e = dc.list.elements(index);
        const Element* p = e.predecessorElement();
        if (dc.layer.includes(index)) {
            const SurfaceGroup group(dc.canvas, part, index, e.caption());
            drawElement(dc, e, index);
            if (p && p != dc.current)
                drawTransfer(dc, e, index, *p);
            if (&e != dc.current)
                drawStation(dc, e, index);
        }
        // A missing predecessor ends the chain. Otherwise the walk continues at the index
        // findIndex gives for the predecessor's ID.
        index = p ? dc.list.findIndex(e.predecessorId()) : -1;
    }
}

void PathwayGraphics::drawStartLine(DrawContext& dc) const
{
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    // With neither a current situation nor any action starting from nothing, there is no start
    // line.
    if (!startLineExtent(dc.list, top, bottom))
        return;
    // Without a current situation the line stands at tipping value 0, in gray, or in silver in the
    // Grayed pass.
    const double value = dc.current ? dc.current->tippingValue(dc.series) : 0.0;
    Color color = dc.current ? dc.current->myColor() : colors::Gray;
    if (dc.phase == VoraZodaDrawingPhase::Grayed)
        color = Silver;
    const std::int32_t x = xCoordinateOfTippingValue(value);
    dc.canvas.setPenColor(color);
    dc.canvas.setPenWidth(LineWidth);
    dc.canvas.moveTo(x, top);
    dc.canvas.lineTo(x, bottom);
}

void PathwayGraphics::drawElement(DrawContext& dc, const Element& e, int index) const
{
    // The Grayed pass draws every element. Of the other two passes, each element is drawn only in
    // the one its dimmed flag selects.
    if (dc.phase == VoraZodaDrawingPhase::Dimmed && !e.dimmed())
        return;
    if (dc.phase == VoraZodaDrawingPhase::Colored && e.dimmed())
        return;
    // The end bar takes the pass's colour: silver, black for coloured lines, or m_dimmedColor for
    // dimmed ones.
    Color endBarColor = Silver;
    switch (dc.phase) {
    case VoraZodaDrawingPhase::Grayed:
        drawSegment(dc, e, index, Silver);
        break;
    case VoraZodaDrawingPhase::Colored:
        if (e.isCombination())
            drawStripedSegment(dc, e, index, false);
        else
            drawSegment(dc, e, index, e.myColor());
        endBarColor = colors::Black;
        break;
    case VoraZodaDrawingPhase::Dimmed:
        if (e.isCombination())
            drawStripedSegment(dc, e, index, true);
        else
            drawSegment(dc, e, index, dimmedLineColor(e.myColor()));
        endBarColor = m_dimmedColor;
        break;
    }
    dc.canvas.setPenColor(endBarColor);
    // The end bar marks a line that runs on past its tipping point.
    const ElementExtent& extent = dc.layout.extent(index);
    // A positive overshoot means the line runs past its tipping point. The 10-pixel bar then sits
    // at xCoordEnd, the end of the overshoot.
    if (extent.overshoot > 0) {
        dc.canvas.moveTo(extent.xCoordEnd, clamp64(std::int64_t{e.yCoord()} - EndBarHalfHeight));
        dc.canvas.lineTo(extent.xCoordEnd, clamp64(std::int64_t{e.yCoord()} + EndBarHalfHeight));
    }
}

void PathwayGraphics::drawTransfer(DrawContext& dc, const Element& e, int index,
                                   const Element& p) const
{
    // Which pass draws a transfer follows e's dimmed flag, but its colour is that of the
    // predecessor p.
    if (dc.phase == VoraZodaDrawingPhase::Dimmed && !e.dimmed())
        return;
    if (dc.phase == VoraZodaDrawingPhase::Colored && e.dimmed())
        return;
    switch (dc.phase) {
    case VoraZodaDrawingPhase::Grayed:
        drawTransferSegment(dc, e, index, p, Silver);
        break;
    case VoraZodaDrawingPhase::Colored:
        if (p.isCombination())
            drawStripedTransfer(dc, e, index, p, false);
        else
            drawTransferSegment(dc, e, index, p, p.myColor());
        break;
    case VoraZodaDrawingPhase::Dimmed:
        if (p.isCombination())
            drawStripedTransfer(dc, e, index, p, true);
        else
            drawTransferSegment(dc, e, index, p, dimmedLineColor(p.myColor()));
        break;
    }
}

void PathwayGraphics::drawStation(DrawContext& dc, const Element& e, int index) const
{
    // The ring colour follows the pass. The white fill covers whatever lines run behind the
    // station.
    Color ring = Silver;
    if (dc.phase == VoraZodaDrawingPhase::Dimmed) {
        if (!e.dimmed())
            return;
        ring = m_dimmedColor;
    } else if (dc.phase == VoraZodaDrawingPhase::Colored) {
        if (e.dimmed())
            return;
        ring = colors::Black;
    }
    dc.canvas.setPenColor(ring);
    dc.canvas.setPenWidth(LineWidth);
    dc.canvas.setBrushColor(colors::White);
    // Stations sit where the line starts.
    const std::int64_t x = dc.layout.xCoordStart(index);
    const std::int64_t y = e.yCoord();
    dc.canvas.ellipse(clamp64(x - StationRadius), clamp64(y - StationRadius),
                      clamp64(x + StationRadius), clamp64(y + StationRadius));
}

void PathwayGraphics::drawSegment(DrawContext& dc, const Element& e, int index, Color color) const
{
    dc.canvas.setPenColor(color);
    dc.canvas.setPenWidth(LineWidth);
    dc.canvas.moveTo(dc.layout.xCoordStart(index), e.yCoord());
    dc.canvas.lineTo(dc.layout.xCoordEnd(index), e.yCoord());
}

void PathwayGraphics::drawTransferSegment(DrawContext& dc, const Element& e, int index,
                                          const Element& p, Color color) const
{
    dc.canvas.setPenColor(color);
    dc.canvas.setPenWidth(LineWidth);
    dc.canvas.moveTo(dc.layout.xCoordStart(index), e.yCoord());
    // The transfer is vertical, at e's start x, from e's row to p's row.
    dc.canvas.lineTo(dc.layout.xCoordStart(index), p.yCoord());
}

void PathwayGraphics::drawStripedSegment(DrawContext& dc, const Element& e, int index,
                                         bool dimmed) const
{
    drawStripes(dc, e, dimmed, false, e.yCoord(), dc.layout.xCoordStart(index),
                dc.layout.xCoordEnd(index));
}

void PathwayGraphics::drawStripedTransfer(DrawContext& dc, const Element& e, int index,
                                          const Element& p, bool dimmed) const
{
    // The predecessor's colours are striped along the vertical transfer.
    drawStripes(dc, p, dimmed, true, dc.layout.xCoordStart(index), e.yCoord(), p.yCoord());
}

void PathwayGraphics::drawStripes(DrawContext& dc, const Element& colorsOf, bool dimmed,
                                  bool vertical, std::int32_t fixed, std::int32_t from,
                                  std::int32_t to) const
{
    // Stripe k runs from 10k to 10(k + 1) pixels from `from` towards `to`, the last one cut off
    // at `to`. Only the stripes that reach into the picture are painted; their colours still
    // count from `from`.
    const std::int64_t length = std::llabs(std::int64_t{to} - from);
    // A zero-length line gets no stripes.
    if (length == 0)
        return;
    const std::int64_t dir = to >= from ? 1 : -1;
    const std::int64_t lo = -StripeMargin;
    const std::int64_t hi = vertical ? dc.windowBottom : dc.windowRight;
    // [tLo, tHi] is the part of the line, measured from `from`, that falls inside the window
    // [-StripeMargin, hi]. For a horizontal line from 50 to 2000 with windowRight 1010, tLo clamps
    // to 0 and tHi is 960. That gives stripes 0 to 96 of 195.
    std::int64_t tLo = dir > 0 ? lo - from : from - hi;
    std::int64_t tHi = dir > 0 ? hi - from : from - lo;
    tLo = std::max<std::int64_t>(tLo, 0);
    tHi = std::min(tHi, length);
    if (tLo > tHi)
        return;
    const std::int64_t stripeCount = (length + StripeLength - 1) / StripeLength;
    const std::int64_t kFirst = tLo / StripeLength;
    const std::int64_t kLast = std::min(stripeCount - 1, tHi / StripeLength);

    // Only as many colours are fetched as the last painted stripe needs, up to
    // Element::MaxColorCount. An empty result falls back to the element's own colour.
    lineColors(colorsOf,
               static_cast<int>(std::min<std::int64_t>(kLast + 1, Element::MaxColorCount)),
               dc.colors);
    if (dc.colors.empty())
        dc.colors.push_back(colorsOf.myColor());
    const auto n = static_cast<std::int64_t>(dc.colors.size());

    dc.canvas.setPenWidth(LineWidth);
    for (std::int64_t k = kFirst; k <= kLast; ++k) {
        // Taking the colour as k mod n keeps the sequence counted from `from` even when the first
        // stripes are skipped. The colours repeat when there are more stripes than colours.
        Color c = dc.colors[static_cast<std::size_t>(k % n)];
        if (dimmed)
            c = dimmedLineColor(c);
        dc.canvas.setPenColor(c);
        const std::int32_t a = clamp64(from + dir * k * StripeLength);
        // The last stripe is cut off at `to`.
        const std::int32_t b = clamp64(from + dir * std::min(length, (k + 1) * StripeLength));
        if (vertical) {
            dc.canvas.moveTo(fixed, a);
            dc.canvas.lineTo(fixed, b);
        } else {
            dc.canvas.moveTo(a, fixed);
            dc.canvas.lineTo(b, fixed);
        }
    }
}

} // namespace vantrel
