// SPDX-License-Identifier: GPL-3.0-or-later
#include "importcommand.h"

#include "commands.h"
#include "exchange/projectimport.h"
#include "project/project.h"

#include <filesystem>

namespace vantrel::cli {

namespace {

// Equal text settles it. Otherwise the file system is asked, and the error code makes equivalent
// return false instead of throwing when a path cannot be compared, such as an output file not yet
// made.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// A sheet not named on the command line is passed on as nullopt without being read.
std::optional<exchange::Sheet> sheet(bool given, const std::string& path)
{
    if (!given)
        return std::nullopt;
    return exchange::readSheet(path, path);
}

} // namespace

int runImport(const std::vector<std::string>& argsIn, std::ostream&)
{
    auto args = argsIn;
    std::string elementsPath;
    std::string scenariosPath;
    std::string outPath;
    const bool hasElements = takeOption(args, "--elements", elementsPath);
    const bool hasScenarios = takeOption(args, "--scenarios", scenariosPath);
    const bool hasOut = takeOption(args, "--out", outPath);
    const bool timeBased = takeFlag(args, "--time-based");
    expectArgumentCount(args, 0, 1);
    if (!hasElements && !hasScenarios)
        throw UsageError("Name a sheet to take in: --elements FILE, --scenarios FILE or both.");
    // With no project argument the sheets build a new project, which needs both --out and
    // --elements.
    const bool newProject = args.empty();
    if (newProject && !hasOut)
        throw UsageError("--out PATH is needed: it names the new project.");
    if (newProject && !hasElements)
        throw UsageError("A new project is built from --elements FILE, with --scenarios FILE if "
                         "you have one.");
    if (!newProject && timeBased)
        throw UsageError("--time-based applies to a new project; \"" + args[0] +
                         "\" keeps its own type.");
    // The file that is saved: OUT when given, else the opened project itself.
    const std::string target = hasOut ? outPath : args[0];
    // Each named sheet is compared with the target, so that saving cannot replace a sheet being
    // read, as in --elements p.csv --out p.csv.
    for (const auto& [given, path] :
         {std::pair(hasElements, elementsPath), std::pair(hasScenarios, scenariosPath)})
        if (given && sameFile(target, path))
            throw UsageError("The project would be written over the sheet \"" + path +
                             "\"; name another file.");
    if (!newProject && hasOut)
        refuseToOverwrite(args[0], outPath);

    const auto elements = sheet(hasElements, elementsPath);
    const auto scenarios = sheet(hasScenarios, scenariosPath);
    if (newProject) {
        // elements holds a sheet here, since a new project without --elements was refused above.
        auto project = exchange::projectFromSheets(
            timeBased ? PathwayType::TimeBased : PathwayType::ConditionBased, *elements, scenarios);
        project->save(target);
        return 0;
    }
    auto project = openProject(args[0]);
    exchange::importSheets(*project, elements, scenarios);
    project->save(target);
    return 0;
}

} // namespace vantrel::cli
