// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementid.h"

#include <string>

namespace vantrel {

class Project;

/// The interactive web map: one self-contained HTML5 page that opens offline in any browser.
/// It holds the map as inline SVG, exactly as the SVG export draws it (one drawing per
/// tipping-time column of a time-based project), the data of its tooltips, and a small script
/// and style sheet written inline under a content security policy that allows those two and
/// nothing else: no request of any kind leaves the page. The reader points at (or tabs to) an
/// element for its caption, tipping condition, start and tipping years under each scenario or
/// tipping-time column and its costs; clicks it to highlight its pathway as the map view does
/// (Escape clears); and chooses the scenario row (or tipping-time column) shown.
///
/// `title` heads the page (the project's name); `series` is the tipping-time column shown
/// first, `highlight` the element highlighted first (none for none). Decision points are drawn
/// when `decisions` is set. Needs a QGuiApplication.
std::string mapHtml(const Project& project, const std::string& title, int series = 0,
                    ElementId highlight = ElementId::None, bool decisions = false);

/// Writes the page to `path` in full to a temporary file first, as every export does.
void saveMapHtml(const Project& project, const std::string& path, const std::string& title,
                 int series = 0, ElementId highlight = ElementId::None, bool decisions = false);

} // namespace vantrel
