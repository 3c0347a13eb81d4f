// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/element.h"

#include <memory>
#include <optional>
#include <string>

namespace vantrel {

class Project;

namespace exchange {

/// A sheet to take in: its bytes and the name its problems are reported under.
struct Sheet {
    std::string bytes;
    std::string name;
};

/// Reads a sheet from `path`, reported under `name`. Files larger than any sheet a spreadsheet
/// or a climate service writes, pipes and devices are refused (FileError).
Sheet readSheet(const std::string& path, std::string name);

/// A new project of `type` built from a sheet of elements and, optionally, one of scenarios,
/// whose first and last year rows set the timeframe (condition based); everything else is a new
/// project's. A time-based project's scenarios are its tipping-time columns: their sheet gives
/// their parameters and colours by name, and no values. Throws ImportError with every problem of
/// both sheets; nothing is made then.
std::unique_ptr<Project> projectFromSheets(PathwayType type, const Sheet& elements,
                                           const std::optional<Sheet>& scenarios);

/// Replaces the elements and/or the scenarios of a project by the sheets' and keeps everything
/// else. Both sheets are read whole before anything changes: on any problem (ImportError) the
/// project is as it was.
void importSheets(Project& project, const std::optional<Sheet>& elements,
                  const std::optional<Sheet>& scenarios);

} // namespace exchange
} // namespace vantrel
