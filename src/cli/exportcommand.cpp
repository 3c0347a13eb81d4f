// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportcommand.h"

#include "actions/actiontable.h"
#include "commands.h"
#include "csv/csvwriter.h"
#include "exchange/elementscsv.h"
#include "exchange/scenarioscsv.h"
#include "guiapplication.h"
#include "monitoring/decisionpoints.h"
#include "project/filenames.h"
#include "project/project.h"
#include "rendercommand.h"
#include "scenariochartexport.h"
#include "scenarios/scenariotablerows.h"
#include "scorecardexport.h"

namespace vantrel::cli {

namespace {

/// One kind of export: what it writes for a project that opened.
struct ExportKind {
    const char* name;
    /// The bytes written to `outPath`; a kind with several formats picks one by its name.
    std::string (*bytes)(const Project& project, const std::string& outPath, PaperSize paper);
    /// Throws UsageError for an output name the kind cannot write; none when any name does.
    void (*checkOut)(const std::string& outPath) = nullptr;
    /// For a kind that may grow large: the bytes streamed into a sink instead, so that the
    /// file is never held whole.
    void (*stream)(const Project& project, const ByteSink& sink) = nullptr;
};

/// The window's table export: every column, those the window hides included, numbers with a
/// decimal point.
void actionTableCsv(const Project& project, const ByteSink& sink)
{
    actiontable::writeCsv(actiontable::ActionTable(project, nullptr, '.'), sink);
}

/// The scenario screen's export: the yearly values, then the economic parameters.
std::string scenariosCsv(const Project& project, const std::string&, PaperSize)
{
    return scenariotablerows::csvBytes(project.scenarios());
}

bool isCsvName(const std::string& path)
{
    std::string ext = extensionOf(path);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext == ".csv";
}

void checkScoreCardName(const std::string& outPath)
{
    if (!isCsvName(outPath) && !pictureFormatOf(outPath))
        throw UsageError("Cannot tell the format of \"" + outPath +
                         "\": the name must end in .csv, .png, .emf, .svg or .pdf.");
}

/// The scorecard's export: the card as CSV, or as a PNG, EMF, SVG or PDF picture, by the
/// extension.
std::string scoreCard(const Project& project, const std::string& outPath, PaperSize paper)
{
    if (isCsvName(outPath))
        return scoreCardCsvBytes(project);
    ensureGuiApplication();
    return scoreCardPictureBytes(project, *pictureFormatOf(outPath), {}, paper);
}

void checkPictureName(const std::string& outPath)
{
    if (!pictureFormatOf(outPath))
        throw UsageError("Cannot tell the format of \"" + outPath +
                         "\": the name must end in .png, .emf, .svg or .pdf.");
}

/// The scenario screen's chart: every scenario's curve and every action's tipping condition,
/// with the crossings, as the screen draws it.
std::string scenarioChart(const Project& project, const std::string& outPath, PaperSize)
{
    ensureGuiApplication();
    return scenarioChartBytes(project, *pictureFormatOf(outPath),
                              scenariochart::ConditionFilter::AllActions, 0);
}

const std::vector<ExportKind>& exportKinds()
{
    static const std::vector<ExportKind> kinds{
        {"table", nullptr, nullptr, actionTableCsv},
        {"elements",
         [](const Project& project, const std::string&, PaperSize) {
             return exchange::elementsCsvBytes(project);
         }},
        {"scenarios", scenariosCsv},
        {"scorecard", scoreCard, checkScoreCardName},
        {"scenario-chart", scenarioChart, checkPictureName},
    };
    return kinds;
}

const ExportKind& findKind(const std::string& name)
{
    for (const auto& kind : exportKinds())
        if (name == kind.name)
            return kind;
    throw UsageError("Unknown export kind '" + name + "': use " + exportKindNames() + ".");
}

} // namespace

std::string exportKindNames()
{
    std::string names;
    for (const auto& kind : exportKinds())
        names += (names.empty() ? "" : ", ") + std::string(kind.name);
    return names;
}

int runMonitoring(const std::vector<std::string>& argsIn, std::ostream&)
{
    auto args = argsIn;
    std::string outPath;
    if (!takeOption(args, "--out", outPath))
        throw UsageError("--out PATH is needed.");
    expectArgumentCount(args, 1, 1);
    refuseToOverwrite(args[0], outPath);
    const auto project = openProject(args[0]);
    saveBytes(outPath, [&] { return monitoring::planCsvBytes(*project); });
    return 0;
}

int runExport(const std::vector<std::string>& argsIn, std::ostream&)
{
    auto args = argsIn;
    if (args.empty() || args[0].starts_with("--"))
        throw UsageError("Name what to export first: " + exportKindNames() + ".");
    const ExportKind& kind = findKind(args[0]);
    args.erase(args.begin());
    std::string outPath;
    if (!takeOption(args, "--out", outPath))
        throw UsageError("--out PATH is needed.");
    // The scenarios as entered, without the years the table interpolates: the sheet that
    // import takes back unchanged.
    const bool entered = takeFlag(args, "--entered");
    if (entered && std::string(kind.name) != "scenarios")
        throw UsageError("--entered applies to the scenarios.");
    // A scorecard taller than a page is printed on pages of this paper; by default the
    // paper of the user's region.
    std::string pageText;
    std::optional<PaperSize> paper = paperOfLocale(QLocale());
    if (takeOption(args, "--page", pageText)) {
        if (std::string(kind.name) != "scorecard")
            throw UsageError("--page applies to the scorecard.");
        paper = paperSizeOf(pageText);
        if (!paper)
            throw UsageError("Unknown paper '" + pageText + "': use a4 or letter.");
    }
    expectArgumentCount(args, 1, 1);
    refuseToOverwrite(args[0], outPath);
    if (entered) {
        const auto project = openProject(args[0]);
        saveBytes(outPath, [&] { return exchange::scenariosCsvBytes(*project); });
        return 0;
    }
    if (kind.checkOut)
        kind.checkOut(outPath);

    const auto project = openProject(args[0]);
    if (kind.stream)
        saveStream(outPath, [&](const ByteSink& sink) { kind.stream(*project, sink); });
    else
        saveBytes(outPath, [&] { return kind.bytes(*project, outPath, *paper); });
    return 0;
}

} // namespace vantrel::cli
