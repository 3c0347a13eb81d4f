// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/pathwaygraphics.h"

#include "model/elementslist.h"
#include "scenarios/scenariotable.h"
#include "xml/readlog.h"
#include "xml/xmldocument.h"
#include "xml/xmlwriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace vantrel {

// Values beyond ±MaxCoordinate are pinned to the limit before narrowing to 32 bits.
std::int32_t clampCoordinate(std::int64_t value)
{
    return static_cast<std::int32_t>(
        std::clamp(value, -PathwayGraphics::MaxCoordinate, PathwayGraphics::MaxCoordinate));
}

namespace {

// NaN maps to 0. Infinities and huge values are pinned to ±MaxCoordinate, then halves round to
// even.
std::int32_t roundCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    const auto limit = static_cast<double>(PathwayGraphics::MaxCoordinate);
    return roundHalfEven(std::clamp(value, -limit, limit));
}

} // namespace

std::int32_t PathwayGraphics::xAxisHeightFor(PathwayType type, int scenarioCount)
{
    // An axis of 80 pixels, plus 60 per scenario row and 70 more when there is at least one
    // scenario. Two scenarios give 80 + 120 + 70 = 270. A negative count counts as zero.
    if (type == PathwayType::TimeBased)
        return 80;
    const std::int64_t n = std::max(0, scenarioCount);
    return clampCoordinate(80 + 60 * n + (n >= 1 ? 70 : 0));
}

std::int32_t PathwayGraphics::xCoordinateOfTippingValue(double tippingValue) const
{
    // The scale spans the drawing width less both margins and the captions area. With width 1000,
    // margins 10 and 50, and titles 200, it is 740 pixels. Over 0..20000, the value 10000 lands at
    // 370 + 210 = 580.
    const double width = static_cast<double>(m_settings.drawingAreaWidth) - m_settings.leftMargin -
                         m_settings.rightMargin - m_settings.titlesAreaWidth;
    const double range = m_settings.maxTippingPointValue - m_settings.minTippingPointValue;
    std::int64_t n = 0;
    if (range == 0.0) {
        // No scale to speak of: the minimum and below on the left edge, the rest on the right.
        n = tippingValue > m_settings.minTippingPointValue ? roundCoordinate(width) : 0;
    } else {
        const double scale = width / range;
        n = roundCoordinate((tippingValue - m_settings.minTippingPointValue) * scale);
    }
    // Values below the minimum are pinned to the graph's left edge; above the maximum only
    // clampCoordinate limits them.
    if (n < 0)
        n = 0;
    return clampCoordinate(n + m_settings.leftMargin + m_settings.titlesAreaWidth);
}

double PathwayGraphics::tippingValueOfXCoordinate(std::int32_t x) const
{
    const double width = static_cast<double>(m_settings.drawingAreaWidth) - m_settings.leftMargin -
                         m_settings.rightMargin - m_settings.titlesAreaWidth;
    const double range = m_settings.maxTippingPointValue - m_settings.minTippingPointValue;
    // With no range or no width there is no scale to invert, so every x reads as the minimum.
    if (range == 0.0 || width == 0.0)
        return m_settings.minTippingPointValue;
    const double scale = width / range;
    return m_settings.minTippingPointValue +
           (static_cast<double>(x) - m_settings.leftMargin - m_settings.titlesAreaWidth) / scale;
}

std::int64_t PathwayGraphics::graphHeight(const MapLayout& layout) const
{
    // The height left for element rows once both margins and the axis area of this layout are
    // taken off.
    return std::int64_t{m_settings.drawingAreaHeight} - m_settings.topMargin -
           m_settings.bottomMargin - layout.xAxisHeight();
}

std::int64_t PathwayGraphics::graphHeightFor(PathwayType type, int scenarioCount) const
{
    // The same height, with the axis area computed from the pathway type and scenario count
    // instead of a finished layout.
    return std::int64_t{m_settings.drawingAreaHeight} - m_settings.topMargin -
           m_settings.bottomMargin - xAxisHeightFor(type, scenarioCount);
}

std::int64_t PathwayGraphics::axisTop(const MapLayout& layout) const
{
    // The y where the axis area begins, measured up from the bottom margin.
    return std::int64_t{m_settings.drawingAreaHeight} - m_settings.bottomMargin -
           layout.xAxisHeight();
}

void PathwayGraphics::autoCalculateYCoordinates(ElementsList& list,
                                                const ScenarioTable& scenarios) const
{
    // Every row is recomputed from tipping values in column 0, including any element tweaks.
    const std::int64_t gh = graphHeightFor(list.pathwayType(), scenarios.scenarioCount());
    for (int i = 0; i < list.count(); ++i) {
        Element& e = list.elements(i);
        e.setYCoord(calculateYCoordinate(e, 0, gh));
    }
}

std::int32_t PathwayGraphics::calculateYCoordinate(const Element& e, int timeColumn,
                                                   std::int64_t graphHeight) const
{
    const double gh = static_cast<double>(graphHeight);
    std::int64_t base = 0;
    if (e.isPrimaryElement()) {
        // Primary rows are spread by childNumber over equal shares of the graph height. With
        // height 400 and 4 primaries, childNumber 1 lands at 100 plus topMargin. A lone primary is
        // centred.
        const int primaries = e.elementsList().primaryCount();
        if (primaries <= 1)
            base = roundCoordinate(gh / 2.0) + m_settings.topMargin;
        else
            base = roundCoordinate(e.childNumber() * (gh / primaries)) + m_settings.topMargin;
    } else {
        // A pathway element whose second is missing keeps its own row.
        const Element* second = e.combinationSecondElement();
        // A combination shares its second's row. If the second tips earlier, it moves (childNumber
        // + 1) * yOffset pixels down, which separates combinations of the same second.
        base = second ? second->yCoord() : e.yCoord();
        // Element::tipsLaterThanSecond, with the second already at hand.
        if (second && e.combinationSecondId() > 0 &&
            second->tippingValue(timeColumn) < e.tippingValue(timeColumn))
            base += (std::int64_t{e.childNumber()} + 1) * m_settings.yOffset;
    }
    // The element's own tweakY is added last, then the sum is clamped.
    return clampCoordinate(base + e.tweakY());
}

MapLayout PathwayGraphics::layoutMap(const ElementsList& list, const ScenarioTable& scenarios,
                                     int series) const
{
    const Element* current = list.currentElement();
    // Every element is measured against the current situation's value in this series, or against 0
    // without one.
    const double startOfAll = current ? current->tippingValue(series) : 0.0;
    std::vector<ElementExtent> extents;
    extents.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        extents.push_back(elementExtent(list.elements(i), series, current, startOfAll));
    return MapLayout(list.pathwayType(),
                     xAxisHeightFor(list.pathwayType(), scenarios.scenarioCount()), series,
                     std::move(extents));
}

ElementExtent PathwayGraphics::elementExtent(const Element& e, int series) const
{
    const Element* current = e.elementsList().currentElement();
    // Looks up the current situation and its start value, for callers that have a single element
    // at hand.
    return elementExtent(e, series, current, current ? current->tippingValue(series) : 0.0);
}

ElementExtent PathwayGraphics::elementExtent(const Element& e, int series, const Element* current,
                                             double startOfAll) const
{
    // Without a current situation every element starts at value 0 (startOfAll), so that is
    // what a tipping value must pass to overshoot.
    const bool isCurrent = current == &e;
    ElementExtent extent;
    extent.overshoot = m_settings.overshoot;
    // No overshoot for the current situation itself, or when the start of all already reaches the
    // element's tipping value.
    if (isCurrent || startOfAll >= e.tippingValue(series))
        extent.overshoot = 0;
    const double startValue =
        isCurrent ? m_settings.minTippingPointValue : e.startTippingValue(series);
    extent.xCoordStart =
        clampCoordinate(std::int64_t{xCoordinateOfTippingValue(startValue)} + e.tweakX());
    extent.xCoordEnd = clampCoordinate(
        std::int64_t{xCoordinateOfTippingValue(e.tippingValue(series))} + extent.overshoot);
    return extent;
}

bool PathwayGraphics::startLineExtent(const ElementsList& list, std::int32_t& top,
                                      std::int32_t& bottom)
{
    // Both outputs read 0 when the function returns false.
    top = bottom = 0;
    // Without a current situation the actions that start from nothing take its place: they
    // are the ones whose predecessor (none) is the missing current situation.
    const Element* current = list.currentElement();
    bool any = current != nullptr;
    if (current)
        top = bottom = current->yCoord();
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        // Only primary actions whose predecessor is the current situation, or null when there is
        // none, widen the span.
        if (&e == current || !e.isPrimaryElement() || e.predecessorElement() != current)
            continue;
        if (!any) {
            top = bottom = e.yCoord();
            any = true;
        }
        top = std::min(top, e.yCoord());
        bottom = std::max(bottom, e.yCoord());
    }
    return any;
}

std::int32_t PathwayGraphics::startLineTop(const ElementsList& list) const
{
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    startLineExtent(list, top, bottom);
    return top;
}

std::int32_t PathwayGraphics::startLineBottom(const ElementsList& list) const
{
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    startLineExtent(list, top, bottom);
    return bottom;
}

bool PathwayGraphics::ptInCaptionsArea(const MapLayout& layout, std::int32_t x,
                                       std::int32_t y) const
{
    // Three pixels of slack on each edge. The caption area is left of the titles width, between
    // the top margin and the axis top.
    return x < std::int64_t{m_settings.titlesAreaWidth} - 3 &&
           std::int64_t{m_settings.topMargin} - 3 < y && y < axisTop(layout) + 3;
}

bool PathwayGraphics::ptInGraphArea(const MapLayout& layout, std::int32_t x, std::int32_t y) const
{
    // The graph area is right of the left margin, with the same vertical bounds and slack as the
    // caption area.
    return x > std::int64_t{m_settings.leftMargin} - 3 &&
           std::int64_t{m_settings.topMargin} - 3 < y && y < axisTop(layout) + 3;
}

bool PathwayGraphics::ptInXAxisArea(const MapLayout& layout, std::int32_t x, std::int32_t y) const
{
    // No slack here: the point must lie right of the left margin and below the axis top.
    return x > m_settings.leftMargin && y > axisTop(layout);
}

void PathwayGraphics::writeToXml(XmlWriter& xml) const
{
    xml.startElement("graphsettings");
    xml.textElement("maxtippingpoint", floatToFileText(m_settings.maxTippingPointValue));
    xml.textElement("mintippingpoint", floatToFileText(m_settings.minTippingPointValue));
    xml.textElement("leftmargin", intToFileText(m_settings.leftMargin));
    xml.textElement("titlesareawidth", intToFileText(m_settings.titlesAreaWidth));
    xml.textElement("topmargin", intToFileText(m_settings.topMargin));
    xml.textElement("bottommargin", intToFileText(m_settings.bottomMargin));
    xml.textElement("rightmargin", intToFileText(m_settings.rightMargin));
    xml.textElement("yoffset", intToFileText(m_settings.yOffset));
    xml.textElement("overshoot", intToFileText(m_settings.overshoot));
    xml.textElement("showxaxis", boolToFileText(m_settings.showXAxis));
    xml.textElement("ticksxaxis", intToFileText(m_settings.ticksXAxis));
    xml.textElement("xaxistitle", m_settings.xAxisTitle);
    xml.textElement("drawingareawidth", intToFileText(m_settings.drawingAreaWidth));
    xml.textElement("drawingareaheight", intToFileText(m_settings.drawingAreaHeight));
    xml.textElement("fontsize", intToFileText(m_settings.fontSize));
    xml.textElement("xaxisdecimals", intToFileText(m_settings.xAxisDecimalPlaces));
    xml.endElement();
}

void PathwayGraphics::readFromXml(const XmlDocument& xml, ReadLog* log)
{
    // Defaults come first, so a file without this section, or without any one element of it, keeps
    // them.
    m_settings.maxTippingPointValue = 20000;
    m_settings.minTippingPointValue = 0;
    m_settings.leftMargin = 10;
    m_settings.titlesAreaWidth = 200;
    m_settings.topMargin = 10;
    m_settings.bottomMargin = 10;
    m_settings.rightMargin = 50;
    m_settings.yOffset = 5;
    m_settings.overshoot = 10;
    m_settings.ticksXAxis = 3;
    m_settings.xAxisTitle = "[no caption]";
    m_settings.drawingAreaWidth = 1000;
    m_settings.drawingAreaHeight = 600;
    m_settings.fontSize = 12;
    m_settings.xAxisDecimalPlaces = -1;
    m_settings.showXAxis = true;

    const pugi::xml_node section = xml.topLevel("graphsettings");
    if (!section)
        return;
    if (log)
        log->setSection("graphsettings");
    enum {
        Max,
        Min,
        Left,
        Titles,
        Top,
        Bottom,
        Right,
        YOffset,
        Overshoot,
        ShowAxis,
        Ticks,
        Title,
        Width,
        Height,
        Font,
        Decimals,
        Count
    };
    static constexpr std::array<std::string_view, Count> names{
        "maxtippingpoint",  "mintippingpoint",   "leftmargin",  "titlesareawidth",
        "topmargin",        "bottommargin",      "rightmargin", "yoffset",
        "overshoot",        "showxaxis",         "ticksxaxis",  "xaxistitle",
        "drawingareawidth", "drawingareaheight", "fontsize",    "xaxisdecimals"};
    // n is indexed by the enum, so the names must stay in the same order as its members.
    const auto n = firstChildren(section, names);
    const auto readInt = [&](int slot, std::int32_t& field) {
        if (n[static_cast<std::size_t>(slot)])
            field = nodeInt(n[static_cast<std::size_t>(slot)], field, log);
    };
    if (n[Max])
        m_settings.maxTippingPointValue = nodeFloat(n[Max], m_settings.maxTippingPointValue, log);
    if (n[Min])
        m_settings.minTippingPointValue = nodeFloat(n[Min], m_settings.minTippingPointValue, log);
    readInt(Left, m_settings.leftMargin);
    readInt(Titles, m_settings.titlesAreaWidth);
    readInt(Top, m_settings.topMargin);
    readInt(Bottom, m_settings.bottomMargin);
    readInt(Right, m_settings.rightMargin);
    readInt(YOffset, m_settings.yOffset);
    readInt(Overshoot, m_settings.overshoot);
    readInt(Ticks, m_settings.ticksXAxis);
    if (n[Title])
        readText(m_settings.xAxisTitle, nodeText(n[Title]), log, "xaxistitle");
    readInt(Width, m_settings.drawingAreaWidth);
    readInt(Height, m_settings.drawingAreaHeight);
    readInt(Font, m_settings.fontSize);
    if (n[Decimals])
        m_settings.xAxisDecimalPlaces = nodeInt(n[Decimals], -1, log);
    if (n[ShowAxis])
        m_settings.showXAxis = nodeInt(n[ShowAxis], 1, log) == 1;
}

} // namespace vantrel
