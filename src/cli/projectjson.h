// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/filetext.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace vantrel {
class Element;
class Project;
class ScenarioTable;
} // namespace vantrel

namespace vantrel::cli {

/// Version of the `info --json` layout; raised whenever a field changes meaning or goes away
/// (new fields do not raise it).
constexpr int InfoJsonFormat = 1;

/// JSON string literal; bytes that are not valid UTF-8 become U+FFFD so the output stays valid.
std::string jsonString(const std::string& s);

/// "action", "sequence" or "combine".
const char* elementKind(const Element& element);

/// A colour as scripts want it: "#rrggbb" as the map paints it, nothing for "no colour".
std::optional<std::string> colorHex(Color color);

/// Whether scenario `scenario` reaches `value` within the timeframe, read in the direction in
/// which its series runs from the begin to the end year (a falling series reaches the values
/// below its start). A flat series reaches only its own level. When this is false the year the
/// table gives for the value is a stand-in (the end year, or the begin year of a flat series),
/// not a year in which the value is reached.
bool scenarioReachesValue(const ScenarioTable& scenarios, int scenario, double value);

/// Whether the element's tipping point lies within the timeframe under time column `column`.
bool tippingPointReached(const Project& project, const Element& element, int column);

/// Writes the `info --json` document (format InfoJsonFormat) for a project read from `path`.
void writeInfoJson(const Project& project, const std::string& path, std::ostream& out);

} // namespace vantrel::cli
