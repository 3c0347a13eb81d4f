// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantrel::cli {

/// vantrel-cli export KIND FILE --out PATH: writes one view of FILE (KIND "table": the action
/// table) to PATH, byte for byte as the window exports it.
int runExport(const std::vector<std::string>& args, std::ostream& out);
/// Writes the monitoring plan as the window's monitoring screen exports it.
int runMonitoring(const std::vector<std::string>& args, std::ostream& out);

/// The names of the export kinds, in the order --help lists them, separated by ", ".
std::string exportKindNames();

} // namespace vantrel::cli
