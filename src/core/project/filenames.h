// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

/// Replaces the extension of the file name at the end of `path` by `extension` (which includes
/// its dot), or appends it when the name has none. A leading dot of a name ("/tmp/.map") does
/// not start an extension, so the name itself is never lost.
std::string replaceExtension(const std::string& path, std::string_view extension);

/// The extension of the file name at the end of `path`, with its dot; empty when the name has
/// none (a leading dot does not start one).
std::string extensionOf(const std::string& path);

/// The file an export writes and the format it writes there.
struct ExportName {
    std::string path;
    /// Position of the format among the offered ones.
    int format = 0;
};

/// Decides where and as what an export is written, from the name the user chose, the filter
/// chosen and the extensions of the offered formats (with their dots, in filter order). The
/// extension the user typed decides where it can: one that matches the chosen filter, in any
/// letter case, is kept; one that names another offered format picks that format. Any other
/// name gets the chosen filter's extension in upper case, in place of its own.
ExportName exportFileName(const std::string& chosen, int filterIndex,
                          const std::vector<std::string>& offered);

/// Measures the width of a text in the unit of `maxWidth` (pixels of the window's font).
using TextWidth = std::function<int(const std::string&)>;

/// Shortens a file path for a window title: a path that fits in `maxWidth` is returned whole;
/// otherwise leading folders are replaced by "..." one at a time, keeping the drive (or root)
/// and the file name ("C:\a\b\c\coast.pathway" may become "C:\...\c\coast.pathway"). When even
/// that does not fit, the drive goes too; the file name itself is always kept whole.
std::string shortenPathToWidth(const std::string& path, int maxWidth, const TextWidth& width);

} // namespace vantrel
