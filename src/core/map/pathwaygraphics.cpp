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

std::int32_t clampCoordinate(std::int64_t value)
{
    return static_cast<std::int32_t>(
        std::clamp(value, -PathwayGraphics::MaxCoordinate, PathwayGraphics::MaxCoordinate));
}

namespace {

std::int32_t roundCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    const auto limit = static_cast<double>(PathwayGraphics::MaxCoordinate);
    return roundHalfEven(std::clamp(value, -limit, limit));
}

} // namespace

MapSettings PathwayGraphics::mapSettings() const
{
    MapSettings s;
    s.drawingAreaWidth = m_drawingAreaWidth;
    s.drawingAreaHeight = m_drawingAreaHeight;
    s.leftMargin = m_leftMargin;
    s.titlesAreaWidth = m_titlesAreaWidth;
    s.rightMargin = m_rightMargin;
    s.topMargin = m_topMargin;
    s.bottomMargin = m_bottomMargin;
    s.minTippingPointValue = m_minTippingPointValue;
    s.maxTippingPointValue = m_maxTippingPointValue;
    s.yOffset = m_yOffset;
    s.overshoot = m_overshoot;
    s.ticksXAxis = m_ticksXAxis;
    s.showXAxis = m_showXAxis;
    s.xAxisTitle = m_xAxisTitle;
    s.xAxisDecimalPlaces = m_xAxisDecimalPlaces;
    s.fontSize = m_fontSize;
    return s;
}

void PathwayGraphics::setMapSettings(const MapSettings& s)
{
    m_drawingAreaWidth = s.drawingAreaWidth;
    m_drawingAreaHeight = s.drawingAreaHeight;
    m_leftMargin = s.leftMargin;
    m_titlesAreaWidth = s.titlesAreaWidth;
    m_rightMargin = s.rightMargin;
    m_topMargin = s.topMargin;
    m_bottomMargin = s.bottomMargin;
    m_minTippingPointValue = s.minTippingPointValue;
    m_maxTippingPointValue = s.maxTippingPointValue;
    m_yOffset = s.yOffset;
    m_overshoot = s.overshoot;
    m_ticksXAxis = s.ticksXAxis;
    m_showXAxis = s.showXAxis;
    m_xAxisTitle = s.xAxisTitle;
    m_xAxisDecimalPlaces = s.xAxisDecimalPlaces;
    m_fontSize = s.fontSize;
}

std::int32_t PathwayGraphics::xAxisHeightFor(PathwayType type, int scenarioCount)
{
    if (type == PathwayType::TimeBased)
        return 80;
    const std::int64_t n = std::max(0, scenarioCount);
    return clampCoordinate(80 + 60 * n + (n >= 1 ? 70 : 0));
}

std::int32_t PathwayGraphics::xCoordinateOfTippingValue(double tippingValue) const
{
    const double width =
        static_cast<double>(m_drawingAreaWidth) - m_leftMargin - m_rightMargin - m_titlesAreaWidth;
    const double range = m_maxTippingPointValue - m_minTippingPointValue;
    std::int64_t n = 0;
    if (range == 0.0) {
        // No scale to speak of: the minimum and below on the left edge, the rest on the right.
        n = tippingValue > m_minTippingPointValue ? roundCoordinate(width) : 0;
    } else {
        const double scale = width / range;
        n = roundCoordinate((tippingValue - m_minTippingPointValue) * scale);
    }
    if (n < 0)
        n = 0;
    return clampCoordinate(n + m_leftMargin + m_titlesAreaWidth);
}

double PathwayGraphics::tippingValueOfXCoordinate(std::int32_t x) const
{
    const double width =
        static_cast<double>(m_drawingAreaWidth) - m_leftMargin - m_rightMargin - m_titlesAreaWidth;
    const double range = m_maxTippingPointValue - m_minTippingPointValue;
    if (range == 0.0 || width == 0.0)
        return m_minTippingPointValue;
    const double scale = width / range;
    return m_minTippingPointValue +
           (static_cast<double>(x) - m_leftMargin - m_titlesAreaWidth) / scale;
}

std::int64_t PathwayGraphics::graphHeight(const MapLayout& layout) const
{
    return std::int64_t{m_drawingAreaHeight} - m_topMargin - m_bottomMargin - layout.xAxisHeight();
}

std::int64_t PathwayGraphics::graphHeightFor(PathwayType type, int scenarioCount) const
{
    return std::int64_t{m_drawingAreaHeight} - m_topMargin - m_bottomMargin -
           xAxisHeightFor(type, scenarioCount);
}

std::int64_t PathwayGraphics::axisTop(const MapLayout& layout) const
{
    return std::int64_t{m_drawingAreaHeight} - m_bottomMargin - layout.xAxisHeight();
}

void PathwayGraphics::autoCalculateYCoordinates(ElementsList& list,
                                                const ScenarioTable& scenarios) const
{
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
        const int primaries = e.elementsList().primaryCount();
        if (primaries <= 1)
            base = roundCoordinate(gh / 2.0) + m_topMargin;
        else
            base = roundCoordinate(e.childNumber() * (gh / primaries)) + m_topMargin;
    } else {
        // A pathway element whose second is missing keeps its own row.
        const Element* second = e.combinationSecondElement();
        base = second ? second->yCoord() : e.yCoord();
        // Element::tipsLaterThanSecond, with the second already at hand.
        if (second && e.combinationSecondId() > 0 &&
            second->tippingValue(timeColumn) < e.tippingValue(timeColumn))
            base += (std::int64_t{e.childNumber()} + 1) * m_yOffset;
    }
    return clampCoordinate(base + e.tweakY());
}

MapLayout PathwayGraphics::layoutMap(const ElementsList& list, const ScenarioTable& scenarios,
                                     int series) const
{
    const Element* current = list.currentElement();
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
    return elementExtent(e, series, current, current ? current->tippingValue(series) : 0.0);
}

ElementExtent PathwayGraphics::elementExtent(const Element& e, int series, const Element* current,
                                             double startOfAll) const
{
    // Without a current situation every element starts at value 0 (startOfAll), so that is
    // what a tipping value must pass to overshoot.
    const bool isCurrent = current == &e;
    ElementExtent extent;
    extent.overshoot = m_overshoot;
    if (isCurrent || startOfAll >= e.tippingValue(series))
        extent.overshoot = 0;
    const double startValue = isCurrent ? m_minTippingPointValue : e.startTippingValue(series);
    extent.xCoordStart =
        clampCoordinate(std::int64_t{xCoordinateOfTippingValue(startValue)} + e.tweakX());
    extent.xCoordEnd = clampCoordinate(
        std::int64_t{xCoordinateOfTippingValue(e.tippingValue(series))} + extent.overshoot);
    return extent;
}

bool PathwayGraphics::startLineExtent(const ElementsList& list, std::int32_t& top,
                                      std::int32_t& bottom)
{
    top = bottom = 0;
    // Without a current situation the actions that start from nothing take its place: they
    // are the ones whose predecessor (none) is the missing current situation.
    const Element* current = list.currentElement();
    bool any = current != nullptr;
    if (current)
        top = bottom = current->yCoord();
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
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
    return x < std::int64_t{m_titlesAreaWidth} - 3 && std::int64_t{m_topMargin} - 3 < y &&
           y < axisTop(layout) + 3;
}

bool PathwayGraphics::ptInGraphArea(const MapLayout& layout, std::int32_t x, std::int32_t y) const
{
    return x > std::int64_t{m_leftMargin} - 3 && std::int64_t{m_topMargin} - 3 < y &&
           y < axisTop(layout) + 3;
}

bool PathwayGraphics::ptInXAxisArea(const MapLayout& layout, std::int32_t x, std::int32_t y) const
{
    return x > m_leftMargin && y > axisTop(layout);
}

void PathwayGraphics::writeToXml(XmlWriter& xml) const
{
    xml.startElement("graphsettings");
    xml.textElement("maxtippingpoint", floatToFileText(m_maxTippingPointValue));
    xml.textElement("mintippingpoint", floatToFileText(m_minTippingPointValue));
    xml.textElement("leftmargin", intToFileText(m_leftMargin));
    xml.textElement("titlesareawidth", intToFileText(m_titlesAreaWidth));
    xml.textElement("topmargin", intToFileText(m_topMargin));
    xml.textElement("bottommargin", intToFileText(m_bottomMargin));
    xml.textElement("rightmargin", intToFileText(m_rightMargin));
    xml.textElement("yoffset", intToFileText(m_yOffset));
    xml.textElement("overshoot", intToFileText(m_overshoot));
    xml.textElement("showxaxis", boolToFileText(m_showXAxis));
    xml.textElement("ticksxaxis", intToFileText(m_ticksXAxis));
    xml.textElement("xaxistitle", m_xAxisTitle);
    xml.textElement("drawingareawidth", intToFileText(m_drawingAreaWidth));
    xml.textElement("drawingareaheight", intToFileText(m_drawingAreaHeight));
    xml.textElement("fontsize", intToFileText(m_fontSize));
    xml.textElement("xaxisdecimals", intToFileText(m_xAxisDecimalPlaces));
    xml.endElement();
}

void PathwayGraphics::readFromXml(const XmlDocument& xml, ReadLog* log)
{
    m_maxTippingPointValue = 20000;
    m_minTippingPointValue = 0;
    m_leftMargin = 10;
    m_titlesAreaWidth = 200;
    m_topMargin = 10;
    m_bottomMargin = 10;
    m_rightMargin = 50;
    m_yOffset = 5;
    m_overshoot = 10;
    m_ticksXAxis = 3;
    m_xAxisTitle = "[no caption]";
    m_drawingAreaWidth = 1000;
    m_drawingAreaHeight = 600;
    m_fontSize = 12;
    m_xAxisDecimalPlaces = -1;
    m_showXAxis = true;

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
    const auto n = firstChildren(section, names);
    const auto readInt = [&](int slot, std::int32_t& field) {
        if (n[static_cast<std::size_t>(slot)])
            field = nodeInt(n[static_cast<std::size_t>(slot)], field, log);
    };
    if (n[Max])
        m_maxTippingPointValue = nodeFloat(n[Max], m_maxTippingPointValue, log);
    if (n[Min])
        m_minTippingPointValue = nodeFloat(n[Min], m_minTippingPointValue, log);
    readInt(Left, m_leftMargin);
    readInt(Titles, m_titlesAreaWidth);
    readInt(Top, m_topMargin);
    readInt(Bottom, m_bottomMargin);
    readInt(Right, m_rightMargin);
    readInt(YOffset, m_yOffset);
    readInt(Overshoot, m_overshoot);
    readInt(Ticks, m_ticksXAxis);
    if (n[Title])
        m_xAxisTitle = nodeText(n[Title]);
    readInt(Width, m_drawingAreaWidth);
    readInt(Height, m_drawingAreaHeight);
    readInt(Font, m_fontSize);
    if (n[Decimals])
        m_xAxisDecimalPlaces = nodeInt(n[Decimals], -1, log);
    if (n[ShowAxis])
        m_showXAxis = nodeInt(n[ShowAxis], 1, log) == 1;
}

} // namespace vantrel
