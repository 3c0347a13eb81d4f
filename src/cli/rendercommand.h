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

/// The picture format a file name asks for by its extension, in any letter case; none for
/// any other name.
std::optional<PictureFormat> pictureFormatOf(const std::string& path);

/// Whether a file name asks for a web page (.html or .htm, in any letter case).
bool isWebPagePath(const std::string& path);
/// A project's name as a page heads it: the file name without folder and extension.
std::string projectName(const std::string& path);
/// Fonts and painting need a GUI application; without a display it runs offscreen.
void ensureGuiApplication();

} // namespace vantrel::cli
