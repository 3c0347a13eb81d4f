// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/importproblems.h"

#include "model/filetext.h"
#include "model/typednumber.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace vantrel {

namespace {

// Joins the problems with a newline between each and none at the end, so {"a", "b"} gives "a\nb"
// and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const auto& p : problems)
        text += (text.empty() ? "" : "\n") + p;
    return text;
}

} // namespace

// The base is built before m_problems, so joined() reads `problems` before it is moved from.
// what() then holds every problem on its own line, while problems() keeps them apart for callers
// that merge the lists of several sheets.
ImportError::ImportError(std::vector<std::string> problems)
    : std::runtime_error(joined(problems)), m_problems(std::move(problems))
{
}

namespace exchange {

// Each entry reads as "file, row 12, column \"Name\": message". Once MaxProblems entries are kept,
// later ones are only counted, so the list stays bounded however broken the sheet is.
void Problems::add(int line, const std::string& column, const std::string& message)
{
    std::string where = m_file + ", row " + std::to_string(line);
    if (!column.empty())
        where += ", column \"" + column + "\"";
    if (m_list.size() < MaxProblems)
        m_list.push_back(where + ": " + message);
    else
        ++m_dropped;
}

// Has the same cap as the row form, but with no row or column in the text.
void Problems::add(const std::string& message)
{
    if (m_list.size() < MaxProblems)
        m_list.push_back(m_file + ": " + message);
    else
        ++m_dropped;
}

// Works on a copy so the const object is unchanged. Dropped problems are only counted when the
// list is already full, so they never show without a list. With 53 problems, 50 are listed and
// "file: and 3 more problem(s)." closes them.
void Problems::throwIfAny() const
{
    if (m_list.empty())
        return;
    auto all = m_list;
    if (m_dropped > 0)
        all.push_back(m_file + ": and " + std::to_string(m_dropped) + " more problem(s).");
    throw ImportError(std::move(all));
}

// Turns a CSV syntax error into a single ImportError problem at the reader's line, with no column,
// so the error reads like every other import problem.
csvreader::Table parseCsv(std::string_view bytes, const std::string& file)
{
    try {
        return csvreader::parse(bytes);
    } catch (const csvreader::CsvError& e) {
        Problems problems(file);
        problems.add(e.line(), {}, e.what());
        problems.throwIfAny();
    }
    return {};
}

// Both sides of a comparison go through this, so " Line Color " and "line colour" both give "line
// colour". Only the first "color" is replaced. "colour" itself holds no "color", so it passes
// unchanged.
std::string headerKey(std::string_view header)
{
    while (!header.empty() && std::isspace(static_cast<unsigned char>(header.front())))
        header.remove_prefix(1);
    while (!header.empty() && std::isspace(static_cast<unsigned char>(header.back())))
        header.remove_suffix(1);
    std::string key;
    for (const char c : header)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const auto at = key.find("color"); at != std::string::npos)
        key.replace(at, 5, "colour");
    return key;
}

namespace {

NumberSeparators separatorsFor(char separator)
{
    // Where cells are separated by ";" the sheet was written with a decimal comma.
    return separator == ';' ? NumberSeparators{U',', U'.'} : NumberSeparators{U'.', U','};
}

} // namespace

// Parses with the separators that suit the sheet, rounds as the project file writes numbers, then
// writes and rereads that text. The number is refused unless the reread gives the same value, so
// an infinite value or one too large for the file text is refused. `why` may be null when the
// caller needs no reason.
std::optional<double> cellNumber(std::string_view text, char separator, std::string* why)
{
    const TypedNumber n = parseTypedNumber(text, separatorsFor(separator));
    // Kept as the project file writes numbers, so that what is taken in is what is saved.
    const double kept = n.value ? roundToGeneralText(*n.value) : 0.0;
    // NaN as the fallback compares unequal to everything, so a text that cannot be reread always
    // fails the check below.
    const double reread = fileTextToFloatDef(floatToFileText(kept), std::nan(""));
    if (!n.value || !std::isfinite(kept) || reread != kept) {
        if (why)
            *why = n.value ? "'" + std::string(text) + "' is larger than a project file can hold"
                           : n.refusal;
        return std::nullopt;
    }
    return kept;
}

// The parser's value is wider than int32, so the range is checked before the cast. For example,
// 3000000000 is refused here rather than wrapping around.
std::optional<std::int32_t> cellWholeNumber(std::string_view text, char separator, std::string* why)
{
    const TypedWholeNumber n = parseTypedWholeNumber(text, separatorsFor(separator));
    if (!n.value) {
        if (why)
            *why = n.refusal;
        return std::nullopt;
    }
    if (*n.value < std::numeric_limits<std::int32_t>::min() ||
        *n.value > std::numeric_limits<std::int32_t>::max()) {
        if (why)
            *why = "'" + std::string(text) + "' is beyond the whole numbers Vantrel keeps";
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*n.value);
}

// A set top byte marks a colour that is not plain RGB, and colorToString keeps its name. Otherwise
// each channel gives two lower-case hex digits, so red 30, green 90 and blue 200 give "#1e5ac8".
std::string colourText(Color color)
{
    // Plain red, green and blue go out as a spreadsheet writes colours; anything else (system
    // colours) as the file names it, so that it comes back as it was.
    if ((color & 0xFF000000u) != 0)
        return colorToString(color);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text = "#";
    for (const int channel : {redOf(color), greenOf(color), blueOf(color)}) {
        text += hex[(channel >> 4) & 0xF];
        text += hex[channel & 0xF];
    }
    return text;
}

// Only a text of exactly seven characters starting with '#' is read as hex, in either case. Such a
// text with bad digits is refused at once. Anything else goes to stringToColor, whose
// ConversionError means no colour.
std::optional<Color> colourOf(const std::string& text)
{
    if (text.size() == 7 && text[0] == '#') {
        int channels[3];
        for (int c = 0; c < 3; ++c) {
            const std::string pair = text.substr(static_cast<std::size_t>(1 + 2 * c), 2);
            // Checking the digits first keeps stoi from throwing, or from accepting a sign or a
            // space as part of a pair.
            if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return std::nullopt;
            channels[c] = std::stoi(pair, nullptr, 16);
        }
        return rgb(channels[0], channels[1], channels[2]);
    }
    try {
        return stringToColor(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

} // namespace exchange
} // namespace vantrel
