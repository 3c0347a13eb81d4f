// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/filenames.h"

#include <algorithm>
#include <vector>

namespace vantrel {

namespace {

// Both slash kinds count, so Windows and POSIX paths are split alike.
bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Index where the last path component begins: one past the last slash or backslash, or 0 when
// there is none.
std::size_t nameStart(const std::string& path)
{
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? 0 : sep + 1;
}

} // namespace

std::string replaceExtension(const std::string& path, std::string_view extension)
{
    const std::size_t start = nameStart(path);
    // This is the last dot anywhere in the path; it starts an extension only when it lies after
    // the name's first character. So "/tmp/a.b/map" (dot in a folder) and "/tmp/.map" (leading
    // dot) both get the extension appended.
    const std::size_t dot = path.find_last_of('.');
    std::string result = path;
    if (dot != std::string::npos && dot > start)
        result.erase(dot);
    result += extension;
    return result;
}

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

std::string extensionOf(const std::string& path)
{
    const std::size_t start = nameStart(path);
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= start)
        return {};
    return path.substr(dot);
}

ExportName exportFileName(const std::string& chosen, int filterIndex,
                          const std::vector<std::string>& offered)
{
    const int count = static_cast<int>(offered.size());
    // An out-of-range filter is clamped: index 5 with three offered formats becomes 2. With none
    // offered it is 0.
    const int filter = count == 0 ? 0 : std::clamp(filterIndex, 0, count - 1);
    const std::string typed = lowerAscii(extensionOf(chosen));
    // The chosen filter is tried first, so when two offered formats share an extension the user's
    // filter wins; otherwise the first match in filter order is taken.
    if (!typed.empty() && count > 0) {
        if (lowerAscii(offered[static_cast<std::size_t>(filter)]) == typed)
            return {chosen, filter};
        for (int k = 0; k < count; ++k)
            if (lowerAscii(offered[static_cast<std::size_t>(k)]) == typed)
                return {chosen, k};
    }
    if (count == 0)
        return {chosen, 0};
    // Example: "map.txt" with offered {".png", ".svg"} and filter 1 becomes "map.SVG" in format 1.
    return {replaceExtension(chosen, upperAscii(offered[static_cast<std::size_t>(filter)])),
            filter};
}

std::string shortenPathToWidth(const std::string& path, int maxWidth, const TextWidth& width)
{
    if (width(path) <= maxWidth)
        return path;

    // The separator the path itself uses, so a Windows path keeps its backslashes.
    const char sep =
        path.find('\\') != std::string::npos && path.find('/') == std::string::npos ? '\\' : '/';

    // Root: a drive ("C:"), a network share ("\\server\share") or nothing before the first
    // separator of an absolute POSIX path.
    std::size_t pos = 0;
    std::string root;
    // A ':' as second character marks a drive, whatever the first character is.
    if (path.size() >= 2 && path[1] == ':') {
        root = path.substr(0, 2);
        pos = 2;
    } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // For a share, the root runs up to the separator after the share name: "\\server\share\x"
        // gives the root "\\server\share". A path with no such separator is all root.
        std::size_t end = path.find_first_of("/\\", 2);
        if (end != std::string::npos)
            end = path.find_first_of("/\\", end + 1);
        if (end == std::string::npos)
            end = path.size();
        root = path.substr(0, end);
        pos = end;
    }
    // The root as it stands before the first folder: "C:\", "/" of an absolute path, or nothing
    // for a relative one.
    std::string head = root;
    if (pos < path.size() && isSeparator(path[pos]))
        head += sep;

    std::vector<std::string> parts;
    std::string current;
    // Empty pieces from doubled separators are skipped. Whatever follows the last separator stays
    // in `current` as the file name, so a path ending in a separator has none.
    for (std::size_t i = pos; i < path.size(); ++i) {
        if (isSeparator(path[i])) {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += path[i];
        }
    }
    const std::string fileName = current;
    // parts now holds the folders between the root and the file name.
    if (parts.empty() || fileName.empty())
        return path;

    const std::string ellipsis = "...";
    // Folders are dropped from the front, fewest first, so the first candidate that fits keeps the
    // most of them. For "C:\a\b\c\coast.pathway" the tries are "C:\...\b\c\coast.pathway", then
    // "C:\...\c\coast.pathway", then "C:\...\coast.pathway".
    for (std::size_t dropped = 1; dropped <= parts.size(); ++dropped) {
        std::string candidate = head + ellipsis;
        for (std::size_t i = dropped; i < parts.size(); ++i)
            candidate += sep + parts[i];
        candidate += sep + fileName;
        if (width(candidate) <= maxWidth)
            return candidate;
    }
    // This is returned even when it is still wider than maxWidth, so the file name is never cut.
    return ellipsis + sep + fileName;
}

} // namespace vantrel
