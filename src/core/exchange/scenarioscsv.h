// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scenarios/scenariotable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class Project;

namespace exchange {

/// The scenarios as a sheet, in the layout of the scenario screen's export: a header row with
/// the scenario names after the year column, one row per year, then the names again and one row
/// per economic parameter ("Discount Rate [%]" and so on), as kept with two decimals. Values
/// stand where they were entered, and the cells the table interpolates stay empty; a last row
/// "Colour" gives each scenario's colour; so the sheet gives back the same scenarios. CSV as
/// every export writes it.
inline constexpr const char* ColourLabel = "Colour";

std::string scenariosCsvBytes(const Project& project);

/// What a sheet of scenarios holds, checked whole.
struct ScenariosSheet {
    std::vector<std::string> names;
    /// The years the sheet gives, in order, and each scenario's value in each (none where empty).
    std::vector<std::int32_t> years;
    std::vector<std::vector<std::optional<double>>> values;
    /// Each scenario's parameters where the sheet gives them.
    std::vector<std::optional<ScenarioTable::Parameters>> parameters;
    /// Each scenario's colour where the sheet gives one (a "Colour" row after the parameters).
    std::vector<std::optional<Color>> colours;
};

/// Reads a sheet of scenarios. A value is taken as entered wherever the sheet holds one (a
/// climate service's series, or the screen's export with its interpolated years, gives the same
/// curve). With `begin` and `end`, years outside that timeframe are problems; without (a new
/// project) the first and last year rows set it. Throws ImportError with every problem.
ScenariosSheet readScenariosCsv(std::string_view bytes, const std::string& file,
                                std::optional<std::pair<std::int32_t, std::int32_t>> timeframe);

/// The project's scenarios replaced by the sheet's: a scenario of the same name keeps its colour
/// (and its parameters when the sheet has none); new ones take palette colours.
std::vector<ScenarioTable::ScenarioData> scenariosOf(const Project& project,
                                                     const ScenariosSheet& sheet);

/// Replaces every scenario of the project by `scenarios` (as scenariosOf makes them).
void replaceScenarios(Project& project, std::vector<ScenarioTable::ScenarioData> scenarios);

} // namespace exchange
} // namespace vantrel
