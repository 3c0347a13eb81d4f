// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "picturewriter.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::cli {

/// vantrel-cli render FILE --out PATH [--series K] [--highlight ID] [--scale N]: writes the
/// pathway map of FILE as a PNG, EMF, SVG or PDF picture, or as an interactive web page (.html,
/// .htm), chosen by the extension of PATH; a PNG N times the size of the drawing area.
int runRender(const std::vector<std::string>& args, std::ostream& out);

/// A project's name as a page heads it: the file name without folder and extension.
std::string projectName(const std::string& path);

} // namespace vantrel::cli
