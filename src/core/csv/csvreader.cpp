// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/csvreader.h"

#include <algorithm>

namespace vantrel::csvreader {

namespace {

/// The length of the UTF-8 sequence at `at`, or 0 where the bytes are not UTF-8.
std::size_t utf8Length(std::string_view text, std::size_t at)
{
    // The cast keeps bytes of 0x80 and above from turning negative where char is signed.
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char c = byte(at);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    std::uint32_t code = 0;
    // The lead byte sets the length and the payload bits. A stray continuation byte or a lead byte
    // of five or more bytes is rejected.
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        code = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        code = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        code = c & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected.
    if (at + n > text.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits. For example, C3 A9 gives (0x03 << 6) | 0x29 =
        // 0xE9, which is at least 0x80, so the length is 2.
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The least table is indexed by length. For example, C0 80 decodes to 0, which is below 0x80,
    // so it is an overlong form.
    if (code < least[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return n;
}

void checkUtf8(std::string_view text)
{
    int line = 1;
    // Lines are counted at LF only, so the line number in the error counts LF-ended lines. The
    // check stops at the first bad sequence.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n')
            ++line;
        const std::size_t n = utf8Length(text, i);
        if (n == 0)
            throw CsvError(line, "The text is not UTF-8. Save the sheet as CSV in UTF-8 (in "
                                 "LibreOffice Calc and Excel: \"CSV UTF-8\").");
        i += n;
    }
}

/// The number of cells of each of the first lines when `sep` separates them.
std::vector<std::size_t> cellCounts(std::string_view text, char sep, std::size_t lines)
{
    // The first line starts with one cell, and every line end opens a new count. Scanning stops
    // once one count more than needed exists, and the extra one is trimmed. A doubled quote
    // toggles twice and leaves the quoted state unchanged.
    std::vector<std::size_t> counts{1};
    bool quoted = false;
    for (std::size_t i = 0; i < text.size() && counts.size() <= lines; ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == sep)
            ++counts.back();
        else if (!quoted && (c == '\n' || c == '\r')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            counts.push_back(1);
        }
    }
    if (counts.size() > lines)
        counts.resize(lines);
    return counts;
}

/// The separator under which the first lines agree best with the header on their number of
/// cells (a caption may hold the other one unquoted), then the one that splits the header more;
/// "," when nothing tells.
char separatorOf(std::string_view text)
{
    constexpr std::size_t Lines = 50;
    // The scores compare as pairs: agreeing lines first, then the header's cell count. A header
    // that the separator does not split counts no agreement. Ties go to ','. With header "a;b,c"
    // and rows "1;2", ';' wins: two cells in both the header and the rows.
    const auto score = [&](char sep) {
        const auto counts = cellCounts(text, sep, Lines);
        std::size_t agreeing = 0;
        for (std::size_t k = 1; k < counts.size(); ++k)
            agreeing += counts[k] == counts.front() ? 1 : 0;
        return std::pair(counts.front() > 1 ? agreeing : 0, counts.front());
    };
    return score(';') > score(',') ? ';' : ',';
}

} // namespace

const std::string& Record::cell(std::size_t index) const
{
    // The static empty string lets an index past the end still return a reference.
    static const std::string empty;
    return index < cells.size() ? cells[index] : empty;
}

Table parse(std::string_view text)
{
    // The byte order mark is removed before the UTF-8 check and the separator guess, so it can
    // never become part of the first caption.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    checkUtf8(text);
    Table table;
    int line = 1;
    // A "sep=" line is honoured only when exactly one character follows it before the line end or
    // the end of the text. The line counter then moves past it, so record line numbers still match
    // the file.
    if (text.size() >= 5 && (text.substr(0, 4) == "sep=" || text.substr(0, 4) == "SEP=") &&
        (text.size() == 5 || text[5] == '\r' || text[5] == '\n')) {
        table.separator = text[4];
        text.remove_prefix(5);
        if (!text.empty() && text.front() == '\r')
            text.remove_prefix(1);
        if (!text.empty() && text.front() == '\n')
            text.remove_prefix(1);
        ++line;
    } else {
        table.separator = separatorOf(text);
    }
    const char sep = table.separator;

    Record record{line, {}};
    std::string cell;
    std::size_t i = 0;
    // The last cell is always added, even if empty, so a trailing separator yields a final empty
    // cell. Records whose cells are all empty, such as blank lines or lines of separators only,
    // are dropped.
    const auto endRecord = [&] {
        record.cells.push_back(std::move(cell));
        cell.clear();
        const bool blank = std::all_of(record.cells.begin(), record.cells.end(),
                                       [](const std::string& c) { return c.empty(); });
        if (!blank)
            table.records.push_back(std::move(record));
        record = Record{line, {}};
    };
    const auto lineEnd = [&] {
        // CR LF, LF or CR alone.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        ++i;
        ++line;
    };
    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a quoted cell only at the start of a cell; further on in an unquoted cell
        // it is kept as an ordinary character.
        if (c == '"' && cell.empty()) {
            const int opened = line;
            ++i;
            for (;;) {
                if (i >= text.size())
                    throw CsvError(opened, "A quoted cell that starts here is never closed.");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // A CR LF inside quotes advances the line once, because the pair is consumed
                // together just below.
                if (text[i] == '\n' || (text[i] == '\r'))
                    ++line;
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                    cell += "\r\n";
                    i += 2;
                    continue;
                }
                cell += text[i++];
            }
            if (i < text.size() && text[i] != sep && text[i] != '\r' && text[i] != '\n')
                throw CsvError(line, "Text follows the closing quote of a quoted cell; a quote "
                                     "inside a quoted cell is written twice (\"\").");
            // The separator or line end after the closing quote is handled by the next pass, which
            // closes the cell.
            continue;
        }
        if (c == sep) {
            record.cells.push_back(std::move(cell));
            cell.clear();
            ++i;
        } else if (c == '\r' || c == '\n') {
            endRecord();
            lineEnd();
            // endRecord stamped the new record with the line before lineEnd advanced it, so the
            // line is set again here.
            record.line = line;
        } else {
            cell += c;
            ++i;
        }
    }
    // This flushes a last line that has no line break after it; after a trailing line break, both
    // the cell and the record are already empty.
    if (!cell.empty() || !record.cells.empty())
        endRecord();
    return table;
}

} // namespace vantrel::csvreader
