// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportcommand.h"

#include "actions/actiontable.h"
#include "commands.h"
#include "csv/csvwriter.h"
#include "project/atomicfile.h"
#include "project/project.h"
#include "scenarios/scenariotablerows.h"

#include <filesystem>
#include <system_error>

namespace vantrel::cli {

namespace {

/// One kind of export: what it writes for a project that opened.
struct ExportKind {
    const char* name;
    std::string (*bytes)(const Project& project);
};

/// The window's table export: every column, those the window hides included, numbers with a
/// decimal point.
std::string actionTableCsv(const Project& project)
{
    return csvwriter::csvFile(actiontable::ActionTable(project, nullptr, '.').texts());
}

/// The scenario screen's export: the yearly values, then the economic parameters.
std::string scenariosCsv(const Project& project)
{
    return scenariotablerows::csvBytes(project.scenarios());
}

const std::vector<ExportKind>& exportKinds()
{
    static const std::vector<ExportKind> kinds{
        {"table", actionTableCsv},
        {"scenarios", scenariosCsv},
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

/// Writing the export over the project it was read from would lose the project.
void refuseToOverwrite(const std::string& projectPath, const std::string& outPath)
{
    std::error_code ec;
    if (std::filesystem::equivalent(projectPath, outPath, ec))
        throw UsageError("--out " + outPath + " is the project itself; name another file.");
}

} // namespace

std::string exportKindNames()
{
    std::string names;
    for (const auto& kind : exportKinds())
        names += (names.empty() ? "" : ", ") + std::string(kind.name);
    return names;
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
    expectArgumentCount(args, 1, 1);
    refuseToOverwrite(args[0], outPath);

    const auto project = openProject(args[0]);
    writeFileAtomically(outPath, kind.bytes(*project));
    return 0;
}

} // namespace vantrel::cli
