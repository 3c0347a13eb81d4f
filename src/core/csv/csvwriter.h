// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/bytesink.h"

#include <functional>
#include <string>
#include <vector>

namespace vantrel {

/// A table as rows of cell texts, the first row first.
using TextRows = std::vector<std::vector<std::string>>;

/// The text forms in which grids leave the program. Cells are taken as UTF-8 and written as
/// they are; nothing here reads these forms back.
namespace csvwriter {

/// The byte-order mark that opens every exported file, so that spreadsheets read it as UTF-8.
inline constexpr const char* Utf8Bom = "\xEF\xBB\xBF";

/// One cell of a comma-separated line: as it is, or in double quotes with every quote doubled
/// when it holds a comma, a double quote, a carriage return or a line feed.
std::string csvCell(const std::string& text);

/// The rows as comma-separated lines, each ended by CR LF, without byte-order mark: what is
/// appended to a file that already has its mark.
std::string csvLines(const TextRows& rows);

/// A whole exported file: the byte-order mark followed by csvLines.
std::string csvFile(const TextRows& rows);

/// As csvFile, for `rowCount` rows made one at a time by `row` and handed to `sink` in blocks,
/// so that a large table is never held whole.
void writeCsvFile(int rowCount, const std::function<std::vector<std::string>(int)>& row,
                  const ByteSink& sink);

/// The rows as tab-separated text for the clipboard, each row ended by a line feed. A cell that
/// holds a tab, a line break or a double quote is put in double quotes with quotes doubled, as
/// spreadsheets copy such cells, so that pasting gives back the same cells.
std::string tabText(const TextRows& rows);

} // namespace csvwriter
} // namespace vantrel
