// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv/csvreader.h"
#include "model/filetext.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel {

/// A sheet that cannot be taken in, with every problem found in it, each naming the file, the
/// row and the column and what was expected there. Nothing of such a sheet is taken.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    std::vector<std::string> m_problems;
};

namespace exchange {

/// Gathers the problems of one file; after this many the rest would tell the user nothing new.
class Problems {
public:
    static constexpr std::size_t MaxProblems = 50;
    explicit Problems(std::string file) : m_file(std::move(file)) {}

    /// A problem at a row (the file's line) and column (its header; empty for the whole row).
    void add(int line, const std::string& column, const std::string& message);
    /// A problem of the whole file.
    void add(const std::string& message);
    bool empty() const { return m_list.empty(); }
    /// Throws ImportError when there is any.
    void throwIfAny() const;
    std::vector<std::string>& list() { return m_list; }
    const std::string& file() const { return m_file; }

private:
    std::string m_file;
    std::vector<std::string> m_list;
    std::size_t m_dropped = 0;
};

/// Parses a file's bytes as CSV; a file that is not CSV is one problem, thrown at once.
csvreader::Table parseCsv(std::string_view bytes, const std::string& file);

/// A header cell as it is matched: spaces at the ends dropped, letters in lower case, "color"
/// read as "colour".
std::string headerKey(std::string_view header);

/// Reads a number of a cell: "," is the decimal comma in files that separate cells by ";",
/// and digits may be grouped by thousands. Empty cells are not numbers.
std::optional<double> cellNumber(std::string_view text, char separator, std::string* why);
std::optional<std::int32_t> cellWholeNumber(std::string_view text, char separator,
                                            std::string* why);

/// A colour as a sheet writes it: #rrggbb, or for a colour that is not plain red, green and blue
/// (a system colour) as the project file names it, so that it comes back as it was.
std::string colourText(Color color);
/// A colour a sheet gives: #rrggbb or as a project file names it; none for any other text.
std::optional<Color> colourOf(const std::string& text);

} // namespace exchange
} // namespace vantrel
