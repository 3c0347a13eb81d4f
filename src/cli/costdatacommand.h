// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantrel::cli {

/// vantrel-cli cost-data FILE --element ID --column K --out PATH: writes the cost-benefit detail
/// table of one element under one scenario (condition based) or tipping-time column (time
/// based) to PATH, byte for byte as the window's export of that screen.
int runCostData(const std::vector<std::string>& args, std::ostream& out);

} // namespace vantrel::cli
