// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

/// Reading the comma-separated files that spreadsheets and climate services write (RFC 4180):
/// UTF-8 with or without a byte-order mark; "," or ";" between cells (";" where a spreadsheet is
/// set to a European locale, which then writes a decimal comma); cells in double quotes may hold
/// the separator, line breaks and doubled quotes; lines end in CR LF, LF or CR.
namespace csvreader {

/// A line of the file that cannot be read as CSV.
class CsvError : public std::runtime_error {
public:
    CsvError(int line, const std::string& message) : std::runtime_error(message), m_line(line) {}
    /// The line of the file, from 1.
    int line() const { return m_line; }

private:
    int m_line;
};

/// One record: its cells and the line of the file it starts on (from 1).
struct Record {
    int line = 0;
    std::vector<std::string> cells;

    /// A cell, or empty text beyond the last.
    const std::string& cell(std::size_t index) const;
};

struct Table {
    /// The separator the file uses.
    char separator = ',';
    /// Records with at least one cell that is not empty: spreadsheets write ";;;" for a blank
    /// row, which holds nothing.
    std::vector<Record> records;
};

/// The separator of a file: the one its first line (outside quotes) holds more of, "," when it
/// holds neither; a first line "sep=;" (as some spreadsheets write) names it and is skipped.
/// Throws CsvError for a quote left open at the end of the file, text after a closing quote, or
/// bytes that are not UTF-8 (naming the line), so that nothing is read wrongly.
Table parse(std::string_view bytes);

} // namespace csvreader
} // namespace vantrel
