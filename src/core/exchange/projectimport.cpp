// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/projectimport.h"

#include "exchange/elementscsv.h"
#include "exchange/importproblems.h"
#include "exchange/scenarioscsv.h"
#include "project/project.h"

namespace vantrel::exchange {

namespace {

/// Reads both sheets, gathering the problems of each, so that the user sees all at once.
template <class ReadElements, class ReadScenarios>
void readBoth(ReadElements readElements, ReadScenarios readScenarios)
{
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

void refuseTimeBasedScenarios(PathwayType type, const std::optional<Sheet>& scenarios)
{
    if (scenarios && type == PathwayType::TimeBased)
        throw ImportError({scenarios->name +
                           ": a time-based project has no scenario values to take in; its "
                           "tipping years stand in the elements."});
}

} // namespace

std::unique_ptr<Project> projectFromSheets(PathwayType type, const Sheet& elements,
                                           const std::optional<Sheet>& scenarios)
{
    refuseTimeBasedScenarios(type, scenarios);
    ElementsSheet elementSheet;
    std::optional<ScenariosSheet> scenarioSheet;
    readBoth([&] { elementSheet = readElementsCsv(elements.bytes, elements.name, type); },
             [&] {
                 if (scenarios)
                     scenarioSheet = readScenariosCsv(scenarios->bytes, scenarios->name, {});
             });
    std::optional<std::int32_t> begin;
    if (scenarioSheet && !scenarioSheet->years.empty())
        begin = scenarioSheet->years.front();
    auto project = Project::newProject(type, begin);
    if (scenarioSheet && !scenarioSheet->years.empty()) {
        const std::int32_t last = scenarioSheet->years.back();
        if (last <= project->beginYear())
            throw ImportError({scenarios->name + ": the years run from " +
                               std::to_string(project->beginYear()) + " to " +
                               std::to_string(last) + "; a timeframe needs at least two years."});
        project->setEndYear(last);
        if (project->endYear() != last)
            throw ImportError({scenarios->name + ": the years " + std::to_string(*begin) + " to " +
                               std::to_string(last) +
                               " make a timeframe longer than Vantrel keeps."});
    }
    applyElements(*project, elementSheet, true);
    if (scenarioSheet)
        replaceScenarios(*project, scenariosOf(*project, *scenarioSheet));
    return project;
}

void importSheets(Project& project, const std::optional<Sheet>& elements,
                  const std::optional<Sheet>& scenarios)
{
    const PathwayType type = project.elements().pathwayType();
    refuseTimeBasedScenarios(type, scenarios);
    std::optional<ElementsSheet> elementSheet;
    std::optional<ScenariosSheet> scenarioSheet;
    readBoth(
        [&] {
            if (elements)
                elementSheet = readElementsCsv(elements->bytes, elements->name, type,
                                               type == PathwayType::TimeBased
                                                   ? project.elements().tippingTimeValuesCount()
                                                   : -1);
        },
        [&] {
            if (scenarios)
                scenarioSheet = readScenariosCsv(scenarios->bytes, scenarios->name,
                                                 std::pair(project.beginYear(), project.endYear()));
        });
    if (elementSheet)
        applyElements(project, *elementSheet);
    if (scenarioSheet)
        replaceScenarios(project, scenariosOf(project, *scenarioSheet));
}

} // namespace vantrel::exchange
