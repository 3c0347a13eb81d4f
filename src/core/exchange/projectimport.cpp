// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/projectimport.h"

#include "exchange/elementscsv.h"
#include "exchange/importproblems.h"
#include "exchange/scenarioscsv.h"
#include "project/atomicfile.h"
#include "project/project.h"

#include <algorithm>

namespace vantrel::exchange {

namespace {

/// Reads both sheets, gathering the problems of each, so that the user sees all at once.
template <class ReadElements, class ReadScenarios>
void readBoth(ReadElements readElements, ReadScenarios readScenarios)
{
    // Problems of the elements sheet come first, then those of the scenarios sheet. Only
    // ImportError is caught: any other exception from the first reader stops both, and the second
    // never runs.
    std::vector<std::string> problems;
    try {
        readElements();
    } catch (const ImportError& e) {
        problems = e.problems();
    }
    try {
        readScenarios();
    } catch (const ImportError& e) {
        problems.insert(problems.end(), e.problems().begin(), e.problems().end());
    }
    if (!problems.empty())
        throw ImportError(std::move(problems));
}

/// A time-based project's scenarios are its tipping-time columns: a sheet may set their
/// parameters and colours, matched by name, and holds no yearly values. The sheet in the
/// project's order, or every problem.
ScenariosSheet asColumnScenarios(const Project& project, const ScenariosSheet& sheet,
                                 const std::string& file)
{
    // Any yearly value stops the check at once with one problem. A time-based project has no year
    // rows for such values to go into.
    Problems problems(file);
    for (const auto& row : sheet.values)
        for (const auto& v : row)
            if (v) {
                problems.add("a time-based project holds no scenario values by year; the sheet "
                             "may give the parameters of its tipping-time columns only.");
                problems.throwIfAny();
            }
    const ScenarioTable& table = project.scenarios();
    ScenariosSheet ordered;
    std::vector<bool> used(sheet.names.size(), false);
    // For each of the project's columns, in project order, the first unused sheet column of the
    // same name is taken. A name given twice in the sheet therefore leaves its second copy unused,
    // and it is reported below as unknown.
    for (int k = 0; k < table.scenarioCount(); ++k) {
        std::size_t at = sheet.names.size();
        for (std::size_t n = 0; n < sheet.names.size() && at == sheet.names.size(); ++n)
            if (!used[n] && sheet.names[n] == table.scenarioName(k))
                at = n;
        if (at == sheet.names.size()) {
            problems.add("the sheet has no column for the tipping-time column \"" +
                         table.scenarioName(k) + "\".");
            continue;
        }
        used[at] = true;
        ordered.names.push_back(sheet.names[at]);
        ordered.parameters.push_back(sheet.parameters[at]);
        // `colours` is empty when the sheet has no Colour row, so the index is checked before it
        // is read.
        ordered.colours.push_back(at < sheet.colours.size() ? sheet.colours[at] : std::nullopt);
    }
    for (std::size_t n = 0; n < sheet.names.size(); ++n)
        if (!used[n])
            problems.add("the project has no tipping-time column \"" + sheet.names[n] + "\".");
    problems.throwIfAny();
    return ordered;
}

/// Sheets larger than this are not what a spreadsheet or a climate service writes.
constexpr std::size_t MaxSheetSize = std::size_t{512} * 1024 * 1024;

} // namespace

Sheet readSheet(const std::string& path, std::string name)
{
    // The size cap stops a huge or unbounded input before any of it is parsed.
    return Sheet{readWholeFile(path, MaxSheetSize), std::move(name)};
}

std::unique_ptr<Project> projectFromSheets(PathwayType type, const Sheet& elements,
                                           const std::optional<Sheet>& scenarios)
{
    ElementsSheet elementSheet;
    std::optional<ScenariosSheet> scenarioSheet;
    // Both sheets are parsed and checked before any project exists, so on any problem nothing is
    // made.
    readBoth([&] { elementSheet = readElementsCsv(elements.bytes, elements.name, type); },
             [&] {
                 if (scenarios)
                     scenarioSheet = readScenariosCsv(scenarios->bytes, scenarios->name, {});
             });
    // With no scenarios sheet, or one without year rows, `begin` stays empty and the project takes
    // its default first year.
    std::optional<std::int32_t> begin;
    const bool timeBased = type == PathwayType::TimeBased;
    if (!timeBased && scenarioSheet && !scenarioSheet->years.empty())
        begin = scenarioSheet->years.front();
    auto project = Project::newProject(type, begin);
    if (!timeBased && scenarioSheet && !scenarioSheet->years.empty()) {
        const std::int32_t last = scenarioSheet->years.back();
        // A sheet with a single year row gives last == begin, and that is refused. For example,
        // rows 2020 to 2100 give the timeframe 2020 to 2100.
        if (last <= project->beginYear())
            throw ImportError({scenarios->name + ": the years run from " +
                               std::to_string(project->beginYear()) + " to " +
                               std::to_string(last) + "; a timeframe needs at least two years."});
        project->setEndYear(last);
        // If the project does not take the end year as given, the years are longer than it can
        // hold. Reading endYear() back is how that is found.
        if (project->endYear() != last)
            throw ImportError({scenarios->name + ": the years " + std::to_string(*begin) + " to " +
                               std::to_string(last) +
                               " make a timeframe longer than Vantrel keeps."});
    }
    if (type == PathwayType::TimeBased) {
        // Years count from 0; the timeframe reaches the last tipping year, so that every
        // element is drawn.
        std::int32_t last = project->endYear();
        // Starts from the default end year and raises it to the largest tipping year of any
        // element, so a timeframe is never shortened here.
        for (const ElementData& d : elementSheet.elements)
            for (const std::int32_t year : d.tippingTimeValues)
                last = std::max(last, year);
        if (last > project->endYear())
            project->setEndYear(last);
        if (project->endYear() != last)
            throw ImportError({elements.name + ": the tipping years reach " + std::to_string(last) +
                               ", beyond the longest timeframe Vantrel keeps."});
    }
    // Time-based projects take their elements first. Their tipping-time columns become the
    // scenarios, and asColumnScenarios matches the sheet against those.
    if (timeBased) {
        // The columns, and with them the scenarios, come from the elements sheet.
        applyElements(*project, elementSheet, true);
        if (scenarioSheet)
            replaceScenarios(*project,
                             scenariosOf(*project, asColumnScenarios(*project, *scenarioSheet,
                                                                     scenarios->name)));
        return project;
    }
    // Condition-based projects take their scenarios before their elements, in the same order
    // importSheets uses.
    if (scenarioSheet)
        replaceScenarios(*project, scenariosOf(*project, *scenarioSheet));
    applyElements(*project, elementSheet, true);
    return project;
}

void importSheets(Project& project, const std::optional<Sheet>& elements,
                  const std::optional<Sheet>& scenarios)
{
    // All reading and checking happens inside readBoth, before the project is touched. That is
    // what leaves the project unchanged on any ImportError.
    const PathwayType type = project.elements().pathwayType();
    std::optional<ElementsSheet> elementSheet;
    std::optional<ScenariosSheet> scenarioSheet;
    readBoth(
        [&] {
            if (!elements)
                return;
            std::vector<std::string> columns;
            // The project's current column captions are passed only for time-based projects, whose
            // columns the elements sheet must match.
            for (int c = 0; c < project.elements().tippingTimeValuesCount(); ++c)
                columns.push_back(project.elements().tippingTimeColumnCaptions(c));
            elementSheet = readElementsCsv(elements->bytes, elements->name, type,
                                           type == PathwayType::TimeBased ? &columns : nullptr);
        },
        [&] {
            // Scenario years are checked against the project's own timeframe, which an import
            // never changes.
            if (scenarios)
                scenarioSheet = readScenariosCsv(scenarios->bytes, scenarios->name,
                                                 std::pair(project.beginYear(), project.endYear()));
        });
    // The match against the columns also runs before anything changes, so its problems leave the
    // project as it was.
    if (scenarioSheet && type == PathwayType::TimeBased)
        scenarioSheet = asColumnScenarios(project, *scenarioSheet, scenarios->name);
    // Scenarios first: the rows proposed for elements leave room for the scenarios' strips.
    if (scenarioSheet)
        replaceScenarios(project, scenariosOf(project, *scenarioSheet));
    if (elementSheet)
        applyElements(project, *elementSheet);
}

} // namespace vantrel::exchange
