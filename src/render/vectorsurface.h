// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <optional>

namespace vantrel {

/// A surface that writes a vector file of its own: it keeps the pen, brush, font and pen
/// position the map drawing sets, for the shapes to read as they are written, and measures texts
/// in the map font as every surface does.
class VectorSurface : public Surface {
public:
    VectorSurface();

    void setPenColor(Color color) override;
    void setPenWidth(int width) override;
    void setBrushColor(Color color) override;
    void setFontSize(int points) override;
    void setFontColor(Color color) override;
    void moveTo(int x, int y) override;
    TextExtent textExtent(const std::string& utf8) override;

protected:
    /// Moves the pen to (x, y) for a line drawn there, and gives where the line starts; none for
    /// a line that leaves no trace.
    std::optional<QPoint> lineFrom(int x, int y);

    Color m_penColor = 0;
    int m_penWidth = 1;
    Color m_brushColor = 0xFFFFFF;
    Color m_fontColor = 0;
    int m_fontSize = 8;
    QFont m_font;
    QFontMetrics m_metrics;
    /// The pen position.
    int m_x = 0;
    int m_y = 0;
};

} // namespace vantrel
