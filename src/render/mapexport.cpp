// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapexport.h"

#include "map/maplayout.h"
#include "map/pathwaygraphics.h"
#include "mapfont.h"
#include "monitoring/decisionpoints.h"
#include "project/project.h"

namespace vantrel {

namespace {

/// Checks the drawing area, and for a PNG the image `scale` times its size, before anything is
/// allocated for it.
QSize drawingArea(const PathwayGraphics& g, bool raster, int scale = 1)
{
    // The checks run in order: an empty area, then a side beyond MaxExportSide for every format,
    // and only for a PNG the scale and the scaled pixel count.
    const int w = g.drawingAreaWidth();
    const int h = g.drawingAreaHeight();
    const auto size =
        "The drawing area of " + std::to_string(w) + " x " + std::to_string(h) + " pixels ";
    // A zero or negative side throws here, so nothing is painted or allocated for it.
    if (w < 1 || h < 1)
        throw MapSizeError(size + "is empty.");
    if (w > MaxExportSide || h > MaxExportSide)
        throw MapSizeError(size + "is larger than Vantrel can write: at most " +
                           std::to_string(MaxExportSide) +
                           " pixels a side. Make the graph smaller in the map settings.");
    // Vector formats stop here, so their `scale` is neither checked nor applied by this function.
    if (!raster)
        return {w, h};
    checkPngScale(scale);
    // The products are formed in 64 bits so that a side times the scale, and later width times
    // height, cannot wrap an int. For example, 3000 x 2000 at scale 4 gives 12000 x 8000, which is
    // 96,000,000 pixels to compare with MaxImagePixels.
    const std::int64_t sw = std::int64_t{w} * scale;
    const std::int64_t sh = std::int64_t{h} * scale;
    // At scale 1 the message names only the drawing area. Otherwise it adds the scaled size, as in
    // "... at scale 2 makes 6000 x 4000 pixels, which is larger ...".
    const auto image = scale == 1 ? size
                                  : size + "at scale " + std::to_string(scale) + " makes " +
                                        std::to_string(sw) + " x " + std::to_string(sh) +
                                        " pixels, which ";
    const auto smaller = scale == 1 ? std::string("Make the graph smaller in the map settings")
                                    : std::string("Choose a smaller scale");
    // The pixel count is compared only once both sides are within MaxExportSide, because `||`
    // stops at the first true test.
    if (sw > MaxExportSide || sh > MaxExportSide || sw * sh > MaxImagePixels)
        throw MapSizeError(image + "is larger than a PNG image Vantrel can write: at most " +
                           std::to_string(MaxImagePixels) +
                           " pixels in all, such as 8192 x 8192. " + smaller +
                           ", or export it as SVG, EMF or PDF, which have no such limit "
                           "below " +
                           std::to_string(MaxExportSide) + " pixels a side.");
    // Even for a PNG the unscaled drawing area is returned; the scale travels separately to
    // paintImage or writePicture.
    return {w, h};
}

// This is the document title handed to both the PDF and the other picture writers.
const QString MapTitle = QStringLiteral("Pathway map");

// The highlight is resolved to an index once, when the painting is built. The layout is recomputed
// each time the painting runs.
Painting mapPainting(const Project& project, int series, ElementId highlight, bool decisions)
{
    const int highlightIndex = project.elements().findIndex(highlight);
    // `project` is captured by reference, so it must outlive the returned painting; each caller
    // here uses the painting before it returns.
    return [&project, series, highlightIndex, decisions](Surface& surface) {
        const PathwayGraphics& graphics = project.graphics();
        // The decision points below reuse this same layout and series, so their marks line up with
        // the drawn pathway.
        const MapLayout layout =
            graphics.layoutMap(project.elements(), project.scenarios(), series);
        graphics.drawPathwayOnCanvas(surface, project.elements(), project.scenarios(), layout,
                                     highlightIndex);
        // They are drawn after the pathway so that they sit on top of it.
        if (decisions)
            monitoring::drawMapDecisions(surface, monitoring::mapDecisions(project, layout, series),
                                         graphics.fontSize());
    };
}

/// What the map shows, for readers that cannot see it.
std::string mapDescription(const Project& project)
{
    // For example, "An adaptation pathway map of 3 elements, time based, from 2020 to 2100, with
    // the scenarios Dry, Wet. Drawn with Vantrel."
    const ElementsList& list = project.elements();
    const ScenarioTable& scenarios = project.scenarios();
    std::string text =
        "An adaptation pathway map of " + std::to_string(list.count()) +
        (list.count() == 1 ? " element" : " elements") + ", " +
        (list.pathwayType() == PathwayType::TimeBased ? "time based" : "condition based") +
        ", from " + std::to_string(project.beginYear()) + " to " +
        std::to_string(project.endYear());
    // With no scenarios the whole clause is left out.
    if (scenarios.scenarioCount() > 0) {
        text += scenarios.scenarioCount() == 1 ? ", with the scenario " : ", with the scenarios ";
        for (int s = 0; s < scenarios.scenarioCount(); ++s)
            text += (s ? ", " : "") + scenarios.scenarioName(s);
    }
    return text + ". Drawn with Vantrel.";
}

} // namespace

void applyRegionalSettings(PathwayGraphics& graphics, const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    char separator = '.';
    // Only one printable ASCII character, from 0x21 to 0x7E, is taken. A space, a control
    // character, a non-ASCII separator or a separator of several characters leaves '.'.
    if (point.size() == 1 && point.at(0).unicode() > 0x20 && point.at(0).unicode() < 0x7F)
        separator = static_cast<char>(point.at(0).unicode());
    graphics.setDecimalSeparator(separator);
}

QImage renderMapImage(const Project& project, int series, ElementId highlight, int scale,
                      bool decisions)
{
    // The size is checked as a raster at the requested scale, so an oversized image throws before
    // anything is painted.
    return paintImage(drawingArea(project.graphics(), true, scale),
                      mapPainting(project, series, highlight, decisions), scale);
}

std::string mapBytes(const Project& project, PictureFormat format, int series, ElementId highlight,
                     int scale, bool decisions, PdfPages pdfPages)
{
    // producedBytes gathers everything writeMap hands to the sink into one string.
    return producedBytes([&](const ByteSink& sink) {
        writeMap(project, format, series, highlight, sink, scale, decisions, pdfPages);
    });
}

void writeMap(const Project& project, PictureFormat format, int series, ElementId highlight,
              const ByteSink& sink, int scale, bool decisions, PdfPages pdfPages)
{
    // Only PNG counts as raster; EMF, SVG and PDF face the side limit alone.
    const bool raster = format == PictureFormat::Png;
    const QSize size = drawingArea(project.graphics(), raster, scale);
    const Painting painting = mapPainting(project, series, highlight, decisions);
    // Only a PDF at scale 1 takes this path, the one that honours `pdfPages`. Any other scale
    // reaches writePicture, which is not given `pdfPages`.
    if (format == PictureFormat::Pdf && scale == 1) {
        writeSurfacePdf(size, painting, MapTitle, sink, pdfPages);
        return;
    }
    // Only SVG gets the text description; the other formats pass an empty string.
    writePicture(format, size, painting, MapTitle, sink, scale,
                 format == PictureFormat::Svg ? mapDescription(project) : std::string());
}

namespace {

// This is the raw drawing area without the checks of drawingArea, so the PDF question and note
// never throw on a size.
QSize drawingSize(const Project& project)
{
    const PathwayGraphics& g = project.graphics();
    return {g.drawingAreaWidth(), g.drawingAreaHeight()};
}

/// How large a map is that no PDF page holds, ending in a colon.
std::string beyondAPage(QSize size)
{
    const auto inches = [](int pixels) {
        // Rounds to the nearest inch, half up: adding MapDpi / 2 before the integer division turns
        // 2.5 inches' worth of pixels into 3.
        return std::to_string((pixels + MapDpi / 2) / MapDpi);
    };
    return "The map measures " + inches(size.width()) + " x " + inches(size.height()) +
           " inches, more than the " + std::to_string(int(MaxPdfPageInches)) +
           " inches a side of a PDF page that every reader opens: ";
}

} // namespace

std::optional<MapPdfQuestion> mapPdfQuestion(const Project& project)
{
    const QSize size = drawingSize(project);
    // A page scale of 1.0 or more means the map fits a page, so no question is asked.
    if (pdfPageScale(size) >= 1.0)
        return std::nullopt;
    const int pages = static_cast<int>(pdfTiles(size).size());
    // The percentage is truncated, not rounded: a scale of 0.638 reads "63 %".
    return MapPdfQuestion{beyondAPage(size) + "should the PDF show it smaller on one page, at " +
                              std::to_string(int(pdfPageScale(size) * 100)) +
                              " % of its size, or at its size on " + std::to_string(pages) +
                              " pages?",
                          pages};
}

std::optional<std::string> mapPdfNote(const Project& project, PdfPages pdfPages)
{
    const QSize size = drawingSize(project);
    const double scale = pdfPageScale(size);
    if (scale >= 1.0)
        return std::nullopt;
    const std::string measures = beyondAPage(size);
    // Any PdfPages value other than Tiled is described as drawn smaller on one page.
    if (pdfPages == PdfPages::Tiled)
        return measures + "the PDF shows it at its size on " +
               std::to_string(pdfTiles(size).size()) + " pages, row by row.";
    return measures + "the PDF shows it at " + std::to_string(int(scale * 100)) + " % of its size.";
}

MapFileKind checkMapFile(const std::string& path, std::optional<int> scale, bool tiles,
                         const std::string& prefix)
{
    // The checks run format first, then tiles, then whether a scale is allowed, then its range, so
    // only the first failure is reported.
    MapFileKind kind;
    kind.webPage = isWebPagePath(path);
    // A web page counts as SVG, since its map is drawn as SVG.
    const auto format = kind.webPage ? std::optional(PictureFormat::Svg) : pictureFormatOf(path);
    if (!format)
        throw MapRequestError("Cannot tell the image format of \"" + path +
                                  "\": the name must end in .png, .emf, .svg, .pdf or .html.",
                              false);
    kind.format = *format;
    if (tiles && (kind.webPage || kind.format != PictureFormat::Pdf))
        throw MapRequestError(prefix + "tile applies to PDF maps only: it puts a map larger "
                                       "than a PDF page may be on several pages.",
                              false);
    const bool png = kind.format == PictureFormat::Png && !kind.webPage;
    if (scale && !png)
        throw MapRequestError(prefix +
                                  "scale applies to PNG images only: EMF, SVG, PDF and web pages "
                                  "are drawn in lines and text, sharp at any size.",
                              false);
    // The range is checked only when a scale was asked: 0, for example, is rejected here, while no
    // scale passes.
    if (scale && (*scale < 1 || *scale > MaxPngScale))
        throw MapRequestError(prefix + "scale " + std::to_string(*scale) +
                                  " is out of range: use a whole number from 1 to " +
                                  std::to_string(MaxPngScale) + ".",
                              false);
    // Every error thrown in this function is marked as not being a column error.
    return kind;
}

void checkMapSeries(const ElementsList& list, std::optional<int> series, const std::string& prefix,
                    const std::string& projectName)
{
    if (list.pathwayType() == PathwayType::TimeBased) {
        const int columns = list.tippingTimeValuesCount();
        // A time-based project with no series asked falls back to column 0, which must still
        // exist.
        const int asked = series.value_or(0);
        // This error is flagged as a column error, like an index out of range.
        if (columns == 0)
            throw MapRequestError("The project has no tipping-time column to draw the map for.",
                                  true);
        if (asked < 0 || asked >= columns)
            throw MapRequestError(
                prefix + "series " + std::to_string(asked) + " is out of range: the project has " +
                    std::to_string(columns) + " tipping-time column(s), indexed from 0.",
                true);
    } else if (series) {
        // On a condition-based project any series that is asked, even 0, is rejected.
        throw MapRequestError(prefix +
                                  "series picks a tipping-time column of a time-based project; " +
                                  projectName + " is condition based.",
                              false);
    }
}

void saveMap(const Project& project, const std::string& path, PictureFormat format, int series,
             ElementId highlight, int scale, bool decisions, PdfPages pdfPages)
{
    // Streamed: the SVG or PDF of a large map goes to the file as it is drawn.
    saveStream(path, [&](const ByteSink& sink) {
        // This is the same writer that mapBytes uses, so a saved file and the returned bytes match
        // for the same arguments.
        writeMap(project, format, series, highlight, sink, scale, decisions, pdfPages);
    });
}

} // namespace vantrel
