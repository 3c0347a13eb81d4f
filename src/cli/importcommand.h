// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantrel::cli {

/// vantrel-cli import [FILE] [--elements E.csv] [--scenarios S.csv] [--time-based] [--out OUT]:
/// without FILE, a new project from the sheets (elements needed) saved as OUT; with FILE, its
/// elements and/or scenarios replaced by the sheets', saved over FILE (atomically) or as OUT.
int runImport(const std::vector<std::string>& args, std::ostream& out);

} // namespace vantrel::cli
