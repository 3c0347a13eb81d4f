// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/csvwriter.h"

#include <string_view>

namespace vantrel::csvwriter {

namespace {

// Returns the text unchanged when it holds none of `specials`. Otherwise it wraps the text in
// double quotes and doubles every quote inside, so that `a"b,c` becomes `"a""b,c"`. The two
// reserved bytes cover the outer quotes; doubled quotes may grow the string beyond that.
std::string quotedWhenHolding(const std::string& text, std::string_view specials)
{
    if (text.find_first_of(specials) == std::string::npos)
        return text;
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    for (char c : text) {
        if (c == '"')
            result += '"';
        result += c;
    }
    result += '"';
    return result;
}

// Puts the separator between the cells of a row and ends every row with `lineEnd`, the last row
// included. An empty row gives just the line end.
std::string joined(const TextRows& rows, char separator, std::string_view lineEnd,
                   std::string_view specials)
{
    std::string result;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                result += separator;
            result += quotedWhenHolding(row[i], specials);
        }
        result += lineEnd;
    }
    return result;
}

} // namespace

std::string csvCell(const std::string& text)
{
    return quotedWhenHolding(text, std::string_view(",\"\r\n"));
}

std::string csvLines(const TextRows& rows)
{
    return joined(rows, ',', "\r\n", std::string_view(",\"\r\n"));
}

std::string csvFile(const TextRows& rows)
{
    return Utf8Bom + csvLines(rows);
}

void writeCsvFile(int rowCount, const std::function<std::vector<std::string>(int)>& row,
                  const ByteSink& sink)
{
    BlockWriter out(sink);
    out.append(Utf8Bom);
    // A one-row table, reused for each row. Each row is then quoted and ended exactly as csvLines
    // does it, while only one row is held at a time.
    TextRows one(1);
    for (int r = 0; r < rowCount; ++r) {
        one[0] = row(r);
        out.append(csvLines(one));
    }
    out.flush();
}

std::string tabText(const TextRows& rows)
{
    return joined(rows, '\t', "\n", std::string_view("\t\"\r\n"));
}

} // namespace vantrel::csvwriter
