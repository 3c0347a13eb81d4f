// SPDX-License-Identifier: GPL-3.0-or-later
#include "rendercommand.h"

#include "commands.h"
#include "guiapplication.h"
#include "htmlmap.h"
#include "mapexport.h"
#include "project/filenames.h"
#include "project/project.h"

#include <QString>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vantrel::cli {

std::string projectName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

int runRender(const std::vector<std::string>& argsIn, std::ostream&)
{
    auto args = argsIn;
    std::string outPath;
    std::string seriesText;
    std::string highlightText;
    std::string scaleText;
    if (!takeOption(args, "--out", outPath))
        throw UsageError("--out PATH is needed.");
    const bool hasSeries = takeOption(args, "--series", seriesText);
    const bool hasHighlight = takeOption(args, "--highlight", highlightText);
    const bool hasScale = takeOption(args, "--scale", scaleText);
    const bool decisions = takeFlag(args, "--monitoring");
    const bool tiles = takeFlag(args, "--tile");
    expectArgumentCount(args, 1, 1);
    refuseToOverwrite(args[0], outPath);
    const bool webPage = isWebPagePath(outPath);
    const auto format = webPage ? std::optional(PictureFormat::Svg) : pictureFormatOf(outPath);
    if (!format)
        throw UsageError("Cannot tell the image format of \"" + outPath +
                         "\": the name must end in .png, .emf, .svg, .pdf or .html.");
    if (tiles && (webPage || *format != PictureFormat::Pdf))
        throw UsageError("--tile applies to PDF maps only: it puts a map larger than a PDF "
                         "page may be on several pages.");
    const PdfPages pdfPages = tiles ? PdfPages::Tiled : PdfPages::ScaledToOnePage;
    const int series = hasSeries ? parseIntegerArgument(seriesText, "--series") : 0;
    const int highlightId = hasHighlight ? parseIntegerArgument(highlightText, "--highlight") : 0;
    int scale = 1;
    if (hasScale) {
        if (*format != PictureFormat::Png)
            throw UsageError("--scale applies to PNG images only: EMF, SVG, PDF and web pages "
                             "are drawn in lines and text, sharp at any size.");
        scale = parseIntegerArgument(scaleText, "--scale");
        if (scale < 1 || scale > MaxPngScale)
            throw UsageError("--scale " + scaleText + " is out of range: use a whole number " +
                             "from 1 to " + std::to_string(MaxPngScale) + ".");
    }

    const auto project = openProject(args[0]);
    const ElementsList& list = project->elements();
    if (list.pathwayType() == PathwayType::TimeBased) {
        const int columns = list.tippingTimeValuesCount();
        if (series < 0 || series >= columns)
            throw UsageError("--series " + seriesText + " is out of range: the project has " +
                             std::to_string(columns) + " tipping-time column(s), indexed from 0.");
    } else if (hasSeries) {
        throw UsageError("--series picks a tipping-time column of a time-based project; \"" +
                         args[0] + "\" is condition based.");
    }
    ElementId highlight = ElementId::None;
    if (hasHighlight) {
        highlight = elementId(highlightId);
        if (list.findIndex(highlight) < 0)
            throw UsageError("There is no element with ID " + highlightText + ".");
    }

    ensureGuiApplication();
    applyRegionalSettings(project->graphics());
    if (webPage)
        saveMapHtml(*project, outPath, projectName(args[0]), series, highlight, decisions);
    else
        saveMap(*project, outPath, *format, series, highlight, scale, decisions, pdfPages);
    if (*format == PictureFormat::Pdf && !webPage)
        if (const auto note = mapPdfNote(*project, pdfPages))
            std::cerr << *note << "\n";
    return 0;
}

} // namespace vantrel::cli
