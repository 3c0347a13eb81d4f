// SPDX-License-Identifier: GPL-3.0-or-later
#include "vectorsurface.h"

#include "mapfont.h"

namespace vantrel {

VectorSurface::VectorSurface() : m_font(mapFont(8)), m_metrics(m_font) {}

void VectorSurface::setPenColor(Color color)
{
    m_penColor = color;
}

void VectorSurface::setPenWidth(int width)
{
    m_penWidth = width;
}

void VectorSurface::setBrushColor(Color color)
{
    m_brushColor = color;
}

void VectorSurface::setFontSize(int points)
{
    if (points == m_fontSize)
        return;
    m_fontSize = points;
    m_font = mapFont(points);
    m_metrics = QFontMetrics(m_font);
}

void VectorSurface::setFontColor(Color color)
{
    m_fontColor = color;
}

void VectorSurface::moveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

std::optional<QPoint> VectorSurface::lineFrom(int x, int y)
{
    const QPoint from(m_x, m_y);
    m_x = x;
    m_y = y;
    // A hairline of no length leaves no trace; a thick one is a dot, as on screen.
    if (from == QPoint(x, y) && m_penWidth <= 1)
        return std::nullopt;
    return from;
}

TextExtent VectorSurface::textExtent(const std::string& utf8)
{
    return mapTextExtent(m_metrics, utf8);
}

} // namespace vantrel
