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

// Implements the render command: runRender takes the options from the argument list, checks the
// output kind, scale, series and highlight, then draws the map as a picture or a web page.
// projectName gives that web page its heading. Every complaint about the request reaches the user
// as a UsageError. The GUI application is set up only after all checks have passed.
std::string projectName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // Only '/' separates folders: "maps/delta.v1.vtp" becomes "delta.v1". dot > 0 keeps a name
    // that starts with its only dot, such as ".project", whole.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

int runRender(const std::vector<std::string>& argsIn, std::ostream&)
{
    // Works on a copy so the options can be taken from it before the remaining arguments are
    // counted.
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
    // A request the map cannot be drawn for is the user's to mend.
    const auto request = [](const auto& check) {
        try {
            return check();
        } catch (const MapRequestError& e) {
            throw UsageError(e.what());
        }
    };
    const std::optional<int> series =
        hasSeries ? std::optional(parseIntegerArgument(seriesText, "--series")) : std::nullopt;
    const int highlightId = hasHighlight ? parseIntegerArgument(highlightText, "--highlight") : 0;
    std::optional<int> scale;
    if (hasScale) {
        // Whether a scale applies is told before whether it is a number.
        request([&] { return checkMapFile(outPath, 1, tiles, "--"); });
        // Parsed only after the first check, so "--scale x" with an output that takes no scale is
        // reported as not taking a scale rather than as not a number.
        scale = parseIntegerArgument(scaleText, "--scale");
    }
    // The second check uses the parsed scale, or none, and tells whether the output is a web page
    // and which picture format it has.
    const MapFileKind kind = request([&] { return checkMapFile(outPath, scale, tiles, "--"); });
    const PdfPages pdfPages = tiles ? PdfPages::Tiled : PdfPages::ScaledToOnePage;

    const auto project = openProject(args[0]);
    const ElementsList& list = project->elements();
    // Needs the opened project's elements, so it comes after the file is read; the file name goes
    // into any message in quotes.
    request([&] { checkMapSeries(list, series, "--", "\"" + args[0] + "\""); });
    ElementId highlight = ElementId::None;
    if (hasHighlight) {
        highlight = elementId(highlightId);
        // findIndex gives a negative index for an ID that no element has.
        if (list.findIndex(highlight) < 0)
            throw UsageError("There is no element with ID " + highlightText + ".");
    }

    ensureGuiApplication();
    applyRegionalSettings(project->graphics());
    // Without --series the map is drawn for time column 0.
    const int column = series.value_or(0);
    if (kind.webPage)
        saveMapHtml(*project, outPath, projectName(args[0]), column, highlight, decisions);
    else
        saveMap(*project, outPath, kind.format, column, highlight, scale.value_or(1), decisions,
                pdfPages);
    // Only a PDF picture can get a note from mapPdfNote; it goes to standard error, not to the out
    // stream.
    if (kind.format == PictureFormat::Pdf && !kind.webPage)
        if (const auto note = mapPdfNote(*project, pdfPages))
            std::cerr << *note << "\n";
    return 0;
}

} // namespace vantrel::cli
