// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapexport.h"

#include "map/pathwaygraphics.h"
#include "project/project.h"

namespace vantrel {

namespace {

/// Checks the drawing area before anything is allocated for it.
QSize drawingArea(const PathwayGraphics& g, bool raster)
{
    const int w = g.drawingAreaWidth();
    const int h = g.drawingAreaHeight();
    const auto size =
        "The drawing area of " + std::to_string(w) + " x " + std::to_string(h) + " pixels ";
    if (w < 1 || h < 1)
        throw MapSizeError(size + "is empty.");
    if (w > MaxExportSide || h > MaxExportSide)
        throw MapSizeError(size + "is larger than Vantrel can write: at most " +
                           std::to_string(MaxExportSide) +
                           " pixels a side. Make the graph smaller in the map settings.");
    if (raster && std::int64_t{w} * h > MaxImagePixels)
        throw MapSizeError(size + "is larger than a PNG image Vantrel can write: at most " +
                           std::to_string(MaxImagePixels) +
                           " pixels in all, such as 8192 x 8192. "
                           "Make the graph smaller in the map settings, or export it as SVG or "
                           "EMF, which have no such limit below " +
                           std::to_string(MaxExportSide) + " pixels a side.");
    return {w, h};
}

const QString MapTitle = QStringLiteral("Pathway map");

Painting mapPainting(const Project& project, int series, int highlightIndex)
{
    return [&project, series, highlightIndex](Surface& surface) {
        project.graphics().drawPathwayOnCanvas(surface, project.elements(), project.scenarios(),
                                               series, highlightIndex);
    };
}

} // namespace

void applyRegionalSettings(PathwayGraphics& graphics, const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    char separator = '.';
    if (point.size() == 1 && point.at(0).unicode() > 0x20 && point.at(0).unicode() < 0x7F)
        separator = static_cast<char>(point.at(0).unicode());
    graphics.setDecimalSeparator(separator);
}

QImage renderMapImage(const Project& project, int series, int highlightIndex)
{
    return paintImage(drawingArea(project.graphics(), true),
                      mapPainting(project, series, highlightIndex));
}

std::string mapPngBytes(const Project& project, int series, int highlightIndex)
{
    return pngBytes(renderMapImage(project, series, highlightIndex));
}

std::string mapEmfBytes(const Project& project, int series, int highlightIndex)
{
    return pictureBytes(PictureFormat::Emf, drawingArea(project.graphics(), false),
                        mapPainting(project, series, highlightIndex), MapTitle);
}

std::string mapSvgBytes(const Project& project, int series, int highlightIndex)
{
    return pictureBytes(PictureFormat::Svg, drawingArea(project.graphics(), false),
                        mapPainting(project, series, highlightIndex), MapTitle);
}

void saveMapPng(const Project& project, const std::string& path, int series, int highlightIndex)
{
    saveBytes(path, [&] { return mapPngBytes(project, series, highlightIndex); });
}

void saveMapEmf(const Project& project, const std::string& path, int series, int highlightIndex)
{
    saveBytes(path, [&] { return mapEmfBytes(project, series, highlightIndex); });
}

void saveMapSvg(const Project& project, const std::string& path, int series, int highlightIndex)
{
    saveBytes(path, [&] { return mapSvgBytes(project, series, highlightIndex); });
}

} // namespace vantrel
