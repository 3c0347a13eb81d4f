// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenariochartexport.h"

#include "project/project.h"

#include <string>

namespace vantrel {

namespace {

// Used as the title of SVG and PDF charts.
const QString ChartTitle = QStringLiteral("Scenarios");

// All formats need each side from 1 to MaxExportSide. PNG also needs a valid scale and a scaled
// pixel count within the limit: 1000 x 600 at scale 8 is 38,400,000 pixels and passes, while 2000
// x 1500 at 8 is 192,000,000 and throws.
QSize checkedSize(QSize size, bool raster, int scale)
{
    if (size.width() < 1 || size.height() < 1 || size.width() > MaxExportSide ||
        size.height() > MaxExportSide)
        throw PictureSizeError("A chart of " + std::to_string(size.width()) + " x " +
                               std::to_string(size.height()) +
                               " pixels cannot be written: each side must be 1 to " +
                               std::to_string(MaxExportSide) + " pixels.");
    if (raster) {
        checkPngScale(scale);
        // Widening the first factor to 64 bits keeps the whole product from overflowing.
        if (std::int64_t{size.width()} * scale * size.height() * scale > MaxImagePixels)
            throw PictureSizeError("The chart at scale " + std::to_string(scale) +
                                   " is larger than a PNG image Vantrel can write.");
    }
    return size;
}

Painting chartPainting(const Project& project, scenariochart::ConditionFilter filter,
                       std::int32_t selectedId, QSize size)
{
    // The chart is computed once, when the painting is built, and held by value, so each run of
    // the painting draws the same chart without recomputing it.
    return [chart = scenariochart::scenarioChart(project, filter, selectedId),
            size](Surface& surface) {
        scenariochart::draw(chart, surface, size.width(), size.height());
    };
}

} // namespace

QImage renderScenarioChartImage(const Project& project, scenariochart::ConditionFilter filter,
                                std::int32_t selectedId, QSize size, int scale)
{
    // The painting keeps the unscaled size; paintImage scales the painter to the larger image.
    return paintImage(checkedSize(size, true, scale),
                      chartPainting(project, filter, selectedId, size), scale);
}

std::string scenarioChartBytes(const Project& project, PictureFormat format,
                               scenariochart::ConditionFilter filter, std::int32_t selectedId,
                               QSize size, int scale)
{
    // Only PNG is checked against the scale here; for the other formats a scale other than 1 is
    // rejected by writePicture.
    const bool raster = format == PictureFormat::Png;
    return pictureBytes(format, checkedSize(size, raster, scale),
                        chartPainting(project, filter, selectedId, size), ChartTitle, scale);
}

} // namespace vantrel
